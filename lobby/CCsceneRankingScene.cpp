/*
 * Builds the lobby page, with its ranking list, two list tabs, bullet bar, reset countdown and
 * buttons to other scenes, and keeps it current. init lays everything out and leaves two timers
 * running: recv polls the server ten times a second, and SelfTick renews the countdown and the
 * bullet bar once a second. The chosen tab lives in GameApp as m_nRankTab, so it outlasts the
 * page; the tab builder and the table callbacks both read it there. When the week runs out, the
 * tick asks for both lists and goes to the lobby anew.
 */
#include "lobby/CCsceneRankingScene.h"

#include <vector>

#include "core/GameApp.h"
#include "core/DeviceInfo.h"
#include "core/Popup.h"
#include "core/RankingTable.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TavJniUse.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/TableText.h"
#include "lobby/WeeklyCountdown.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "net/CServerPoll.h"

eng::Scene* CCsceneRankingScene::scene() { return eng::sceneWithLayer<CCsceneRankingScene>(kTagLayer); }

// A layer whose init fails is released here and the caller gets null. Otherwise the reference from
// new goes to the autorelease pool, so a caller that keeps the layer must add it to a parent or
// retain it.
CCsceneRankingScene* CCsceneRankingScene::create() {
  auto* layer = new CCsceneRankingScene();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

CCsceneRankingScene::~CCsceneRankingScene() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneRankingScene::init() {
  m_nSeconds = 0;
  m_nNewMail = 0;
  m_bPopup = false;
  startScene(this, kTagLayer);
  const eng::Director& d = eng::Director::shared();
  m_winSize = d.getWinSize();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  const eng::Vec2 c = visibleCentre();

  addSceneBackground(this, 1);
  addWindowFrame(this, "ranking_scene_ui/ranking_frame.png", 1);

  m_pLoading = showLoadingIcon(this, 2, kLoadingIconTag);
  m_bulletBar.build(this, BulletBar::kLobbyLabelX);
  m_pResetLabel = eng::Label::create("loading...", "Arial", 10);
  m_pResetLabel->setPosition(c.x, c.y + 77);
  // The anchor is the top right corner, so the right edge stays put and the text grows to the left
  // as the countdown changes length.
  m_pResetLabel->setAnchorPoint(eng::Vec2(1, 1));
  m_pResetLabel->setColor(eng::Color3B{255, 255, 255});
  addChild(m_pResetLabel, 2, kTagResetLabel);

  loadDeviceInfo();
  if (GameApp* app = GameApp::shared()) app->displayInterstitial();
  // The result can be ignored here because the table is only built in the next call; in
  // resetDataLabelShow the same result decides whether the existing table is reloaded.
  WeeklyCountdown::sync();
  realRankingSceneStart();
  onNewHttpRequestCompleted();
  schedule(ENG_TIMER(CCsceneRankingScene::recv), 0.1f);
  TavJniUse::getRegID();
  return true;
}

void CCsceneRankingScene::realRankingSceneStart() {
  const eng::Vec2 c = visibleCentre();
  setTabButton();

  struct Button {
    const char* normal;
    const char* pressed;
    eng::MenuSel sel;
  };
  // The order matters: the positions below go by index, so a button put in the middle would shift
  // the places of those after it.
  const Button buttons[] = {
      {"ranking_scene_ui/stage_normal.png", "ranking_scene_ui/stage_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonStageStartOnCallback)},
      {"ranking_scene_ui/infinite_normal.png", "ranking_scene_ui/infinite_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonStartOnCallback)},
      {"ranking_scene_ui/ranking_setting_normal.png", "ranking_scene_ui/ranking_setting_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonSettingCallback)},
      {"ranking_scene_ui/ranking_letter_normal.png", "ranking_scene_ui/ranking_letter_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonletterCallback)},
      {"ranking_scene_ui/gold_plus_button_normal.png", "ranking_scene_ui/gold_plus_button_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonChargeBulletCallback)},
      {"ranking_scene_ui/helper_normal.png", "ranking_scene_ui/helper_push.png",
       ENG_MENU(CCsceneRankingScene::UIButtonNullCallback)},
  };
  std::vector<eng::MenuItem*> items;
  for (const Button& b : buttons) {
    auto* item = eng::MenuItemImage::create(b.normal, b.pressed, this, b.sel);
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    items.push_back(item);
  }
  auto w = [&](int i) { return items[i]->getContentSize().width; };
  items[0]->setPosition(c.x + 111.5f, c.y + 17);
  items[1]->setPosition(c.x + 111.5f, c.y - 77);
  // Half the width is taken off so that the right edge, not the middle, sits at a fixed place. For
  // the letter button at index 3, a 40 wide picture has its middle at c.x + 180.5 and its right
  // edge at c.x + 200.5.
  items[2]->setPosition(c.x - w(2) / 2 + 11.5f, c.y + 114);
  items[3]->setPosition(c.x - w(3) / 2 + 200.5f, c.y + 114);
  items[4]->setPosition(c.x - w(4) / 2 - 17, c.y + 114);
  items[5]->setPosition(c.x - w(5) / 2 + 61, c.y + 114);
  items[5]->setVisible(false);
  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 20, kTagButtons);

  m_pTable = eng::TableView::create(this, eng::Size(201, 190));
  m_pTable->setDelegate(this);
  m_pTable->setDirection(eng::ScrollView::Direction::Vertical);
  m_pTable->setPosition(c.x - 197.5f, c.y - 126);
  addChild(m_pTable, 3, kTagTable);
  m_pTable->reloadData();

  // The icon is hidden, not removed, so m_pLoading still points to a live node.
  if (eng::Node* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  schedule(ENG_TIMER(CCsceneRankingScene::SelfTick), 1.0f);
  if (GameApp* app = GameApp::shared(); app && app->m_bRewardShown) showRewardPopup();
  if (m_nNewMail != 0) {
    eng::Sprite* mail = eng::Sprite::create("ranking_scene_ui/new_message.png");
    mail->setPosition(c.x + 163, c.y + 123);
    addChild(mail, 21, 12651);
    mail->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.3f, eng::Vec2(0, 2)), eng::MoveBy::create(0.3f, eng::Vec2(0, -2))})));
  }
}

// Tab 0 is the endless list, any other value the stage list. The chosen tab shows its normal
// picture and has its menu disabled; the other shows the push picture in both states and can be
// tapped. Each tab has a menu of its own so that one can be disabled alone. This only adds nodes,
// so on a rebuild the caller must first remove the three tagged ones.
void CCsceneRankingScene::setTabButton() {
  GameApp* app = GameApp::shared();
  const int t = app ? app->m_nRankTab : 0;
  const eng::Vec2 c = visibleCentre();
  const char* stagePush = "ranking_scene_ui/ranking_tap/stage_tab_push.png";
  const char* endlessPush = "ranking_scene_ui/ranking_tap/infinite_tab_push.png";
  auto* stage = eng::MenuItemImage::create(t != 0 ? "ranking_scene_ui/ranking_tap/stage_tab_normal.png" : stagePush,
                                           stagePush, this, ENG_MENU(CCsceneRankingScene::UIButtonStageTabCallback));
  stage->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  stage->setPosition(c.x - 114, c.y + 75);
  eng::Menu* stageMenu = eng::Menu::create({stage});
  stageMenu->setPosition(0, 0);
  addChild(stageMenu, 20, kTagStageTab);

  auto* endless = eng::MenuItemImage::create(
      t == 0 ? "ranking_scene_ui/ranking_tap/infinite_tab_normal.png" : endlessPush, endlessPush, this,
      ENG_MENU(CCsceneRankingScene::UIButtonInfiniteTabCallback));
  endless->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  endless->setPosition(c.x - 170, c.y + 75);
  eng::Menu* endlessMenu = eng::Menu::create({endless});
  endlessMenu->setPosition(0, 0);
  addChild(endlessMenu, 20, kTagEndlessTab);

  (t != 0 ? stageMenu : endlessMenu)->setEnabled(false);
  eng::Sprite* frame = eng::Sprite::create(t == 0 ? "ranking_scene_ui/ranking_tap/blue_frame.png"
                                                  : "ranking_scene_ui/ranking_tap/yellow_frame.png");
  frame->setPosition(c.x - 97, c.y - 32);
  addChild(frame, 21, kTagTabFrame);
}

void CCsceneRankingScene::reloadTable() {
  if (m_pTable) m_pTable->reloadData();
}

// --- timers ---

void CCsceneRankingScene::setTime(float) { ++m_nSeconds; }

// The bar is refreshed last, so it shows the counts as they stand after this second's recharge.
void CCsceneRankingScene::SelfTick(float) {
  resetDataLabelShow();
  updateBulletRecharge();
  if (GameApp* app = GameApp::shared(); app && app->m_nTicket < 5 && app->m_nTicketTimer == 0) addBullet();
  m_bulletBar.refresh(this);
}

void CCsceneRankingScene::resetDataLabelShow() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  if (WeeklyCountdown::sync()) reloadTable();  // new rankings came in
  const int s = WeeklyCountdown::remaining();
  std::string text;
  // Only the largest unit that is not zero is shown, and the rest is cut off. 200000 s gives
  // 200000 / 86400 = 2 and text 54; 50000 s has no full day, so 50000 / 3600 = 13 goes to text 55;
  // 3599 s gives 59 minutes in text 56. Under a minute the number is 0.
  if (s / 86400 != 0)
    text = TableText::get(54, {s / 86400});
  else if (s % 86400 / 3600 != 0)
    text = TableText::get(55, {s % 86400 / 3600});
  else
    text = TableText::get(56, {s % 86400 % 3600 / 60});
  if (m_pResetLabel) m_pResetLabel->setString(text);
  if (WeeklyCountdown::takeExpiry()) {
    // The requests go out before the scene change, while this page is still the one running.
    askRankingsAgain();
    road::goTo(road::SceneId::Lobby);
  }
}

// The week is over: this week's lists come with the answers.
void CCsceneRankingScene::askRankingsAgain() {
  // With no game socket nothing is sent, and the caller still goes on to the lobby.
  if (!g_pGameSock) return;
  for (uint8_t list : {0, 1}) {
    CPacket p;
    p.Create(3);
    // The type is spelled out because a bare 0 would be deduced as int; list is already a uint8_t
    // and needs no help.
    p.SPacket<uint8_t>(0);
    p.SPacket(list);
    g_pGameSock->OnSendMsg(&p);
  }
}

void CCsceneRankingScene::addBullet() {
  GameApp* app = GameApp::shared();
  if (app) eng::log("addBullet: %d", static_cast<int>(app->m_nTicket));
}

void CCsceneRankingScene::recv(float) { CServerPoll::recv(this); }

void CCsceneRankingScene::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

void CCsceneRankingScene::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneRankingScene"); }

void CCsceneRankingScene::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

void CCsceneRankingScene::onNewHttpRequestCompleted() { eng::log("CCsceneRankingScene::onNewHttpRequestCompleted"); }

// --- buttons and tabs ---

void CCsceneRankingScene::UIButtonStageStartOnCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::StageSelect);
}

void CCsceneRankingScene::UIButtonStartOnCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  constexpr road::ShopMode kMode = road::ShopMode::Endless;
  if (GameApp::shared()) eng::log("스테이지 모드 = %d", kMode == road::ShopMode::Stage ? 1 : 0);
  // The argument's type picks the overload: a ShopMode goes in here, where the other buttons pass
  // a SceneId or a TopUpEntry.
  road::goTo(kMode);
}

void CCsceneRankingScene::UIButtonSettingCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Settings);
}

void CCsceneRankingScene::UIButtonletterCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::MailBox);
}

void CCsceneRankingScene::UIButtonChargeBulletCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::TopUpEntry{0, road::TopUpReturn::Lobby});
}

void CCsceneRankingScene::UIButtonNullCallback(eng::Ref*) {
  if (!m_bPopup) PlaySoundEffect(kPopupButtonSound);
}

// The tab value is written first because setTabButton and the table callbacks read it back from
// GameApp. The old tab nodes are then removed, or a second set would pile up under the same tags,
// and the reload comes last to fetch the rows of the new list.
void CCsceneRankingScene::UIButtonInfiniteTabCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  if (GameApp* app = GameApp::shared()) app->m_nRankTab = 0;
  for (int tag : {kTagStageTab, kTagEndlessTab, kTagTabFrame}) removeChildByTag(tag, true);
  setTabButton();
  reloadTable();
}

void CCsceneRankingScene::UIButtonStageTabCallback(eng::Ref*) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  if (GameApp* app = GameApp::shared()) app->m_nRankTab = 1;
  for (int tag : {kTagStageTab, kTagEndlessTab, kTagTabFrame}) removeChildByTag(tag, true);
  setTabButton();
  reloadTable();
}

// --- ranking table ---

eng::Size CCsceneRankingScene::cellSizeForTable(eng::TableView*) {
  return eng::Size(RankingTable::kCellWidth, RankingTable::kCellHeight);
}

// Takes the same list as tableCellAtIndex, and both fall back to list 0 when there is no GameApp.
// The two must agree, or the table would ask for rows the other list does not have; that is also
// why a tab change needs a reload.
unsigned CCsceneRankingScene::numberOfCellsInTableView(eng::TableView*) {
  GameApp* app = GameApp::shared();
  return static_cast<unsigned>(RankingTable::listOf(app ? app->m_nRankTab : 0).size());
}

eng::TableViewCell* CCsceneRankingScene::tableCellAtIndex(eng::TableView* table, unsigned idx) {
  GameApp* app = GameApp::shared();
  return RankingTable::cellAt(table, idx, RankingTable::listOf(app ? app->m_nRankTab : 0));
}

void CCsceneRankingScene::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

void CCsceneRankingScene::loadDeviceInfo() { m_strDeviceName = kDeviceName; }
