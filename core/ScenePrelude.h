#pragma once
// The start every scene's layer makes: its tag, the back key, a one-second clock and the
// application's pause and resume notices; and the pictures most scenes stand on.
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

// The application's "pauseGameScene" and "resumeGameScene" notices reach `target`.
void listenForPauseAndResume(eng::Ref* target, eng::NoticeSel pause, eng::NoticeSel resume);

// The same, for a layer whose handlers carry the usual names.
template <class L>
void listenForPauseAndResume(L* layer) {
  listenForPauseAndResume(layer, ENG_NOTICE(L::pauseGameSceneNotification),
                          ENG_NOTICE(L::resumeGameSceneNotification));
}

// Tags the layer, takes the back key, ticks its `setTime` each second and listens for
// pause and resume.
template <class L>
void startScene(L* layer, int tag) {
  layer->setTag(tag);
  layer->setKeypadEnabled(true);
  layer->schedule(ENG_TIMER(L::setTime), 1.0f);
  listenForPauseAndResume(layer);
}

// The scenes' shared background, at the visible centre on z 2.
eng::Sprite* addSceneBackground(eng::Layer* layer, int tag);
// A frame picture cut to the window, at the visible centre on z 2.
eng::Sprite* addWindowFrame(eng::Layer* layer, const char* picture, int tag);
// The dimming overlay behind a scene drawn as a popup, on z 2.
eng::Sprite* addSceneOverlay(eng::Layer* layer, int tag);
// The popup frame of such a scene over the overlay, on z 2 and untagged.
eng::Sprite* addScenePopupFrame(eng::Layer* layer, const char* picture);
