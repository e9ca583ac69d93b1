/*
 * Lays out a framed ranking page and runs the question popup that a row can raise. init builds the
 * page in one pass; after that a scheduled tick reloads the table, and button and animation
 * callbacks do the rest. Opening a question raises m_bPopup and turns the page menus and the table
 * off, and closePopup undoes all of that. The row count is read afresh at each reload.
 */
#include "lobby/CCscenePrvRankingScene.h"

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/RankingTable.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TableCell.h"
#include "core/TextUtil.h"
#include "core/WowBanner.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/RewardPopupTags.h"
#include "lobby/TableText.h"
#include "net/CServerPoll.h"

namespace {
constexpr int kTextLoginExpired = 43;
// Nodes of the lobby's question popups that closing a question removes.
constexpr int kQuestionTags[] = {41, 42, 43, 44, 440, 410, 420, 430, 441};
// The lobby's reward popup.
constexpr int kRewardTags[] = {reward_popup::kOverlay, reward_popup::kFrame, reward_popup::kMenu};
}  // namespace

eng::Scene* CCscenePrvRankingScene::scene() { return eng::sceneWithLayer<CCscenePrvRankingScene>(kTagLayer); }

CCscenePrvRankingScene* CCscenePrvRankingScene::create() {
  auto* layer = new CCscenePrvRankingScene();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// Observers are kept by the shared center, not by this layer, so they must go before the object
// does, or a later notification would call into freed memory.
CCscenePrvRankingScene::~CCscenePrvRankingScene() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCscenePrvRankingScene::init() {
  startScene(this, kTagLayer);
  addSceneBackground(this, 1);
  addWindowFrame(this, "ranking_scene_ui/last_week_frame.png", 1);
  BlinkingLights::add(this, false, this, ENG_CALLN(CCscenePrvRankingScene::leftLight_EndBack),
                      ENG_CALLN(CCscenePrvRankingScene::rightLight_EndBack));
  loadDeviceInfo();
  // The page is built at once, so the page always has its way back to the lobby.
  realRankingSceneStart();
  return true;
}

// --- the page ---

void CCscenePrvRankingScene::realRankingSceneStart() {
  const eng::Vec2 c = visibleCentre();
  showNextButton();
  eng::LabelAtlas* score = RankingTable::makeScoreAtlas("");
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
  // setRowCount stores a number and touches no table, so this timer is what makes a new count
  // visible: rows set just after a tick appear about three seconds later.
  schedule(ENG_TIMER(CCscenePrvRankingScene::tableViewTick), kTableTickSeconds);
}

void CCscenePrvRankingScene::showNextButton() {
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
  const eng::Vec2 c = visibleCentre();
  auto* close =
      eng::MenuItemImage::create("popup/popup_cloase_button_normal.png", "popup/popup_cloase_button_paush.png", this,
                                 ENG_MENU(CCscenePrvRankingScene::ClosePopUpCallback));
  const eng::Size s = close->getContentSize();
  // Taking off half the button's size puts its top right corner, not its middle, at (c.x + 106,
  // c.y + 109). With a centred anchor and a 30 by 20 picture the middle lands at (c.x + 91, c.y +
  // 99), so a picture of another size keeps the corner in place.
  close->setPosition(c.x + 106 - s.width / 2, c.y + 109 - s.height / 2);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, 10, kTagButtons);
}

void CCscenePrvRankingScene::ClosePopUpCallback(eng::Ref*) {
  // The menu goes off before the scene change, so a second tap cannot ask for the lobby again.
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagButtons)) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

void CCscenePrvRankingScene::tableViewTick(float) {
  if (m_pTable) m_pTable->reloadData();
}

// Table indexes start at 0 and ranks at 1, so idx 0 gets the mark of rank 1. The children are
// added anew on every call, since a recycled cell may come from another row.
eng::TableViewCell* CCscenePrvRankingScene::tableCellAtIndex(eng::TableView* table, unsigned idx) {
  eng::TableViewCell* cell = reuseTableCell(table, RankingTable::kStaleTags);
  eng::LabelAtlas* score = RankingTable::makeScoreAtlas("");
  score->setPosition(63, 13);
  cell->addChild(score, 4, RankingTable::kTagScore);
  RankingTable::addRankMark(cell, static_cast<int>(idx) + 1);
  return cell;
}

// --- a row's question and its celebration ---

void CCscenePrvRankingScene::setTableOn(bool on) {
  if (!m_pTable) return;
  m_pTable->reloadData();
  m_pTable->setTouchEnabled(on);
}

void CCscenePrvRankingScene::setPageMenusOn(bool on) {
  for (int tag : {kTagLobbyButtons, kTagButtons})
    if (auto* menu = eng::childAs<eng::Menu>(this, tag)) menu->setEnabled(on);
}

// Shared by both row buttons, which differ only in the callback for OK; the other answer reaches
// closePopup through ClosePopUpCallback2. The row comes from the button's tag: 3004 - 3000 gives
// row 4. A sender that is no node gives -1, and the question still opens. Taps are dropped while
// m_bPopup is set, which keeps m_nRow on the row being asked about.
void CCscenePrvRankingScene::askAboutRow(eng::Ref* sender, eng::MenuSel onOk) {
  if (m_bPopup) return;
  PlaySoundEffect(kPopupButtonSound);
  auto* button = dynamic_cast<eng::Node*>(sender);
  m_nRow = button ? button->getTag() - kTagRowButton : -1;
  if (!button) eng::log("CCscenePrvRankingScene: a row question with no row button");
  m_bPopup = true;
  setPageMenusOn(false);
  setTableOn(false);
  showConfirmPopup(this, "", this, ENG_MENU(CCscenePrvRankingScene::ClosePopUpCallback2), onOk,
                   popup_ids::kLobbyQuestion);
}

void CCscenePrvRankingScene::UIButtonTableViewCallback(eng::Ref* sender) {
  askAboutRow(sender, ENG_MENU(CCscenePrvRankingScene::sendGiftBulletCallBack));
}

void CCscenePrvRankingScene::UIButtonTableViewCallback2(eng::Ref* sender) {
  askAboutRow(sender, ENG_MENU(CCscenePrvRankingScene::sendGiftBulletCallBack2));
}

void CCscenePrvRankingScene::sendGiftBulletCallBack(eng::Ref*) {
  closePopup();
  if (m_pTable) m_pTable->reloadData();
  const eng::Vec2 c = visibleCentre();
  // Both pictures stay: their sequences end with no node to remove.
  auto keep = [this] { return eng::CallFuncN::create([this](eng::Node*) { runSilhouetteEndCallBack(nullptr); }); };
  // keep() makes a new action on each call because one action cannot run on two nodes; the banner
  // and the message each need their own.
  showWowBanner(this, c, keep());
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
  eng::Sprite* message = eng::Sprite::create("shop/msg/msg_uu.png");
  message->setPosition(c);
  addChild(message, 21, kTagMessage);
  message->runAction(eng::Sequence::create({keep()}));
}

void CCscenePrvRankingScene::sendGiftBulletCallBack2(eng::Ref*) {
  eng::log("CCscenePrvRankingScene::sendGiftBulletCallBack2");
}

// Plays the button sound itself, so its callers must not add one. Clearing the flag is what lets
// the next row tap through askAboutRow again.
void CCscenePrvRankingScene::closePopup() {
  PlaySoundEffect(kPopupButtonSound);
  for (int tag : kQuestionTags) removeChildByTag(tag, true);
  m_bPopup = false;
  setPageMenusOn(true);
  setTableOn(true);
}

void CCscenePrvRankingScene::ClosePopUpCallback2(eng::Ref*) { closePopup(); }

void CCscenePrvRankingScene::ClosereardPopUpCallback(eng::Ref*) {
  // The lobby page opens the reward popup when it is built with m_bRewardShown set, so the flag is
  // cleared here or the popup would come back on the next visit.
  if (GameApp* app = GameApp::shared()) app->m_bRewardShown = false;
  setMenusEnabled(this, true);
  if (m_pTable) m_pTable->setTouchEnabled(true);
  PlaySoundEffect(kPopupButtonSound);
  for (int tag : kRewardTags) removeChildByTag(tag, true);
}

void CCscenePrvRankingScene::UIButtonNullCallback(eng::Ref*) {
  if (!m_bPopup) PlaySoundEffect(kPopupButtonSound);
}

// --- popups kept with every menu scene ---

void CCscenePrvRankingScene::errorPellmarkServer() {
  showAlertPopup(this, TableText::get(kTextServerError), this,
                 ENG_MENU(CCscenePrvRankingScene::replaceClosePopUpCallback), popup_ids::kServerError, true);
}

void CCscenePrvRankingScene::replaceClosePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::LastWeek);
}

void CCscenePrvRankingScene::errorToken() {
  showAlertPopup(this, TableText::get(kTextLoginExpired), this,
                 ENG_MENU(CCscenePrvRankingScene::replaceTokenPopUpCallback), popup_ids::kServerError, true);
}

void CCscenePrvRankingScene::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Title);
}

void CCscenePrvRankingScene::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCscenePrvRankingScene::returnVerUpPopUpCallback));
}

void CCscenePrvRankingScene::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }

void CCscenePrvRankingScene::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

void CCscenePrvRankingScene::DeConnectHttpProtocolPopUpCallback(eng::Ref*) { endGameByPopup(); }

// --- text and list helpers ---

std::string CCscenePrvRankingScene::change3PointComa(int value) { return ::change3PointComa(value, '.'); }

// The leading :: picks the free function of the same name. Without it the lookup would stop at
// this one-argument member and the call would not compile. The separator is ',' here and '.' in
// change3PointComa.
std::string CCscenePrvRankingScene::changeReal3PointComa(int value) { return ::changeReal3PointComa(value, ','); }

std::string CCscenePrvRankingScene::ReplaceString(std::string text, const std::string& from, const std::string& to) {
  return text_util::replaceAll(std::move(text), from, to);
}

std::string CCscenePrvRankingScene::returnUrlFileName(const std::string& url) { return text_util::urlFileName(url); }

void CCscenePrvRankingScene::partition(int* keys, int n, int* values) { text_util::sortWithValues(keys, n, values); }

void CCscenePrvRankingScene::runImgDownLoadTick(float) {
  unschedule(ENG_TIMER(CCscenePrvRankingScene::runImgDownLoadTick));
}

void CCscenePrvRankingScene::onNewHttpRequestCompleted() {
  eng::log("CCscenePrvRankingScene::onNewHttpRequestCompleted");
}

// A null node means the picture stays, which sendGiftBulletCallBack relies on. For a real node,
// true also ends its actions and timers on removal.
void CCscenePrvRankingScene::runSilhouetteEndCallBack(eng::Node* node) {
  if (node) node->removeFromParent(true);
}

void CCscenePrvRankingScene::loadDeviceInfo() { m_device = DeviceInfo::load(); }

// --- timers and notifications ---

void CCscenePrvRankingScene::setTime(float) { ++m_nSeconds; }

void CCscenePrvRankingScene::pauseGameSceneNotification(const eng::Payload&) {
  PauseSceneMusic("CCscenePrvRankingScene");
}

void CCscenePrvRankingScene::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// Runs when a blink ends and starts the next one, naming itself as the end callback again, which
// keeps the light going. The flag tells the lights apart: true for the left one, false for the
// right one.
void CCscenePrvRankingScene::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCscenePrvRankingScene::leftLight_EndBack));
}

void CCscenePrvRankingScene::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCscenePrvRankingScene::rightLight_EndBack));
}
