#include "lobby/CCscenePrvRankingScene.h"

#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/CCsceneRankingScene.h"

eng::Scene* CCscenePrvRankingScene::scene() { return eng::sceneWithLayer<CCscenePrvRankingScene>(kTagLayer); }

CCscenePrvRankingScene* CCscenePrvRankingScene::create() {
  auto* layer = new CCscenePrvRankingScene();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

CCscenePrvRankingScene::~CCscenePrvRankingScene() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCscenePrvRankingScene::init() {
  setTag(kTagLayer);
  setKeypadEnabled(true);
  schedule(ENG_TIMER(CCscenePrvRankingScene::setTime), 1.0f);
  auto& nc = eng::NotificationCenter::shared();
  nc.addObserver(this, ENG_NOTICE(CCscenePrvRankingScene::pauseGameSceneNotification), "pauseGameScene");
  nc.addObserver(this, ENG_NOTICE(CCscenePrvRankingScene::resumeGameSceneNotification), "resumeGameScene");

  const eng::Director& d = eng::Director::shared();
  const eng::Size win = d.getWinSize();
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* background = eng::Sprite::create("ranking_scene_ui/ranking_background.png");
  background->setPosition(c);
  addChild(background, 2, 1);
  eng::Sprite* frame =
      eng::Sprite::create("ranking_scene_ui/last_week_frame.png", eng::Rect(0, 0, win.width, win.height));
  frame->setPosition(c);
  addChild(frame, 2, 1);
  BlinkingLights::add(this, false, this, ENG_CALLN(CCscenePrvRankingScene::leftLight_EndBack),
                      ENG_CALLN(CCscenePrvRankingScene::rightLight_EndBack));
  // The page is built at once, so the page always has its way back to the lobby.
  realRankingSceneStart();
  return true;
}

void CCscenePrvRankingScene::realRankingSceneStart() {
  const eng::Vec2 c = visibleCentre();
  showNextButton();
  eng::LabelAtlas* score = eng::LabelAtlas::create("000000000", "ranking_scene_ui/ranking_number_2.png", 10, 14, '.');
  score->setString("");
  score->setAnchorPoint(eng::Vec2(0, 0.5f));
  score->setScale(0.8f);
  score->setPosition(c.x - 37, c.y + 55);
  addChild(score, 4);
  eng::Sprite* first = eng::Sprite::create("ranking_scene_ui/number_1.png");
  first->setPosition(c.x - 86, c.y + 62);
  addChild(first, 4);
  m_pTable = eng::TableView::create(this, eng::Size(201, 138));
  m_pTable->setDelegate(this);
  m_pTable->setDirection(eng::ScrollView::Direction::Vertical);
  m_pTable->setPosition(c.x - 101, c.y - 103);
  addChild(m_pTable, 3, kTagTable);
  m_pTable->reloadData();
  schedule(ENG_TIMER(CCscenePrvRankingScene::tableViewTick), 3.0f);
}

void CCscenePrvRankingScene::showNextButton() {
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
  const eng::Vec2 c = visibleCentre();
  auto* close = eng::MenuItemImage::create("popup/popup_cloase_button_normal.png", "popup/popup_cloase_button_paush.png",
                                           this, ENG_MENU(CCscenePrvRankingScene::ClosePopUpCallback));
  const eng::Size s = close->getContentSize();
  close->setPosition(c.x + 106 - s.width / 2, c.y + 109 - s.height / 2);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, 10, kTagButtons);
}

void CCscenePrvRankingScene::ClosePopUpCallback(eng::Ref*) {
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  eng::Director::shared().replaceScene(CCsceneRankingScene::scene());
}

void CCscenePrvRankingScene::tableViewTick(float) {
  if (m_pTable) m_pTable->reloadData();
}

void CCscenePrvRankingScene::setTime(float) { ++m_nSeconds; }

void CCscenePrvRankingScene::pauseGameSceneNotification(const eng::Payload&) {
  PauseSceneMusic("CCscenePrvRankingScene");
}

void CCscenePrvRankingScene::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

void CCscenePrvRankingScene::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCscenePrvRankingScene::leftLight_EndBack));
}

void CCscenePrvRankingScene::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCscenePrvRankingScene::rightLight_EndBack));
}
