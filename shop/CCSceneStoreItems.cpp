// Items and the prize capsule: selection, purchase for gold and the capsule's prize.
#include <cstdio>
#include <string>

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreRequests.h"
#include "shop/StoreText.h"

namespace {

// Sells items and the prize capsule for gold and plays the capsule's opening. A tap stores the
// choice in m_nSelectedItem, buy_item checks it and sends the request, and the answer handlers
// pass a success to BuyEndCallbackGetItemListonNewHttpRequestCompleted, which books and saves the
// goods. m_bCapsulePending is set from the request until the answer is dealt with and decides
// whether the opening follows. That opening is only a show: the counters keep the old numbers
// until the prize picture lands.
constexpr int kItemMsgBuy = 1001;
constexpr int kItemOverlay = 1240;
constexpr int kItemNotSold = 9;

void countsNow(int out[8]) {
  GameApp* app = GameApp::shared();
  for (int i = 0; i < 8; ++i) out[i] = app ? static_cast<int>(app->m_nUserData[UserData::kItem0Count + i]) : 0;
}

void removeHints(CCSceneStore* shop) {
  for (int tag = CCSceneStore::kTagFirstHint; tag < CCSceneStore::kTagFirstHint + 3; ++tag)
    shop->removeChildByTag(tag, true);
}

// Shared by the item buttons. While a popup is open a tap does nothing, so the selection cannot
// change under a purchase dialog.
void pickItem(CCSceneStore* shop, int type) {
  if (shop->m_bPopupOpen) return;
  PlaySoundEffect(kPopupButtonSound);
  removeHints(shop);
  shop->selectedItemMenu(type);
}

// Where a prize flies to: its item button, or the gold counter for gold and anything unknown.
struct PrizeFlight {
  std::string picture;
  // Offsets from the visible centre. x marks the picture's right edge, as getCapsuleItemTick takes
  // off half its width.
  float x, y;
  // Makes the picture shrink to half its size on the way.
  bool gold;
};
// Type 8 gives shop/item_8_normal.png at 111, 21.5; a type that is not in the table, such as 4,
// gives the gold picture.
PrizeFlight prizeFlight(int type) {
  const struct {
    int type;
    float x, y;
  } places[] = {{0, 67, 65}, {1, 111, 65}, {2, 155, 65}, {3, 198, 65}, {7, 67, 21.5f}, {8, 111, 21.5f}, {9, 155, 21.5f}};
  for (const auto& p : places) {
    if (p.type != type) continue;
    char name[40];
    std::snprintf(name, sizeof name, "shop/item_%d_normal.png", type);
    return {name, p.x, p.y, false};
  }
  return {"shop/capsule_gold_drop.png", 117, 114, true};
}

}  // namespace

void CCSceneStore::selectedItemMenu(int type) {
  // Also decides what the buy button purchases, since UIButtonBuyItemCallback hands this value to
  // buy_item.
  m_nSelectedItem = type;
  selectItem(type);
  setMenuItemAndScreen();
}

void CCSceneStore::UIButtonSelectedItem0Callback(eng::Ref*) { pickItem(this, 0); }
void CCSceneStore::UIButtonSelectedItem1Callback(eng::Ref*) { pickItem(this, 1); }
void CCSceneStore::UIButtonSelectedItem2Callback(eng::Ref*) { pickItem(this, 2); }
void CCSceneStore::UIButtonSelectedItem3Callback(eng::Ref*) { pickItem(this, 3); }
void CCSceneStore::UIButtonSelectedItem7Callback(eng::Ref*) { pickItem(this, 7); }
void CCSceneStore::UIButtonSelectedItem8Callback(eng::Ref*) { pickItem(this, 8); }
void CCSceneStore::UIButtonSelectedItem9Callback(eng::Ref*) { pickItem(this, 9); }

void CCSceneStore::UIButtonBuyItemCallback(eng::Ref*) {
  if (m_bPopupOpen) return;
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  removeHints(this);
  buy_item(m_nSelectedItem);
}

// Locks first, so each way out has to release the shop or leave a popup or a request in charge of
// it. The paths without a record and with a failed send unlock here; the two popups leave that to
// their callbacks.
void CCSceneStore::buy_item(int type) {
  lock();
  GameApp* app = GameApp::shared();
  const ST_ITEM_INFO* record = app ? app->GetItemInfo(type) : nullptr;
  if (!record) {
    eng::log("CCSceneStore: item %d has no record, nothing bought", type);
    unlock();
    return;
  }
  if (app->m_nUserData[UserData::kGold] < record->nPrice) {
    showGoldShort();
    return;
  }
  // Checked after the price, so a player who cannot afford this type sees the gold shortage and
  // not this notice.
  if (type == kItemNotSold) {
    removePopup(this, popup_ids::kPurchase);
    showAlertPopup(this, store::plainText(app->GetTextData(18)), this,
                   ENG_MENU(CCSceneStore::CancelGoldBuyPopUpCallback), popup_ids::kPurchase, true);
    return;
  }
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, 2000000, kItemOverlay);
  placeLoadingIcon(true);
  // Set before the send, as IsCapsulePending and the answer handlers read it. It also resets to
  // false for an ordinary item.
  m_bCapsulePending = type == store::kCapsuleType;
  // If nothing was sent no answer will come, so the flag, the overlay, the icon and the lock are
  // all undone here.
  if (!store::sendBuyItem(static_cast<uint8_t>(type))) {
    m_bCapsulePending = false;
    removeChildByTag(kItemOverlay, true);
    removeLoadingIcon();
    unlock();
  }
}

void CCSceneStore::UIButtonBuyCapsuleCallback(eng::Ref*) {
  if (m_bPopupOpen) return;
  lock();
  PlaySoundEffect(kPopupButtonSound);
  removeHints(this);
  GameApp* app = GameApp::shared();
  // Without a record the popup shows a price of 0, but nothing can be bought: buy_item looks the
  // record up again and stops.
  const ST_ITEM_INFO* capsule = app ? app->GetItemInfo(store::kCapsuleType) : nullptr;
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, 2000000, kItemOverlay);
  eng::Sprite* frame = eng::Sprite::create("shop/capsule_buy/capsule_buy_frame.png");
  frame->setPosition(240, 160);
  // Frame, label and menu take the tags of popup_ids::kPurchase, the same set the gold shortage
  // popup uses, so only one of the two should be up at a time.
  addChild(frame, 2000000, popup_ids::kPurchase.frameTag);
  eng::Label* price = eng::Label::create(changeReal3PointComa(capsule ? capsule->nPrice : 0), "Arial", 10);
  price->setAnchorPoint(eng::Vec2(0, 0.5f));
  price->setColor(eng::Color3B{245, 201, 22});
  price->setPosition(c.x + 32, c.y - 84);
  addChild(price, 2000001, popup_ids::kPurchase.labelTag);
  auto* cancel = eng::MenuItemImage::create("shop/capsule_buy/capsule_cancel_button_normal.png",
                                            "shop/capsule_buy/capsule_cancel_button_push.png", this,
                                            ENG_MENU(CCSceneStore::CancelCapsuleBuyPopUpCallback));
  auto* buy = eng::MenuItemImage::create("shop/capsule_buy/capsule_buy_button_normal.png",
                                         "shop/capsule_buy/capsule_buy_button_push.png", this,
                                         ENG_MENU(CCSceneStore::OkCapsuleBuyPopUpCallback));
  for (auto* b : {cancel, buy}) b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  // Anchored at their centres, the buttons end up with their top edges 67 below the centre and
  // their right edges at c.x - 8 and c.x + 96, whatever the picture sizes.
  cancel->setPosition(c.x - 8 - cancel->getContentSize().width / 2, c.y - cancel->getContentSize().height / 2 - 67);
  buy->setPosition(c.x + 96 - buy->getContentSize().width / 2, c.y - buy->getContentSize().height / 2 - 67);
  eng::Menu* menu = eng::Menu::create({cancel, buy});
  menu->setPosition(0, 0);
  addChild(menu, 2000000, popup_ids::kPurchase.menuTag);
}

void CCSceneStore::OkCapsuleBuyPopUpCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  // The confirmation closes before buy_item runs, because buy_item locks the shop again and lays
  // an overlay under the same tag.
  colsePopup();
  buy_item(store::kCapsuleType);
}

void CCSceneStore::UIButtonUsedCapsuleCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  colsePopup();
}

void CCSceneStore::BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) {
  // Answers to HP level-ups arrive here too, so this test must come first; otherwise one would be
  // handled as an item purchase.
  if (m_bHpLevelPending) {
    hpLevelAnswer(result);
    return;
  }
  if (result == 1 && record) {
    updateMoneyLabels();
    showMessage("shop/msg/msg_buy.png", kItemMsgBuy, ENG_CALLN(CCSceneStore::callbackSprItemMsg));
    BuyEndCallbackGetItemListonNewHttpRequestCompleted(nullptr, record);
    return;
  }
  refuseItemPurchase(result, "item purchase");
}

void CCSceneStore::BuyCapsuleOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) {
  if (result == 1 && record) {
    removeLoadingIcon();
    colsePopup();
    updateMoneyLabels();
    // Kept for the opening, whose later callbacks run long after the record was handed in.
    // m_bCapsulePending stays true on this path, because the booking step below needs it to start
    // the opening.
    m_nCapsulePrize = record->nType;
    countsNow(m_nShownCount);
    BuyEndCallbackGetItemListonNewHttpRequestCompleted(nullptr, record);
    return;
  }
  m_bCapsulePending = false;
  refuseItemPurchase(result, "capsule");
}

void CCSceneStore::refuseItemPurchase(uint8_t result, const char* what) {
  removeChildByTag(kItemOverlay, true);
  removeLoadingIcon();
  if (result == 0 || result == 1) {
    showGoldShort();
  } else {
    eng::log("CCSceneStore: %s answer %d", what, result);
    showGenericError();
  }
}

// Books the purchase. The count snapshot is taken before the booking for a capsule and after it
// for an item: with 2 in stock, a capsule prize stores 3 but shows 2 until the picture lands,
// while a bought item shows 3 at once.
void CCSceneStore::BuyEndCallbackGetItemListonNewHttpRequestCompleted(eng::Node*, const ST_ITEM_INFO* record) {
  GameApp* app = GameApp::shared();
  if (!record || !app) return;
  removeLoadingIcon();
  if (m_bCapsulePending) countsNow(m_nShownCount);
  const int entry = store::itemEntry(record->nType);
  // A prize of the capsule's own type stands for gold and adds kCapsuleGold. A type without an
  // entry adds nothing.
  if (record->nType == store::kCapsuleType)
    app->m_nUserData[UserData::kGold] = app->m_nUserData[UserData::kGold] + kCapsuleGold;
  else if (entry >= 0)
    app->m_nUserData[entry] = app->m_nUserData[entry] + 1;
  // Saved before the animation starts, so the prize does not depend on the opening being played to
  // its end.
  app->GameSaveData();
  if (!m_bCapsulePending) countsNow(m_nShownCount);
  refreshCounters(m_nShownCount);
  setMenuItemAndScreen();
  if (m_bCapsulePending) runCapsuleUesed();
  // Cleared last, since the snapshots and the start of the opening above all read it.
  m_bCapsulePending = false;
  m_bHpLevelPending = false;
}

void CCSceneStore::refreshCounters(const int counts[8]) {
  // A count of 0 is written as an empty text, so no number appears; counters that were not built
  // are skipped.
  for (int i = 0; i < 8; ++i)
    if (m_pCounter[i]) m_pCounter[i]->setString(counts[i] ? std::to_string(counts[i]) : "");
}

void CCSceneStore::showMessage(const char* picture, int tag, eng::CallNodeSel end) {
  eng::Sprite* msg = eng::Sprite::create(picture);
  msg->setPosition(visibleCentre());
  // This z order puts the message above the popups and overlays, which sit around 2000000.
  addChild(msg, 50000000, tag);
  msg->runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), eng::CallFuncN::create(this, end)}));
}

// --- the capsule opening ---

void CCSceneStore::runCapsuleUesed() {
  lock();
  placeLoadingIcon(true);
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* capsule = eng::Sprite::create("shop/capsule_open_eff/comp_1_1.png");
  capsule->setPosition(c.x + 178, c.y + 21.5f);
  addChild(capsule, 2001);
  eng::Animation* frames = eng::Animation::create();
  for (int i = 1; i <= 13; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "shop/capsule_open_eff/comp_1_%d.png", i);
    frames->addSpriteFrameWithFile(name);
  }
  frames->setDelayPerUnit(0.1f);
  capsule->runAction(eng::Sequence::create(
      {eng::Animate::create(frames), eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::sprCapsuleEffEndCallBack))}));
  // The opening lasts 13 * 0.1 = 1.3 seconds. The prize appears at 0.6, drawn behind the capsule
  // (z 2000 under 2001), waits 0.8 and so leaves at 1.4, just after the capsule is gone. It lands
  // at about 2.1.
  schedule(ENG_TIMER(CCSceneStore::getCapsuleItemTick), 0.6f);
}

void CCSceneStore::sprCapsuleEffEndCallBack(eng::Node* node) {
  if (node) node->removeFromParent(true);
}

void CCSceneStore::getCapsuleItemTick(float) {
  // schedule would repeat every 0.6 seconds, so the first tick cancels it; otherwise further
  // prizes would be created.
  unschedule(ENG_TIMER(CCSceneStore::getCapsuleItemTick));
  const eng::Vec2 c = visibleCentre();
  const PrizeFlight f = prizeFlight(m_nCapsulePrize);
  eng::Sprite* prize = eng::Sprite::create(f.picture);
  prize->setPosition(c.x + 178, c.y + 21.5f);
  addChild(prize, 2000);
  m_pPrize = prize;
  const eng::Vec2 target(c.x + f.x - prize->getContentSize().width / 2, c.y + f.y);
  if (f.gold)
    prize->runAction(eng::Sequence::create({eng::DelayTime::create(0.8f), eng::ScaleTo::create(0.7f, 0.5f)}));
  prize->runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.8f), eng::EaseOut::create(eng::MoveTo::create(0.7f, target), 2),
       eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::getCapsuleItemSendServerCallback))}));
}

// Runs when the picture lands and sends no request, as the prize is already booked. It reads the
// counts afresh, which brings the counters up from the older snapshot.
void CCSceneStore::getCapsuleItemSendServerCallback(eng::Node* sprite) {
  PlaySoundEffect("play/EFF_Play_Gold");
  if (sprite)
    sprite->runAction(eng::Sequence::create(
        {eng::FadeOut::create(1.0f),
         eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::getCapsuleItemSendServerImgRemoveCallback))}));
  colsePopup();
  int counts[8];
  countsNow(counts);
  refreshCounters(counts);
  // The same two cases that fly as gold, a capsule type or a type without an entry, touch the
  // money display.
  if (m_nCapsulePrize == store::kCapsuleType || store::itemEntry(m_nCapsulePrize) < 0) updateMoneyLabels();
}

void CCSceneStore::getCapsuleItemSendServerImgRemoveCallback(eng::Node* node) {
  // The pointer is dropped before the node is removed so that it never refers to a deleted sprite.
  if (node == m_pPrize) m_pPrize = nullptr;
  if (node) node->removeFromParent(true);
}

void CCSceneStore::ItemBuyAni(int type) {
  const float d = type == 1 ? 111 : type == 2 ? 155 : type == 3 ? 198 : 67;
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* eff = eng::Sprite::create("shop/capsule_open_eff/comp_1_1.png");
  eff->setPosition(c.x - 30 + d, c.y + 65);
  addChild(eff, 2001);
  eng::Animation* frames = eng::Animation::create();
  // Leaves out pictures 3 to 5; the ten that remain run at 1/13 second each, about 0.77 seconds in
  // all.
  for (int i : {1, 2, 6, 7, 8, 9, 10, 11, 12, 13}) {
    char name[48];
    std::snprintf(name, sizeof name, "shop/capsule_open_eff/comp_1_%d.png", i);
    frames->addSpriteFrameWithFile(name);
  }
  frames->setDelayPerUnit(1.0f / 13);
  eff->runAction(eng::Sequence::create(
      {eng::Animate::create(frames), eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::sprItemBuyEffEndCallBack))}));
}

void CCSceneStore::sprItemBuyEffEndCallBack(eng::Node* node) {
  if (node) node->removeFromParent(true);
}
