// The shop scene as a whole: build, timers, navigation, shared closers and error popups.
#include "core/SceneRoad.h"
#include "shop/CCSceneStore.h"

#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "shop/StoreCatalogue.h"

namespace {

// Shared by errorPellmarkServer and errorToken; the first also uses these tags to find its label
// and menu again after the popup is built.
constexpr PopupIds kServerErrorIds{50000000, 50000000, 50000001, 50000002, 50000003, 50000004};

}  // namespace

eng::Scene* CCSceneStore::scene() { return eng::sceneWithLayer<CCSceneStore>(kTagLayer); }

CCSceneStore* CCSceneStore::create() {
  auto* layer = new CCSceneStore();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// Observers registered for this layer go with it, so that no notification reaches a destroyed
// object.
CCSceneStore::~CCSceneStore() { eng::NotificationCenter::shared().removeAllObservers(this); }

// Builds the whole screen in one pass. The flags are reset before
// GetItemListonNewHttpRequestCompleted, which chooses the equipped weapons and runs the real
// scene, so that nothing there starts from an unset value.
bool CCSceneStore::init() {
  schedule(ENG_TIMER(CCSceneStore::recv), 0.1f);
  m_bReady = false;
  m_bPopupOpen = false;
  m_nTime = 0;
  startScene(this, kTagLayer);

  for (bool& e : m_bEquipped) e = false;
  m_bCapsulePending = false;
  m_bHpLevelPending = false;
  m_bLevelUpSent = false;

  const eng::Director& d = eng::Director::shared();
  m_winSize = d.getWinSize();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  loadDeviceInfo();
  m_nSelectedItem = 0;

  addSceneBackground(this, kTagFrame);
  schedule(ENG_TIMER(CCSceneStore::SelfTick), 1.0f);

  store::logMissingRecords();
  // Called directly rather than as an answer; both arguments are ignored. It strips every loading
  // icon, so the hidden one has to be placed after this call or it would be lost.
  GetItemListonNewHttpRequestCompleted(nullptr, nullptr);

  // Hidden until a request waits for its answer.
  placeLoadingIcon(true)->setVisible(false);
  return true;
}

void CCSceneStore::GetItemListonNewHttpRequestCompleted(eng::Node*, void*) {
  removeLoadingIcon();
  // Cleared again here, not just in init, so that a repeated call does not keep marks of weapons
  // no longer equipped.
  for (bool& e : m_bEquipped) e = false;
  selectEquippedWeapons();
  runRealScene();
}

void CCSceneStore::loadDeviceInfo() { m_device = DeviceInfo::load(); }

// --- timers ---

void CCSceneStore::recv(float) { CServerPoll::recv(this, CServerPoll::kStorePopupBase); }

void CCSceneStore::setTime(float) { ++m_nTime; }

// Runs once a second. The recharge is updated before the bar is refreshed, and the slots are
// copied after both, so that the copy follows the bar's latest values. Without a GameApp the bar
// is still refreshed but the copy and the ticket count stay as they were.
void CCSceneStore::SelfTick(float) {
  updateBulletRecharge();
  m_bulletBar.refresh(this);
  GameApp* app = GameApp::shared();
  if (!app) return;
  for (int i = 0; i < 5; ++i) m_lTicketSlotCopy[i] = m_bulletBar.m_nSlot[i];
  if (m_pTicketCount) m_pTicketCount->setString(std::to_string(static_cast<int>(app->m_nTicket)));
}

void CCSceneStore::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCSceneStore"); }

void CCSceneStore::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// --- locking ---

void CCSceneStore::lock() {
  // The flag stops handlers that test it, such as the back button, while the disabled menu stops
  // taps on the screen's own buttons. Both must change together; unlock reverses them.
  m_bPopupOpen = true;
  if (m_pMenu) m_pMenu->setEnabled(false);
}

void CCSceneStore::unlock() {
  m_bPopupOpen = false;
  if (m_pMenu) m_pMenu->setEnabled(true);
}

// With `turning` false the icon's actions are stopped, which leaves it standing still.
eng::Sprite* CCSceneStore::placeLoadingIcon(bool turning) {
  eng::Sprite* icon = showLoadingIcon(this, 3000001, kLoadingIconTag);
  if (!turning) icon->stopAllActions();
  return icon;
}

// Repeats until no child carries the tag, so icons that were added on top of one another all go.
void CCSceneStore::removeLoadingIcon() {
  while (getChildByTag(kLoadingIconTag)) removeChildByTag(kLoadingIconTag, true);
}

// --- navigation ---

void CCSceneStore::UIButtonBackaCllback(eng::Ref*) {
  // Ignored until the shop is ready and while a popup is open. The menu is switched off before the
  // scene change so that a second tap cannot ask for another one.
  if (!m_bReady || m_bPopupOpen) return;
  if (m_pMenu) m_pMenu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  GameApp* app = GameApp::shared();
  if (app && app->m_bStageMode)
    road::goTo(road::SceneId::StageSelect);
  else
    road::goTo(road::SceneId::Lobby);
}

// The callers number the tabs: 0 bullets, 1 gold, 2 medals. The entry also names the shop as the
// place to return to.
void CCSceneStore::openCharge(int tab) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::TopUpEntry{tab, road::TopUpReturn::Shop});
}

// The screen's top-up buttons wait for the shop to be idle; the weapon popups' own ones
// work while their popup holds the flag.
bool CCSceneStore::fromIdleScreen(eng::Ref* sender) const {
  // Refuses only a button that sits directly in m_pMenu while a popup is open. A null sender, or a
  // button of another menu, passes even then.
  auto* node = dynamic_cast<eng::Node*>(sender);
  return !m_bPopupOpen || !node || node->getParent() != m_pMenu;
}
void CCSceneStore::chargeBulletCallback(eng::Ref* sender) {
  if (fromIdleScreen(sender)) openCharge(0);
}
void CCSceneStore::chargeGoldCallback(eng::Ref* sender) {
  if (fromIdleScreen(sender)) openCharge(1);
}
void CCSceneStore::chargeMedalCallback(eng::Ref* sender) {
  if (fromIdleScreen(sender)) openCharge(2);
}
void CCSceneStore::buybullietCallback(eng::Ref*) { openCharge(0); }
void CCSceneStore::OkGoldBuyPopUpCallback(eng::Ref*) { openCharge(1); }
void CCSceneStore::OkMedalBuyPopUpCallback(eng::Ref*) { openCharge(2); }

void CCSceneStore::UIButtonReplaceSceneCllback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Shop);
}

// --- shared closers ---

void CCSceneStore::colsePopup() {
  // The common end of the purchase popups: releases the flag and the menu as unlock does, and
  // takes away the icon and the nodes under the kPurchase tags. The cancel and error closers add
  // only the button sound.
  m_bPopupOpen = false;
  removeLoadingIcon();
  if (m_pMenu) m_pMenu->setEnabled(true);
  removePopup(this, popup_ids::kPurchase);
}

void CCSceneStore::CancelGoldBuyPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
}

void CCSceneStore::CancelCapsuleBuyPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
}

void CCSceneStore::CloseErrorPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
}

// Takes down the start question, its refusal and the waiting layers, whichever are up;
// onRequestFailed calls it without checking. The menu pointer is cleared because its node may be
// among those removed.
void CCSceneStore::removeWaitingScreen() {
  for (int tag : {kTagStartAskMenu, kTagStartAskText, kTagStartAskFrame, kTagStartRefusalMenu,
                  kTagStartRefusalText, kTagStartRefusalFrame, 3240, kTagWaitBackground, kTagWaitOverlay})
    removeChildByTag(tag, true);
  m_pStartPopupMenu = nullptr;
}

void CCSceneStore::ClosebuybullietCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removeWaitingScreen();
  removeLoadingIcon();
  unlock();
}

// Closes the error but leaves a weapon popup beneath it standing: that popup's menu and the weapon
// table take touches again, and the table is reloaded to show the current state.
void CCSceneStore::CloseEquipErrorPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagPopupMenu))) menu->setEnabled(true);
  m_bWeaponBusy = false;
  if (m_pWeaponTable) {
    m_pWeaponTable->setTouchEnabled(true);
    m_pWeaponTable->reloadData();
  }
  for (int tag : {3243, 3242, 3241, 3240, kTagWaitBackground, kTagWaitOverlay}) removeChildByTag(tag, true);
  removeLoadingIcon();
  // Without a weapon popup under it (a tier upgrade asked from the screen) the shop is free again.
  if (!getChildByTag(1241)) unlock();
}

// Gives back the same controls as CloseEquipErrorPopUpCallback, but removes its own three popup
// nodes and leaves the loading icon alone.
void CCSceneStore::CloseUpgradePopupCallBack(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  for (int tag : {500000002, 500000003, 500000004}) removeChildByTag(tag, true);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagPopupMenu))) menu->setEnabled(true);
  m_bWeaponBusy = false;
  if (m_pWeaponTable) {
    m_pWeaponTable->setTouchEnabled(true);
    m_pWeaponTable->reloadData();
  }
  // Tag 1241 means a weapon popup is still open; unlocking then would make the screen's menu live
  // beneath it.
  if (!getChildByTag(1241)) unlock();
}

// Removes by range, so the hint and arrow tags must stay between these two constants, and any
// other child given a tag in that range would go as well.
void CCSceneStore::UIButtonNullCallback(eng::Ref*) {
  for (int tag = kTagFirstHint; tag <= kTagArrowMain; ++tag) removeChildByTag(tag, true);
}

// Ends an item message in one of two ways. The kTagHpMessage one only turns the screen's menu back
// on, and only if no popup is open; any other, or a null node, also wakes the popup's menu,
// removes child 1240 and clears the popup flag.
void CCSceneStore::callbackSprItemMsg(eng::Node* node) {
  removeLoadingIcon();
  if (node && node->getTag() == kTagHpMessage) {
    if (m_pMenu && !m_bPopupOpen) m_pMenu->setEnabled(true);
  } else {
    if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagPopupMenu))) menu->setEnabled(true);
    removeChildByTag(1240, true);
    m_bPopupOpen = false;
    // Under a level-up popup the screen's menu stays off until the popup closes.
    if (m_pMenu && !getChildByTag(1241)) m_pMenu->setEnabled(true);
  }
  // Removed last, because its tag is read above and the removal may destroy it.
  if (node) node->removeFromParent(true);
}

void CCSceneStore::callbackSprWeaponMsg(eng::Node* node) {
  if (node) node->removeFromParent(true);
}

// Unlike callbackSprWeaponMsg, this also enters the shop again instead of updating the screen in
// place.
void CCSceneStore::callbackSprWeaponLevelUpMsg(eng::Node* node) {
  if (node) node->removeFromParent(true);
  road::goTo(road::SceneId::Shop);
}

// The old purchase popup goes first because the alert uses the same tags; otherwise two sets of
// nodes would share them. The lock taken here is released by colsePopup when the player closes the
// alert.
void CCSceneStore::showGenericError() {
  lock();
  removePopup(this, popup_ids::kPurchase);
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(kTextServerError) : nullptr;
  showAlertPopup(this, text ? text : "", this, ENG_MENU(CCSceneStore::CloseErrorPopUpCallback), popup_ids::kPurchase,
                 true);
}

// Clears all three pending marks whichever request failed, then takes off the waiting nodes. The
// refusal is shown last, so that none of these removals can take a node it has just added.
void CCSceneStore::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  eng::log("CCSceneStore: request %d/%d failed (%s)", id, sub, requestFailureName(why));
  m_bLevelUpSent = false;
  m_bHpLevelPending = false;
  m_bCapsulePending = false;
  removeLoadingIcon();
  removeWaitingScreen();
  // The item purchase's dim; a weapon popup uses the same tag for its own and keeps it.
  if (!getChildByTag(kTagPopupMenu)) removeChildByTag(popup_ids::kPurchase.overlayTag, true);
  showLevelUpRefusal(kTextServerError);
}

// --- error popups ---

void CCSceneStore::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this, CServerPoll::kStorePopupBase); }

void CCSceneStore::DeConnectHttpProtocolPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}

void CCSceneStore::errorPellmarkServer() {
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(kTextServerError) : nullptr;
  const eng::Vec2 c = visibleCentre();
  showAlertPopup(this, text ? text : "", this, ENG_MENU(CCSceneStore::replaceClosePopUpCallback), kServerErrorIds,
                 true);
  // Half the label's height is taken off, so taller text sits lower: a height of 20 gives c.y +
  // 20, and 40 gives c.y + 10.
  if (eng::Node* label = getChildByTag(kServerErrorIds.labelTag))
    label->setPosition(c.x, c.y + 30 - label->getContentSize().height / 2);
  // front() on an empty list is undefined, hence the test before the first child is moved.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kServerErrorIds.menuTag)))
    if (!menu->getChildren().empty()) menu->getChildren().front()->setPosition(c.x, c.y - 40);
}

// Uses the same tags as errorPellmarkServer, but its button leads to the title instead of the
// lobby.
void CCSceneStore::errorToken() {
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(43) : nullptr;
  showAlertPopup(this, text ? text : "", this, ENG_MENU(CCSceneStore::replaceTokenPopUpCallback), kServerErrorIds,
                 true);
}

void CCSceneStore::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCSceneStore::returnVerUpPopUpCallback));
}

void CCSceneStore::replaceClosePopUpCallback(eng::Ref*) {
  // Switched off before leaving, so that a second tap cannot ask for the lobby again.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kServerErrorIds.menuTag))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

void CCSceneStore::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Title);
}

void CCSceneStore::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }
