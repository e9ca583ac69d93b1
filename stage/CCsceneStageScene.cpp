// The stage select layer: making, initialisation, timers, the top bar's routes and popups.
#include "core/SceneRoad.h"
#include "stage/CCsceneStageScene.h"

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "net/CServerPoll.h"
#include "stage/StageIds.h"

eng::Scene* CCsceneStageScene::scene() { return eng::sceneWithLayer<CCsceneStageScene>(kTagLayer); }

CCsceneStageScene* CCsceneStageScene::create() {
  auto* layer = new CCsceneStageScene();
  // init fails only when there is no application object, and it does so before it schedules or
  // adds anything.
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// Without this the notification centre could still call a destroyed layer.
CCsceneStageScene::~CCsceneStageScene() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneStageScene::init() {
  GameApp* app = GameApp::shared();
  if (!app) return false;
  schedule(ENG_TIMER(CCsceneStageScene::recv), 0.1f);
  m_nSeconds = 0;
  m_bPopup = false;
  startScene(this, kTagLayer);
  const eng::Director& d = eng::Director::shared();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  const eng::Vec2 c = visibleCentre();

  addSceneBackground(this, kTagFrame);
  addWindowFrame(this, "stage/stage_frame.png", kTagFrame);

  m_pStageLoading = eng::Sprite::create("stage/stage_loading.png");
  m_pStageLoading->setPosition(c.x + 112, c.y + 5);
  m_pStageLoading->setVisible(false);
  addChild(m_pStageLoading, 20);
  m_pLoading = showLoadingIcon(this, 20, kLoadingIconTag);
  m_pLoading->setVisible(false);

  buildTopBar();
  m_nOpenPrice = kOpenPrice;
  m_nSelectedCost = m_nSelectedKind = m_nSelectedOpen = 0;
  // Must follow buildTopBar, because it refreshes the energy bar built there; the direct call
  // brings the bar up to date without waiting for a timer.
  CallSelfTick();
  loadDeviceInfo();

  m_table.fillDefaults(*app);
  // Called directly, not by an answer: the page starts from the table just filled, so fillDefaults
  // has to come first.
  StageListOnNewHttpRequestCompleted();
  return true;
}

void CCsceneStageScene::buildTopBar() {
  const eng::Vec2 c = visibleCentre();
  // The bar's icons must exist before the loop can find them by tag. They are set 24 apart, so the
  // fifth lies 96 to the right of the first.
  m_bulletBar.build(this, stage_ids::kEnergyLabelX);
  // The stage select's icons sit further right than the lobby's.
  for (int i = 0; i < 5; ++i)
    if (eng::Node* icon = getChildByTag(BulletBar::kFirstIconTag + i))
      icon->setPosition(c.x + stage_ids::kFirstEnergyIconX + 24 * i, c.y + 114);

  // Used without a null test, because init has already returned if there is no application object.
  GameApp* app = GameApp::shared();
  struct Counter {
    int value;
    float x;
    eng::Color3B colour;
    int tag;
  };
  const Counter counters[] = {{app->m_nUserData[UserData::kGold], 45, {245, 201, 22}, kTagGoldLabel},
                              {app->m_nUserData[UserData::kMedals], 135, {0, 191, 255}, kTagMedalLabel}};
  for (const Counter& k : counters) {
    eng::Label* label = eng::Label::create(changeReal3PointComa(k.value), "Arial", 10);
    label->setPosition(c.x + k.x, c.y + 113);
    // Anchored at the left edge, so a longer number grows to the right and its start stays in
    // place.
    label->setAnchorPoint(eng::Vec2(0, 0.5f));
    label->setColor(k.colour);
    addChild(label, 2, k.tag);
  }
}

// --- timers ---

void CCsceneStageScene::setTime(float) { ++m_nSeconds; }

void CCsceneStageScene::SelfTick(float) { CallSelfTick(); }

void CCsceneStageScene::CallSelfTick() {
  // The recharge comes before the refresh, so that the bar is drawn from the updated state.
  updateBulletRecharge();
  if (GameApp* app = GameApp::shared(); app && app->m_nTicket < 5 && app->m_nTicketTimer == 0) addBullet();
  m_bulletBar.refresh(this);
}

void CCsceneStageScene::addBullet() {
  if (GameApp* app = GameApp::shared()) eng::log("addBullet: %d", static_cast<int>(app->m_nTicket));
}

void CCsceneStageScene::tableViewTick(float) {
  if (eng::TableView* table = friendsTable()) table->reloadData();
}

void CCsceneStageScene::recv(float) { CServerPoll::recv(this); }

void CCsceneStageScene::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneStageScene"); }

void CCsceneStageScene::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// --- routes ---

void CCsceneStageScene::UIButtonBackaCllback(eng::Ref*) {
  if (m_bPopup) return;
  // Disabled before the route starts, so that a second tap cannot ask for it again.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagStageMenu))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

// The tab is 0 for energy, 1 for gold and 2 for medals, as the callbacks below pass it. The entry
// also names the stage select as the scene to return to.
void CCsceneStageScene::goToCharge(int tab) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::TopUpEntry{tab, road::TopUpReturn::StageSelect});
}

// The top-bar buttons sit in the stage menu, which a popup disables.
void CCsceneStageScene::chargeGoldCallback(eng::Ref*) { goToCharge(1); }
void CCsceneStageScene::chargeMedalCallback(eng::Ref*) { goToCharge(2); }
void CCsceneStageScene::buymedalCallback(eng::Ref*) { goToCharge(2); }
void CCsceneStageScene::buybullietCallback(eng::Ref*) { goToCharge(0); }

void CCsceneStageScene::UIButtonChargeBulletCallback(eng::Ref*) {
  // Tests the popup flag itself instead of relying on a disabled menu, as the four callbacks above
  // do.
  if (m_bPopup) return;
  goToCharge(0);
}

// --- popups ---

void CCsceneStageScene::setPageMenusEnabled(bool on) {
  for (int tag : {kTagStageMenu, kTagInfoMenu})
    if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(tag))) menu->setEnabled(on);
}

// Does nothing while the page has no friends' table. The reload comes first and the touch state is
// set last, so the table ends in the state asked for.
void CCsceneStageScene::setTableTouch(bool on, bool reload) {
  eng::TableView* table = friendsTable();
  if (!table) return;
  if (reload) table->reloadData();
  table->setTouchEnabled(on);
}

void CCsceneStageScene::setLoadingShown(bool on) {
  if (m_pLoading) m_pLoading->setVisible(on);
}

// Locks the page for a message popup: the flag stops the handlers that test it, and the message
// menu, friends' table and page menus stop taking touches. ClosePopUpCallback undoes all of this.
void CCsceneStageScene::prepareMessagePopup() {
  m_bPopup = true;
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagMessageMenu))) menu->setEnabled(false);
  eng::log(" menu->setEnabled(false)");
  setTableTouch(false, true);
  setPageMenusEnabled(false);
}

void CCsceneStageScene::ClosePopUpCallback(eng::Ref*) {
  // No reload is needed here, because closePopup reloads the table at its end.
  setTableTouch(true, false);
  setPageMenusEnabled(true);
  closePopup();
}

// Clears the popup flag and gives back the message menu and the table, but not the stage and info
// menus. A caller that disabled those must enable them itself, as ClosePopUpCallback does.
void CCsceneStageScene::closePopup() {
  PlaySoundEffect(kPopupButtonSound);
  setLoadingShown(false);
  removePopup(this, stage_ids::kOpenConfirm);
  m_bPopup = false;
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagMessageMenu))) menu->setEnabled(true);
  setTableTouch(true, true);
}

void CCsceneStageScene::loadDeviceInfo() { m_strDeviceName[0] = m_strDeviceName[1] = kDeviceName; }

void CCsceneStageScene::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCsceneStageScene::returnVerUpPopUpCallback));
}

void CCsceneStageScene::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }
