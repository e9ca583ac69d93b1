#include "lobby/CCsceneInvitation.h"

#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/CCsceneRankingScene.h"

eng::Scene* CCsceneInvitation::scene() { return eng::sceneWithLayer<CCsceneInvitation>(kTagLayer); }

CCsceneInvitation* CCsceneInvitation::create() {
  auto* layer = new CCsceneInvitation();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

CCsceneInvitation::~CCsceneInvitation() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneInvitation::init() {
  setTag(kTagLayer);
  setKeypadEnabled(true);
  schedule(ENG_TIMER(CCsceneInvitation::setTime), 1.0f);
  auto& nc = eng::NotificationCenter::shared();
  nc.addObserver(this, ENG_NOTICE(CCsceneInvitation::pauseGameSceneNotification), "pauseGameScene");
  nc.addObserver(this, ENG_NOTICE(CCsceneInvitation::resumeGameSceneNotification), "resumeGameScene");

  const eng::Vec2 c = visibleCentre();
  eng::Sprite* background = eng::Sprite::create("ranking_scene_ui/ranking_background.png");
  background->setPosition(c);
  addChild(background, 2, 1);
  BlinkingLights::add(this, true, this, ENG_CALLN(CCsceneInvitation::leftLight_EndBack),
                      ENG_CALLN(CCsceneInvitation::rightLight_EndBack));
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, 2, 41);
  eng::Sprite* frame = eng::Sprite::create("invitation/popup_invite_friend_frame.png");
  frame->setPosition(240, 160);
  addChild(frame, 2);
  showLoadingIcon(this, 2, kLoadingIconTag);

  // Without a friend list the page would hold the player for good: it gets a way back.
  auto* close = eng::MenuItemImage::create("popup/popup_cloase_button_normal.png", "popup/popup_cloase_button_paush.png",
                                           this, ENG_MENU(CCsceneInvitation::ClosePopUpCallback));
  const eng::Size s = close->getContentSize();
  close->setPosition(c.x + 129 - s.width / 2, c.y + 108 - s.height / 2);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, 10, kTagButtons);
  return true;
}

void CCsceneInvitation::ClosePopUpCallback(eng::Ref*) {
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  eng::Director::shared().replaceScene(CCsceneRankingScene::scene());
}

void CCsceneInvitation::setTime(float) { ++m_nSeconds; }

void CCsceneInvitation::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneInvitation"); }

void CCsceneInvitation::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

void CCsceneInvitation::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCsceneInvitation::leftLight_EndBack));
}

void CCsceneInvitation::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCsceneInvitation::rightLight_EndBack));
}
