/*
 * Runs the top-up screen: it asks the server for a catalogue, builds three product panels from it
 * and takes a tap through a confirm popup to a purchase. Energy and gold go straight to the
 * server, while medals go to the store first and are reported to the server once a consume result
 * matches a pending purchase. A half-second tick drives that second path from flags and a pending
 * list kept in GameApp, which outlive the layer. This matters because many popups end by replacing
 * the scene with a fresh copy, whose own flags start out false.
 */
#include "shop/CCsceneCharge.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "core/Base64.h"
#include "core/BulletBar.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TavJniUse.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "shop/ChargePurchase.h"
#include "shop/ChargeText.h"

namespace {

constexpr const char* kBuySound = "ui/EFF_UI_Button_Buy";
constexpr int kTagConfirmDim = 3240;
constexpr int kResultZ = 500000000;
constexpr eng::Color3B kGoldColour{245, 201, 22};
constexpr eng::Color3B kMedalColour{0, 191, 255};
// Store failure text of the "PellmarkBullingFail" notice.
constexpr const char* kStoreFailText = "구매를 실패하였습니다. 처음부터 다시 시도하세요.";
constexpr const char* kGiftConfirmText = "메달 %s개를 구매해서 카카오톡 메시지로 선물할까요?";
constexpr int kTextMedalConfirm = 34;
constexpr int kTextPaymentFailed = 135;
constexpr int kTextBuying = 116;
// Offsets from the screen centre to the right edge of each slot's labels, not to their middle,
// since those labels are anchored on the right.
constexpr float kAmountRight[CCsceneCharge::kSlots] = {-119, -48, 24, 97, 169};

// Paired by index with the handler array in init, so both lists must keep the same order and
// length.
const char* kStoreNotices[] = {
    "PellmarkBullingOnInitializeSuccess", "PellmarkBullingFail", "PellmarkBullingGetRemainTransactionsSuccess",
    "NotificatonOnPurchase", "PellmarkBullingOnConsumeItems", "NotificatonOnGetRemainTranction",
    "NotificatonOnGetRemainTranctionFinsh",
};

// Writes the sub-code first and then the body bytes, so sendCharge(1, {1, 2, code}) puts 1, 1, 2,
// code after the message id 6.
void sendCharge(uint8_t sub, std::initializer_list<uint8_t> body) {
  CPacket p;
  p.Create(6);
  p.SPacket(sub);
  for (uint8_t b : body) p.SPacket(b);
  p.End();
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
  CRequestTracker::shared().expect(6, sub, kTagChargeLayer);  // not sent on a link that is down: fails at the next poll
}

// The id is narrowed to one byte, so 256 would read text 0. A missing app or text gives an empty
// string, which spares callers a null check.
std::string text(int id) {
  GameApp* app = GameApp::shared();
  const char* t = app ? app->GetTextData(static_cast<uint8_t>(id)) : nullptr;
  return t ? t : "";
}

int medals() {
  GameApp* app = GameApp::shared();
  return app ? static_cast<int>(app->m_nUserData[UserData::kMedals]) : 0;
}

// List numbers equal tab numbers. The result points into the catalogue's vector, so it must not be
// kept across a change of that list; callers store the slot and look the product up again.
const ST_CHARGE_INFO* product(int list, int slot) {
  GameApp* app = GameApp::shared();
  if (!app || list < 0 || list >= ChargeList::kLists || slot < 0 || static_cast<size_t>(slot) >= app->m_vtCharge[list].size())
    return nullptr;
  return &app->m_vtCharge[list][static_cast<size_t>(slot)];
}

void rebuildWith(eng::Scene* scene) {
  if (scene) eng::Director::shared().replaceScene(scene);
}

eng::Label* addLabel(eng::Layer* layer, const std::string& s, const eng::Vec2& anchor, float x, float y,
                     const eng::Color3B& colour, int z, int tag) {
  eng::Label* label = eng::Label::create(s, "Arial", 10);
  label->setAnchorPoint(anchor);
  label->setPosition(x, y);
  label->setColor(colour);
  layer->addChild(label, z, tag);
  return label;
}

}  // namespace

// Entry from another scene lifts the hold on refused reports. Rebuilds inside a visit go through
// rebuilt() instead, which keeps the hold, so a refused purchase is not sent again after each
// popup.
eng::Scene* CCsceneCharge::scene() {
  charge::clearHeldReports();
  return rebuilt();
}

eng::Scene* CCsceneCharge::rebuilt() { return eng::sceneWithLayer<CCsceneCharge>(kTagLayer); }

CCsceneCharge* CCsceneCharge::create() {
  auto* layer = new CCsceneCharge();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// The notification center holds this layer as an observer; without the removal a later notice
// would be delivered to a destroyed object.
CCsceneCharge::~CCsceneCharge() { eng::NotificationCenter::shared().removeAllObservers(this); }

// Sets up polling and the store observers before the catalogue request goes out. No panels or tabs
// exist yet: they are built in _runScene, and until then the loading icon stays up.
bool CCsceneCharge::init() {
  m_bBuying = false;
  m_bReporting = false;
  startScene(this, kTagLayer);
  schedule(ENG_TIMER(CCsceneCharge::recv), 0.1f);

  auto& nc = eng::NotificationCenter::shared();
  const eng::NoticeSel store[] = {
      ENG_NOTICE(CCsceneCharge::PellmarkBullingOnInitializeSuccessNotification),
      ENG_NOTICE(CCsceneCharge::PellmarkBullingFailNotification),
      ENG_NOTICE(CCsceneCharge::PellmarkBullingGetRemainTransactionsSuccessNotification),
      ENG_NOTICE(CCsceneCharge::NotificatonOnPurchaseNotification),
      ENG_NOTICE(CCsceneCharge::NotificatonPellmarkBullingOnConsumeItems),
      ENG_NOTICE(CCsceneCharge::NotificatonNotificatonOnGetRemainTranction),
      ENG_NOTICE(CCsceneCharge::NotificatonNotificatonOnGetRemainTranctionFinsh),
  };
  for (size_t i = 0; i < std::size(store); ++i) nc.addObserver(this, store[i], kStoreNotices[i]);

  addSceneBackground(this, kTagBackground);
  addSceneOverlay(this, kTagDim);
  showLoadingIcon(this, 2);
  m_nSlot = 0;
  loadDeviceInfo();
  schedule(ENG_TIMER(CCsceneCharge::SceneTick), 0.5f);
  // Asks for the catalogue. If this request fails, onRequestFailed sees sub-code 0 and shows a
  // popup whose OK leaves the scene.
  sendCharge(0, {1});
  return true;
}

// --- catalogue and tabs ---

void CCsceneCharge::_runScene() {
  if (m_bCatalogue) return;  // a second catalogue in one visit changes nothing on screen
  // watchStore also reads this flag and holds back store reports until it is set.
  m_bCatalogue = true;
  GameApp* app = GameApp::shared();
  if (!app) return;
  if (!m_bReporting) removeChildByTag(kLoadingIconTag);
  eng::Sprite* frame = eng::Sprite::create("cash_charge/cash_frame.png");
  frame->setPosition(240, 160);
  addChild(frame, 2);
  addPanels();
  m_nTab = app->m_nChargeTab;
  const eng::Vec2 c = visibleCentre();
  addLabel(this, changeReal3PointComa(app->m_nUserData[UserData::kGold]), {0, 0.5f}, c.x + 36, c.y + 103, kGoldColour, 2, kTagGold);
  addLabel(this, changeReal3PointComa(medals()), {0, 0.5f}, c.x + 127, c.y + 103, kMedalColour, 2, kTagMedals);
  // The "10" is a placeholder. All ten labels must exist before showMenuButton runs, because its
  // last step writes the real figures into them.
  for (int i = 0; i < kSlots; ++i) {
    addLabel(this, "10", {1, 0.5f}, c.x + kAmountRight[i], c.y - 25, kGoldColour, 4, kTagAmount + i);
    addLabel(this, "10", {1, 0.5f}, c.x + kAmountRight[i], c.y - 47, kMedalColour, 4, kTagPrice + i);
  }
  showMenuButton();
  schedule(ENG_TIMER(CCsceneCharge::SelfTick), 1.0f);
  // Has to come last, since the panel and tab menus created above would otherwise accept taps
  // during the report.
  if (m_bReporting) disableMenus();
}

void CCsceneCharge::addPanels() {
  using Sel = void (CCsceneCharge::*)(eng::Ref*);
  // Rows are in tab order and columns in slot order. Each button needs its own method because the
  // callback receives only the sender, not a slot number.
  static const Sel kSel[3][kSlots] = {
      {&CCsceneCharge::UIButtonSelectCharge0BulletCllback, &CCsceneCharge::UIButtonSelectCharge1BulletCllback,
       &CCsceneCharge::UIButtonSelectCharge2BulletCllback, &CCsceneCharge::UIButtonSelectCharge3BulletCllback,
       &CCsceneCharge::UIButtonSelectCharge4BulletCllback},
      {&CCsceneCharge::UIButtonSelectCharge0GoldCllback, &CCsceneCharge::UIButtonSelectCharge1GoldCllback,
       &CCsceneCharge::UIButtonSelectCharge2GoldCllback, &CCsceneCharge::UIButtonSelectCharge3GoldCllback,
       &CCsceneCharge::UIButtonSelectCharge4GoldCllback},
      {&CCsceneCharge::UIButtonSelectCharge0MedalCllback, &CCsceneCharge::UIButtonSelectCharge1MedalCllback,
       &CCsceneCharge::UIButtonSelectCharge2MedalCllback, &CCsceneCharge::UIButtonSelectCharge3MedalCllback,
       &CCsceneCharge::UIButtonSelectCharge4MedalCllback},
  };
  // The same language test picks the price format in fillSlotLabels, so the two should change
  // together.
  const char* medalPicture =
      g_nLanguage == 0 ? "cash_charge/medal_buy_index_%d.png" : "cash_charge/medal_buy_apple_index_%d.png";
  const char* pictures[3] = {"cash_charge/ammo_buy_index_%d.png", "cash_charge/gold_buy_index_%d.png", medalPicture};
  const eng::Vec2 c = visibleCentre();
  for (int k = 0; k < 3; ++k) {
    eng::Sprite* panel = eng::Sprite::create("clear_bg.png");
    panel->setPosition(240, 160);
    panel->setVisible(false);
    addChild(panel, 3, kTagPanel + k);
    std::vector<eng::MenuItem*> items;
    // Stops at the first missing product, so a list of three gives three buttons and
    // fillSlotLabels blanks the labels of the other two slots. Buttons stand 72 apart around the
    // centre: slot 0 at -144, slot 2 at 0, slot 4 at +144.
    for (int i = 0; i < kSlots; ++i) {
      const ST_CHARGE_INFO* p = product(k, i);
      if (!p) break;
      char name[96];
      std::snprintf(name, sizeof name, pictures[k], p->nPicture);
      auto* item = eng::MenuItemImage::create(name, name, this, static_cast<eng::MenuSel>(kSel[k][i]));
      item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
      // The panel's picture may have any size: place by screen position.
      item->setPosition(panel->convertToNodeSpace(eng::Vec2(c.x - 144 + 72 * i, c.y + 3)));
      items.push_back(item);
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    // The menu hangs under its panel, so hiding the panel hides its buttons, and switching the
    // menu on or off means finding the panel first.
    panel->addChild(menu, 3, kTagProducts + k);
  }
}

// Builds the tab row anew at each change of tab. The old row is removed first, otherwise two menus
// would share one tag.
void CCsceneCharge::showMenuButton() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  removeChildByTag(kTagTabs);
  // A gift can only be medals, so the medal tab is forced here and written back to the app, where
  // a rebuilt scene reads it.
  const bool gift = app->m_nChargeGift != 0;
  if (gift) {
    m_nTab = 2;
    app->m_nChargeTab = 2;
  }
  // listOfTab folds every tab from 2 upward onto the medal list, so a tab of 5 still shows panel
  // 2.
  for (int k = 0; k < 3; ++k)
    if (eng::Node* panel = getChildByTag(kTagPanel + k)) panel->setVisible(listOfTab() == k);

  struct Tab {
    const char* normal;
    const char* pushed;
    eng::MenuSel sel;
  };
  const Tab tabs[3] = {
      {"cash_charge/ammo_buy_button_normal.png", "cash_charge/ammo_buy_button_push.png",
       ENG_MENU(CCsceneCharge::UIButtonChargeBulletCllback)},
      {"cash_charge/gold_buy_button_normal.png", "cash_charge/gold_buy_button_push.png",
       ENG_MENU(CCsceneCharge::UIButtonGoldBulletCllback)},
      {"cash_charge/medal_buy_button_normal.png", "cash_charge/medal_buy_button_push.png",
       ENG_MENU(CCsceneCharge::UIButtonMedalBulletCllback)},
  };
  const eng::Vec2 c = visibleCentre();
  const float tabX[3] = {-158, -93, -28};
  std::vector<eng::MenuItem*> items;
  for (int k = 0; k < 3; ++k) {
    // The selected tab wears the "normal" picture and the other two wear the "push" picture even
    // at rest.
    const bool current = listOfTab() == k;
    auto* item = eng::MenuItemImage::create(current ? tabs[k].normal : tabs[k].pushed, tabs[k].pushed, this,
                                            tabs[k].sel);
    item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    item->setPosition(c.x + tabX[k], c.y + 97.5f);
    if (gift && k < 2) item->setVisible(false);
    items.push_back(item);
  }
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(CCsceneCharge::UIButtonCloseBulletCllback));
  close->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  close->setPosition(c.x, c.y - 100);
  items.push_back(close);
  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 2, kTagTabs);
  fillSlotLabels();
}

// Amounts take the colour of what is bought and prices the colour of what is paid, so the two
// colours swap on the medal tab. A slot without a product gets empty strings, which also wipes the
// previous tab's figures.
void CCsceneCharge::fillSlotLabels() {
  const int list = listOfTab();
  const bool medalTab = list == 2;
  for (int i = 0; i < kSlots; ++i) {
    auto* amount = eng::childAs<eng::Label>(this, kTagAmount + i);
    auto* price = eng::childAs<eng::Label>(this, kTagPrice + i);
    if (!amount || !price) continue;
    const ST_CHARGE_INFO* p = product(list, i);
    amount->setString(p ? changeReal3PointComa(p->nAmount) : "");
    price->setString(p ? charge::priceText(p->nPrice, medalTab && g_nLanguage != 0) : "");
    amount->setColor(medalTab ? kMedalColour : kGoldColour);
    price->setColor(medalTab ? kGoldColour : kMedalColour);
  }
}

// A report concerns a medal purchase, so the answer is 2 while one is open, even if the player's
// tab is 0.
int CCsceneCharge::GetCurrentTab() const { return m_bReporting ? 2 : m_nTab; }

void CCsceneCharge::UIButtonChargeBulletCllback(eng::Ref*) { selectTab(0); }
void CCsceneCharge::UIButtonGoldBulletCllback(eng::Ref*) { selectTab(1); }
void CCsceneCharge::UIButtonMedalBulletCllback(eng::Ref*) { selectTab(2); }

void CCsceneCharge::selectTab(int tab) {
  PlaySoundEffect(kPopupButtonSound);
  m_nTab = tab;
  // Saved outside the layer so that a rebuilt scene opens on the same tab.
  if (GameApp* app = GameApp::shared()) app->m_nChargeTab = tab;
  showMenuButton();
}

void CCsceneCharge::selectProduct(int tab, int slot) {
  PlaySoundEffect(kBuySound);
  if (tab == 0) charge_bullet(slot);
  else if (tab == 1) charge_Gold(slot);
  else charge_Medal(slot);
}

void CCsceneCharge::UIButtonCloseBulletCllback(eng::Ref*) {
  // Turned off before leaving so that a second tap cannot start another scene change.
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagTabs)) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  leave();
}

void CCsceneCharge::leave() {
  // Any return value other than Lobby and StageSelect leads to the Shop.
  GameApp* app = GameApp::shared();
  const int target = app ? static_cast<int>(app->m_nChargeReturn) : 0;
  if (target == static_cast<int>(road::TopUpReturn::Lobby)) road::goTo(road::SceneId::Lobby);
  else if (target == static_cast<int>(road::TopUpReturn::StageSelect)) road::goTo(road::SceneId::StageSelect);
  else road::goTo(road::SceneId::Shop);
}

// --- play energy and gold for medals ---

void CCsceneCharge::disableMenus() {
  // The product menus sit one level down, inside the panels, and get their own loop. Callers run
  // this before adding their popup, so that the popup's own menu is left working.
  setMenusEnabled(this, false);
  for (int k = 0; k < 3; ++k) {
    eng::Node* panel = getChildByTag(kTagPanel + k);
    if (auto* menu = eng::childAs<eng::Menu>(panel, kTagProducts + k)) menu->setEnabled(false);
  }
}

void CCsceneCharge::confirmPopup(const std::string& message, eng::MenuSel onOk) {
  // Every confirm popup of this scene uses the same set of ids, so only one can be up at a time,
  // and the OK callbacks find its parts by those ids.
  showConfirmPopup(this, message, this, ENG_MENU(CCsceneCharge::ClosePopUpCallback), onOk,
                   popup_ids::kWeaponPurchase);
}

// The three numbers are text ids: too few medals, a price of one medal, and a higher price.
void CCsceneCharge::charge_bullet(int slot) { askMedalCharge(ChargeList::kEnergy, slot, 112, 205, 206); }

void CCsceneCharge::charge_Gold(int slot) { askMedalCharge(ChargeList::kGold, slot, 36, 203, 204); }

void CCsceneCharge::askMedalCharge(int tab, int slot, int shortText, int oneText, int manyText) {
  const ST_CHARGE_INFO* p = product(tab, slot);
  // Returns before the menus are turned off, so a tap on a missing product leaves the screen
  // usable.
  if (!p) return;
  m_nSlot = slot;
  disableMenus();
  // An exact balance is enough: with 20 medals a price of 20 reaches the question, while 21 gets
  // the shortage text, whose OK opens the medal tab.
  if (p->nPrice > medals()) {
    confirmPopup(text(shortText), ENG_MENU(CCsceneCharge::OkGoToChargeMedalPopUpCallback));
    return;
  }
  confirmPopup(charge::formatText(text(p->nPrice == 1 ? oneText : manyText).c_str(),
                                  {changeReal3PointComa(p->nPrice), changeReal3PointComa(p->nAmount)}),
               ENG_MENU(CCsceneCharge::OkChargeBulletPopUpCallback));
}

// Serves both energy and gold; the tab tells the server which. Only the popup's menu, label and
// frame are removed here, and the loading icon then covers the wait for the answer.
void CCsceneCharge::OkChargeBulletPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  const PopupIds& ids = popup_ids::kWeaponPurchase;
  if (auto* menu = eng::childAs<eng::Menu>(this, ids.menuTag)) menu->setEnabled(false);
  for (int tag : {ids.menuTag, ids.labelTag, ids.frameTag}) removeChildByTag(tag);
  showLoadingIcon(this, kPopupZ);
  // The product is found again from the current tab and chosen slot, so neither may change while
  // the popup is open. If it is gone, code 0 is sent.
  const ST_CHARGE_INFO* p = product(listOfTab(), m_nSlot);
  sendCharge(1, {1, static_cast<uint8_t>(m_nTab), p ? p->nCode : uint8_t{0}});
}

void CCsceneCharge::OkGoToChargeMedalPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  m_nTab = 2;
  // The rebuilt layer takes its tab from the app, so setting m_nTab alone would be lost with this
  // layer.
  if (GameApp* app = GameApp::shared()) app->m_nChargeTab = 2;
  rebuildWith(rebuilt());
}

void CCsceneCharge::ClosePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePoPup();
}

void CCsceneCharge::removePoPup() {
  // Reverses disableMenus for the tab row and the three product menus, then removes the popup with
  // its dim.
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagTabs)) menu->setEnabled(true);
  for (int k = 0; k < 3; ++k) {
    eng::Node* panel = getChildByTag(kTagPanel + k);
    if (auto* menu = eng::childAs<eng::Menu>(panel, kTagProducts + k)) menu->setEnabled(true);
  }
  for (int tag : {3243, 3242, 3241, kTagConfirmDim}) removeChildByTag(tag);
}

void CCsceneCharge::resultPopup(int textId, eng::MenuSel onOk, bool overlay, float textTop) {
  removeChildByTag(kLoadingIconTag);
  // Uses the kServerError ids, which storeLeftNothing checks to learn whether a result is already
  // on screen.
  showAlertPopup(this, text(textId), this, onOk, popup_ids::kServerError, overlay);
  // Zero keeps the popup's own text position. Otherwise half the label's height is taken off the
  // wanted top: a top of 30 with a label 40 high puts the label at +10 from the centre.
  if (textTop > 0) {
    if (auto* label = eng::childAs<eng::Label>(this, popup_ids::kServerError.labelTag)) {
      const eng::Vec2 c = visibleCentre();
      label->setPosition(c.x, c.y + textTop - label->getContentSize().height / 2);
    }
  }
}

void CCsceneCharge::ChargeBulletHttpRequestCompleted(int result) {
  // The completion text is the only one moved up here; refusals keep the default position.
  const int id = charge::resultTextId(result, false);
  resultPopup(id, ENG_MENU(CCsceneCharge::billingFinshCallbackPopUpCallback), false,
              id == charge::kTextComplete ? 30.0f : 0.0f);
}

void CCsceneCharge::billingFinshCallbackPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (GameApp* app = GameApp::shared()) {
    // A consume result that came in since the last watch is kept before the flags go.
    if (app->m_bConsumeOk) charge::consumePurchase(*app, app->m_strConsumeResult);
    app->m_bConsumeOk = 0;
    app->m_strConsumeResult.clear();
  }
  // The new layer requests the catalogue again. Pending purchases carry over because they live in
  // the app, not in this layer.
  rebuildWith(rebuilt());
}

void CCsceneCharge::replaceChargeScene(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  rebuildWith(rebuilt());
}

// --- medals through the store ---

void CCsceneCharge::charge_Medal(int slot) {
  // A second store purchase would overwrite m_strBuyingPayload, and the first could then no longer
  // be dropped on a cancel or failure. The player gets the "buying" popup instead.
  if (m_bBuying) {
    resetBuyingSyste();
    return;
  }
  const ST_CHARGE_INFO* p = product(ChargeList::kMedals, slot);
  GameApp* app = GameApp::shared();
  if (!p || !app) return;
  m_nSlot = slot;
  disableMenus();
  const std::string amount = changeReal3PointComa(p->nAmount);
  // The gift question is a fixed Korean string, while the ordinary one comes from the text table;
  // both take the amount as their single value.
  const std::string message = app->m_nChargeGift != 0 ? charge::formatText(kGiftConfirmText, {amount})
                                                      : charge::formatText(text(kTextMedalConfirm).c_str(), {amount});
  confirmPopup(message, ENG_MENU(CCsceneCharge::OkChargeMedalPopUpCallback));
}

void CCsceneCharge::OkChargeMedalPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  const PopupIds& ids = popup_ids::kWeaponPurchase;
  if (auto* menu = eng::childAs<eng::Menu>(this, ids.menuTag)) menu->setEnabled(false);
  for (int tag : {ids.menuTag, ids.labelTag, ids.frameTag}) removeChildByTag(tag);
  showLoadingIcon(this, kPopupZ);
  // Set before the store is called, because the cancel and resume handlers ignore events while it
  // is false.
  m_bBuying = true;
  BuyMedalOnNewHttpRequestCompleted();
}

void CCsceneCharge::BuyMedalOnNewHttpRequestCompleted() {
  GameApp* app = GameApp::shared();
  const ST_CHARGE_INFO* p = product(ChargeList::kMedals, m_nSlot);
  if (!app || !p) return;
  // A fresh payload per purchase ties the store's consume result to this purchase;
  // it is saved before the store sees it, so a restart loses nothing.
  m_strBuyingPayload = charge::newPayload();
  app->m_strPayload = m_strBuyingPayload;
  charge::startPurchase(*app, p->nCode, m_nSlot, m_strBuyingPayload);
  // The store is given the slot, not the product code. The code was recorded with the pending
  // purchase one line up and is what the server is told later.
  TavJniUse::sharedTavJniUse()->callBuyItem(m_nSlot, app->m_strPayload);
}

void CCsceneCharge::ConfirmBuyMedalOnNewHttpRequestCompleted() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  // Takes one pending purchase at a time; others wait until a later tick finds no report open.
  const GameApp::PendingPurchase* next = charge::nextReport(*app);
  if (!next) return;
  m_bReporting = true;
  // Kept so that the answer, which carries only a result number, can be matched to the purchase it
  // settles.
  m_strReportPayload = next->strPayload;
  app->m_nPaymentState = 0;  // a failure reported before this purchase went through is old news
  disableMenus();
  // A dim left by the confirm popup may still be there under this tag, and a second one would
  // darken the screen twice.
  if (!getChildByTag(kTagConfirmDim)) {
    eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
    dim->setPosition(240, 160);
    addChild(dim, kPopupZ, kTagConfirmDim);
  }
  showLoadingIcon(this, kPopupZ);
  eng::log("CCsceneCharge: reporting the store purchase of product %d", next->nCode);
  // Same layout as an energy or gold request, but with the tab fixed at 2, since the player may be
  // on another tab when the report goes out.
  sendCharge(1, {1, 2, next->nCode});
}

void CCsceneCharge::chargeMedalHttpRequestCompleted(int result) {
  GameApp* app = GameApp::shared();
  // Without an open report m_strReportPayload may name an older purchase, so a stray answer must
  // not credit anything.
  if (!m_bReporting || !app) {
    eng::log("CCsceneCharge: medal answer %d with no report under way, ignored", result);
    return;
  }
  m_bReporting = false;
  // Only 1 counts as success. Any other value, including the 0 passed in by onRequestFailed, is
  // handled as a refusal.
  if (result == 1) {
    charge::creditPurchase(*app, m_strReportPayload);
    resultPopup(charge::kTextComplete, ENG_MENU(CCsceneCharge::billingFinshCallbackPopUpCallback), false, 30.0f);
    return;
  }
  // Refused: the purchase stays pending and the next visit reports it again.
  eng::log("CCsceneCharge: the server refused the store purchase (%d); kept for a later try", result);
  // Without the hold, watchStore would find the same purchase again on its next tick and resend it
  // every half second.
  charge::holdReport(m_strReportPayload);
  resultPopup(charge::resultTextId(result, true), ENG_MENU(CCsceneCharge::replaceChargeScene), false, 30.0f);
}

void CCsceneCharge::resetBuyingSyste() {
  disableMenus();
  // OK rebuilds the scene, and the new layer starts with m_bBuying false, so the player can buy
  // again. The pending entry is left alone, as a result may still arrive for it.
  resultPopup(kTextBuying, ENG_MENU(CCsceneCharge::replaceChargeScene), true, 42.0f);
}

void CCsceneCharge::callback_android_BillingCancel() {
  if (!m_bBuying) {
    eng::log("CCsceneCharge: store cancel with no purchase under way, ignored");
    return;
  }
  disableMenus();
  GameApp* app = GameApp::shared();
  // Dropped by payload, so other purchases still waiting for their report are untouched.
  if (m_bBuying && app) charge::dropPurchase(*app, m_strBuyingPayload);
  m_bBuying = false;
  removeChildByTag(kTagConfirmDim);
  resultPopup(kTextPaymentFailed, ENG_MENU(CCsceneCharge::replaceChargeScene), true, 30.0f);
}

void CCsceneCharge::billingFaileReplaceSceneCallback() {
  // Shows the failure but leaves the purchase pending; it is dropped when the player presses OK.
  removeChildByTag(kLoadingIconTag);
  showAlertPopup(this, kStoreFailText, this,
                 ENG_MENU(CCsceneCharge::billingFaileReplaceSceneCallbackPopUpCallback), popup_ids::kServerError,
                 true);
}

void CCsceneCharge::billingFaileReplaceSceneCallbackPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePopup(this, popup_ids::kServerError);
  GameApp* app = GameApp::shared();
  // A failure notice can also arrive with no purchase under way, and then there is nothing to
  // drop.
  if (m_bBuying && app) charge::dropPurchase(*app, m_strBuyingPayload);
  m_bBuying = false;
  rebuildWith(rebuilt());
}

void CCsceneCharge::PellmarkBullingFailNotification(const eng::Payload&) { billingFaileReplaceSceneCallback(); }

// --- timers and notifications ---

void CCsceneCharge::watchStore() {
  // The order of the checks matters: a consume result is taken in first, then any report due is
  // sent, and a payment failure is looked at last. A purchase that went through therefore wins
  // over a failure flag raised earlier.
  GameApp* app = GameApp::shared();
  if (!app) return;
  if (app->m_bConsumeOk) {
    if (charge::consumePurchase(*app, app->m_strConsumeResult)) {
      // The store's part is over once the result matches a pending purchase; from here the report
      // to the server takes over. An unmatched result leaves the flag as it was.
      m_bBuying = false;
    } else {
      eng::log("CCsceneCharge: a consume result that names no pending purchase, ignored");
    }
    // The pending list holds the result from here on.
    app->m_bConsumeOk = 0;
    app->m_strConsumeResult.clear();
  }
  if (charge::nextReport(*app)) {
    // The report waits for the catalogue; it clears any payment failure when it goes.
    if (!m_bReporting && m_bCatalogue) ConfirmBuyMedalOnNewHttpRequestCompleted();
    return;
  }
  if (app->m_nPaymentState == 2 && !m_bReporting) {
    // Cleared before the popup is shown, otherwise each tick would add another one.
    app->m_nPaymentState = 0;
    if (m_bBuying) charge::dropPurchase(*app, m_strBuyingPayload);
    m_bBuying = false;
    resultPopup(kTextPaymentFailed, ENG_MENU(CCsceneCharge::replaceChargeScene), true, 30.0f);
  }
}

void CCsceneCharge::SceneTick(float) {
  watchStore();
  refreshMedals();
}

void CCsceneCharge::refreshMedals() {
  // The tick starts in init, before the catalogue has created this label, so it may not exist yet.
  if (auto* label = eng::childAs<eng::Label>(this, kTagMedals)) label->setString(changeReal3PointComa(medals()));
}

void CCsceneCharge::SelfTick(float) { updateBulletRecharge(); }

void CCsceneCharge::setTime(float) { ++m_nSeconds; }

// Scheduled every 0.1 seconds from init, and passes this layer along as the one to receive
// answers.
void CCsceneCharge::recv(float) { CServerPoll::recv(this); }

void CCsceneCharge::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

void CCsceneCharge::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneCharge"); }

void CCsceneCharge::resumeGameSceneNotification(const eng::Payload&) {
  ResumeSceneSound();
  // m_bBuying is not cleared here: coming back to the app does not prove that the store is
  // finished.
  if (!m_bBuying) return;
  removeChildByTag(kLoadingIconTag);
  removeChildByTag(kTagConfirmDim);
  // A result that is still to come brings its own popup; with none the store may never
  // answer, and the player gets the panels back (a second medal purchase is refused).
  if (storeLeftNothing()) removePoPup();
}

bool CCsceneCharge::storeLeftNothing() const {
  GameApp* app = GameApp::shared();
  // Something is still to come if a report is open, a consume result is unread, a failure is
  // unshown or a purchase waits to be reported.
  if (!app || m_bReporting || app->m_bConsumeOk || app->m_nPaymentState == 2 || charge::nextReport(*app)) return false;
  // An open popup also counts, because removePoPup would switch the panels on underneath it.
  return !getChildByTag(popup_ids::kServerError.menuTag) && !getChildByTag(popup_ids::kWeaponPurchase.menuTag);
}

// --- kept from earlier versions ---

void CCsceneCharge::errorPellmarkServer() {
  disableMenus();
  resultPopup(kTextServerError, ENG_MENU(CCsceneCharge::replaceClosePopUpCallback), true, 0.0f);
}

// Sorts a lost request by what it was: the catalogue, a store report, or an energy or gold
// purchase. Sub-code 0 is tested first, so a lost catalogue takes the player out of the scene even
// during a report.
void CCsceneCharge::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  if (id != 6) return;
  eng::log("CCsceneCharge: request 6/%d failed (%s)", sub, requestFailureName(why));
  if (sub == 0) {
    errorPellmarkServer();
  } else if (m_bReporting) {
    chargeMedalHttpRequestCompleted(0);  // as a refusal: the purchase is reported again later
  } else {
    disableMenus();
    resultPopup(kTextServerError, ENG_MENU(CCsceneCharge::replaceChargeScene), false, 0.0f);
  }
}

void CCsceneCharge::replaceClosePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  leave();
}

void CCsceneCharge::errorToken() {
  disableMenus();
  // Unlike the other error popups here, its OK goes to the title scene and not back to the opener.
  resultPopup(43, ENG_MENU(CCsceneCharge::errorTokenPopUpCallback), true, 0.0f);
}

void CCsceneCharge::errorTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Title);
}

std::string CCsceneCharge::base64_encode(const unsigned char* data, unsigned int length) {
  return base64::encode(data, length);
}

int CCsceneCharge::base64_decode(const std::string& text, unsigned char* out, int length) {
  // Must come before the cast: a length of -1 would turn into a huge size_t and lift the limit on
  // what is written to the buffer.
  if (length <= 0) return 0;
  return static_cast<int>(base64::decode(text, out, static_cast<size_t>(length)));
}

void CCsceneCharge::loadDeviceInfo() { m_device = DeviceInfo::load(); }

void CCsceneCharge::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCsceneCharge::returnVerUpPopUpCallback));
}

void CCsceneCharge::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }
