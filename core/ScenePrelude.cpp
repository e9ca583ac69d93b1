/*
 * Subscribes a scene's layer to the application's pause and resume notices and adds the pictures
 * it stands on. Each picture goes through place, which positions it, adds it on the one shared z
 * and returns it to the caller.
 */
#include "core/ScenePrelude.h"

#include "core/Popup.h"
#include "engine/Director.h"
#include "engine/Notification.h"

namespace {

constexpr int kSceneZ = 2;
constexpr int kUntagged = -1;  // a new node's own tag
constexpr const char* kSceneBackground = "ranking_scene_ui/ranking_background.png";
// Popup-like scenes centre on the design screen, not the visible one.
const eng::Vec2 kDesignCentre(240, 160);

eng::Sprite* place(eng::Layer* layer, eng::Sprite* picture, eng::Vec2 at, int tag) {
  picture->setPosition(at);
  layer->addChild(picture, kSceneZ, tag);
  return picture;
}

}  // namespace

void listenForPauseAndResume(eng::Ref* target, eng::NoticeSel pause, eng::NoticeSel resume) {
  auto& nc = eng::NotificationCenter::shared();
  nc.addObserver(target, pause, "pauseGameScene");
  nc.addObserver(target, resume, "resumeGameScene");
}

eng::Sprite* addSceneBackground(eng::Layer* layer, int tag) {
  return place(layer, eng::Sprite::create(kSceneBackground), visibleCentre(), tag);
}

// The rectangle starts at the picture's corner and has the window's size, so the picture is
// cropped rather than scaled.
eng::Sprite* addWindowFrame(eng::Layer* layer, const char* picture, int tag) {
  const eng::Size win = eng::Director::shared().getWinSize();
  return place(layer, eng::Sprite::create(picture, eng::Rect(0, 0, win.width, win.height)), visibleCentre(), tag);
}

// The overlay and the popup frame share a z, so add the overlay first to keep the frame on top.
eng::Sprite* addSceneOverlay(eng::Layer* layer, int tag) {
  return place(layer, eng::Sprite::create(kPopupOverlay), kDesignCentre, tag);
}

eng::Sprite* addScenePopupFrame(eng::Layer* layer, const char* picture) {
  return place(layer, eng::Sprite::create(picture), kDesignCentre, kUntagged);
}
