/*
 * Shows two logos in turn and then moves on to the title. init runs an action chain on the first
 * logo, whose last step calls ORV_Logo_fadeout_callback; that adds the second logo and starts a
 * 0.1 s timer. The timer's two counters set the moment of the sound and of the second fade, whose
 * end calls Crenn_Logo_fadeout_callback to leave the scene.
 */
#include "net/StartScene.h"

#include "core/GameApp.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/UtilDraw.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "net/CMobileSocket.h"
#include "net/LoginSession.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

eng::Scene* StartScene::scene() { return eng::sceneWithLayer<StartScene>(kTagLogoLayer); }

StartScene* StartScene::create() {
  auto* layer = new StartScene();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

StartScene::~StartScene() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool StartScene::init() {
  // Only a logout leads back here after a login: the next title logs in from the start.
  if (LoginConnectDone() || (g_pGameSock && g_pGameSock->ConnectionCheck())) ResetLoginSession();
  if (GameApp* app = GameApp::shared()) app->loadInterstitialAds();
  const eng::Director& d = eng::Director::shared();
  m_winSize = d.getWinSize();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  setTag(kTagLogoLayer);
  m_nTickA = m_nTickB = 0;

  m_pBackground = Controller::Draw::GetLineToRect(0, 0, eng::Size(800, 480), eng::Color4B{255, 255, 255, 100});
  addChild(m_pBackground, 0);

  m_pCompanyLogo = eng::Sprite::create("Logo/Images/Orvane CI.png");
  m_pCompanyLogo->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
  addChild(m_pCompanyLogo);
  // Two seconds shown, one of fading and half a second of pause: the callback comes 3.5 s after
  // the chain starts.
  m_pCompanyLogo->runAction(eng::Sequence::create(
      {eng::DelayTime::create(2.0f), eng::FadeOut::create(1.0f), eng::DelayTime::create(0.5f),
       eng::CallFunc::create(this, ENG_CALL(StartScene::ORV_Logo_fadeout_callback))}));
  return true;
}

void StartScene::ORV_Logo_fadeout_callback() {
  schedule(ENG_TIMER(StartScene::setTime), 0.1f);
  m_pStudioLogo = eng::Sprite::create("Logo/Images/logo.png");
  m_pStudioLogo->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  m_pStudioLogo->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 30);
  addChild(m_pStudioLogo);
}

void StartScene::setTime(float) { CLogoMove(); }

void StartScene::CLogoMove() {
  // The first call finds 0 and the second finds 1, so the sound plays once, on the second. Calls 1
  // to 11 raise m_nTickA to 11; only from call 12 on does m_nTickB count.
  if (m_nTickA == 1) PlaySoundEffect("crennick");
  if (m_nTickA <= 10) {
    ++m_nTickA;
    return;
  }
  const int before = m_nTickB++;
  // m_nTickB holds 9 on its tenth count, which is timer call 21, about 2.1 s in. The timer stops
  // there, so the fade is started only once.
  if (before != 9) return;
  unschedule(ENG_TIMER(StartScene::setTime));
  if (!m_pStudioLogo) return;
  m_pStudioLogo->runAction(eng::Sequence::create(
      {eng::FadeOut::create(1.0f), eng::DelayTime::create(0.5f),
       eng::CallFunc::create(this, ENG_CALL(StartScene::Crenn_Logo_fadeout_callback))}));
}

void StartScene::Crenn_Logo_fadeout_callback() {
  if (m_pBackground) removeChild(m_pBackground, true);
  if (m_pStudioLogo) removeChild(m_pStudioLogo, true);
  m_pBackground = nullptr;
  m_pStudioLogo = nullptr;
  road::goTo(road::SceneId::Title);
}
