// The in-battle shop: the buy-now magazine offered once a play when the ammunition runs
// out, and the result menu with its item purchase and the top-up and shop buttons.
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/Records.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"

namespace {

constexpr int kBuyNowItem = 6;
constexpr int kBuyNowZ = 999999;
constexpr int kPopupZ = 2000000;

// Writes three bytes after Create: 2, the item, the origin. The origin is 0 for the in-play offer
// and 2 for the result menu, so buying item 3 there sends 2, 3, 2. The item is narrowed to one
// byte, so numbers above 255 would not survive. With no socket nothing is sent and the caller is
// not told.
void sendPurchase(int item, int origin) {
  CPacket p;
  p.Create(4);
  p.SPacket<uint8_t>(2);
  p.SPacket<uint8_t>(static_cast<uint8_t>(item));
  p.SPacket<uint8_t>(static_cast<uint8_t>(origin));
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
}

}  // namespace

// The visible origin is added in, so the result is in this layer's coordinates even when the
// visible area does not start at zero. An origin of 0,0 and a size of 480 by 320 give 240,160.
eng::Vec2 HelloWorld::shopCentre() const {
  return {m_visibleOrigin.x + m_visibleSize.width / 2, m_visibleOrigin.y + m_visibleSize.height / 2};
}

// Guards the building of the offer. The tap path tests the same six flags in two parts, four in
// BuyGameItemNowPopUpCallback and two in requestBuyGameItemNow, so a new blocking state has to be
// added there as well.
bool HelloWorld::buyNowRefused() const {
  return m_bWarpMode || m_bDoctorShown || m_bWaveBreak || m_bHalted || m_bPaused || m_bUberStarting;
}

// Puts four nodes on the layer, each with its own tag and member pointer. The icon's blink doubles
// as the offer's clock: when it ends, showGameBuyItemButtonEndCallback takes everything down.
void HelloWorld::showGameBuyItemButton() {
  // The play has its one offer only once the offer was really built.
  m_bBuyNowShown = false;
  if (buyNowRefused()) return;
  GameApp& app = *GameApp::shared();
  const ST_ITEM_INFO* record = app.GetItemInfo(kBuyNowItem);
  if (!record) return;
  // Gold equal to the price is enough: with a price of 100, a balance of 100 gets the offer and 99
  // does not.
  if (app.m_nUserData[UserData::kGold] < record->nPrice) return;
  m_bBuyNowShown = true;

  const eng::Vec2 c = shopCentre();
  const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
  auto* icon = eng::Sprite::create("playscene_ui/playing_buy_item/plus1_icon.png");
  icon->setPosition(c.x, c.y + 70);
  addChild(icon, kBuyNowZ, kTagBuyNowIcon);
  m_pBuyNowIcon = icon;
  auto* msg = eng::Sprite::create("playscene_ui/playing_buy_item/plus_msg.png");
  msg->setPosition(c.x, c.y + 25);
  addChild(msg, kBuyNowZ, kTagBuyNowMsg);
  m_pBuyNowMsg = msg;
  auto* magazine = eng::Sprite::create("playscene_ui/playing_buy_item/magazine.png");
  magazine->setPosition(ox + m_visibleSize.width - 78, oy + m_visibleSize.height - 50);
  addChild(magazine, kBuyNowZ, kTagBuyNowMagazine);
  m_pBuyNowMagazine = magazine;
  // Both button states use one picture, placed exactly where the icon is, so a tap on the blinking
  // icon lands on the button.
  auto* button = eng::MenuItemImage::create("playscene_ui/playing_buy_item/plus_button.png",
                                            "playscene_ui/playing_buy_item/plus_button.png", this,
                                            ENG_MENU(HelloWorld::BuyGameItemNowPopUpCallback));
  button->setPosition(c.x, c.y + 70);
  auto* menu = eng::Menu::create({button});
  menu->setPosition(0, 0);
  addChild(menu, kBuyNowZ, kTagBuyNowMenu);
  m_pBuyNowMenu = menu;

  // Even steps show plus1 and odd steps plus2. 32 steps of 0.2 s make 6.4 s, which is also how
  // long the offer stays open, so changing either number changes the time the player has.
  auto* blink = eng::Animation::create();
  for (int i = 0; i < 32; ++i)
    blink->addSpriteFrameWithFile(i % 2 ? "playscene_ui/playing_buy_item/plus2_icon.png"
                                        : "playscene_ui/playing_buy_item/plus1_icon.png");
  blink->setDelayPerUnit(0.2f);
  // The sequence runs on the icon itself, so the timeout is tied to the icon's life;
  // requestBuyGameItemNow removes that icon when the offer is taken.
  icon->runAction(eng::Sequence::create(
      {eng::Animate::create(blink),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::showGameBuyItemButtonEndCallback))}));
}

// The offer ran out untouched, so the magazine goes too. After a tap it has to stay, because the
// reply still needs it.
void HelloWorld::showGameBuyItemButtonEndCallback(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
  // Only the address is compared here. The node may already be freed by the removal above, so it
  // must not be dereferenced.
  if (sender == m_pBuyNowIcon) m_pBuyNowIcon = nullptr;
  removeChildByTag(kTagBuyNowMsg);
  removeChildByTag(kTagBuyNowMagazine);
  removeChildByTag(kTagBuyNowMenu);
  m_pBuyNowMsg = nullptr;
  m_pBuyNowMagazine = nullptr;
  m_pBuyNowMenu = nullptr;
}

void HelloWorld::BuyGameItemNowPopUpCallback(eng::Ref*) {
  if (m_bWarpMode || m_bDoctorShown || m_bWaveBreak || m_bHalted) return;
  requestBuyGameItemNow();
}

// Turns the open offer into a purchase. The menu goes first, so a second tap cannot send a second
// request. The magazine picture stays, since UsedingameitemonNewHttpRequestCompleted looks it up
// by tag and flies it to its place.
void HelloWorld::requestBuyGameItemNow() {
  if (m_bPaused || m_bUberStarting) return;
  removeChildByTag(kTagBuyNowMsg);
  removeChildByTag(kTagBuyNowIcon);
  removeChildByTag(kTagBuyNowMenu);
  m_pBuyNowMsg = nullptr;
  m_pBuyNowMenu = nullptr;
  const eng::Vec2 c = shopCentre();
  auto* anim = eng::Sprite::create("playscene_ui/playing_buy_item/Pre-comp_2_1.png");
  anim->setPosition(c.x, c.y + 70);
  // Reuses the tag and pointer of the blinking icon, which is why that one had to be removed
  // before: two children under one tag would make lookups by tag ambiguous.
  addChild(anim, kBuyNowZ, kTagBuyNowIcon);
  m_pBuyNowIcon = anim;
  // Ten frames of 0.125 s run for 1.25 s. The request below does not wait for them, so the reply
  // can arrive while this is still playing.
  auto* frames = eng::Animation::createWithFiles("playscene_ui/playing_buy_item/Pre-comp_2_%d.png", 1, 10, 0.125f);
  anim->runAction(eng::Sequence::create(
      {eng::Animate::create(frames),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::BuyGameItemNowPopUpFinshEndCallback))}));
  sendPurchase(kBuyNowItem, 0);
}

// Takes away only the purchase animation; the magazine belongs to the reply.
void HelloWorld::BuyGameItemNowPopUpFinshEndCallback(eng::Node* sender) {
  if (!sender) return;
  if (sender == m_pBuyNowIcon) m_pBuyNowIcon = nullptr;
  sender->removeFromParent(true);
}

// Handles the server's answer to the in-play purchase. The ammunition is refilled at the end of
// the flight, or at once when there is no magazine picture to fly.
void HelloWorld::UsedingameitemonNewHttpRequestCompleted() {
  // Only the end of the play loses the magazine: a guide, the warp or a freeze does not.
  if (m_bHalted || m_bBaseDead) {
    eng::log("HelloWorld: bought magazine after the end of the play is lost");
    return;
  }
  auto* magazine = dynamic_cast<eng::Sprite*>(getChildByTag(kTagBuyNowMagazine));
  if (!magazine) {
    // A null sender is fine here, because the callback ignores its argument.
    BuyGameItemNowPopUpFinshEndCallback2(nullptr);
    return;
  }
  // The magazine was built 78 from the right edge. On a width of 480 it goes from 402 back to 392,
  // waits, then eases to 437, so the refill comes about 0.6 s after the reply.
  const eng::Vec2 to(m_visibleOrigin.x + m_visibleSize.width - 43, m_visibleOrigin.y + m_visibleSize.height - 50);
  magazine->runAction(eng::Sequence::create(
      {eng::MoveBy::create(0.2f, eng::Vec2(-10, 0)), eng::DelayTime::create(0.2f),
       eng::EaseInOut::create(eng::MoveTo::create(0.2f, to), 3),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::BuyGameItemNowPopUpFinshEndCallback2))}));
}

void HelloWorld::BuyGameItemNowPopUpFinshEndCallback2(eng::Node*) {
  m_pBuyNowMagazine = nullptr;  // the refill removes the flown picture (tag 4527)
  refillAmmunition(Refill::Bought);
}

// Rebuilds the whole menu instead of changing it, so it is called again after each selection.
// m_nResultItem decides which item button looks pressed and which name is shown. The old menu is
// removed first because the new one takes the same tag.
void HelloWorld::showReseultShopMenu() {
  GameApp& app = *GameApp::shared();
  removeChildByTag(kTagResultMenu);
  if (auto* name = dynamic_cast<eng::Label*>(getChildByTag(kTagItemName)))
    if (const ST_ITEM_INFO* record = app.GetItemInfo(m_nResultItem)) name->setString(record->szName);

  const eng::Vec2 c = shopCentre();
  const bool stage = app.m_bStageMode;
  // Half the width is subtracted from a centred anchor, so dx is the distance from the screen
  // centre to the button's right edge. With a centre of 240, dx 113 and a width of 80, the
  // button's middle is at 313 and its right edge at 353. A negative width means the button's own.
  auto button = [&](const std::string& normal, const std::string& pushed, eng::MenuSel cb, float dx, float dy,
                    float width = -1) {
    auto* b = eng::MenuItemImage::create(normal, pushed, this, cb);
    const float w = width >= 0 ? width : b->getContentSize().width;
    b->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    b->setPosition(c.x - w / 2 + dx, c.y + dy);
    return b;
  };
  // The chosen item uses its pushed picture as the normal one, which is how the selection is
  // shown. In stage mode the buttons are still created but hidden and disabled, so the menu's list
  // stays the same in both modes.
  auto itemButton = [&](int n, eng::MenuSel cb, float dx) {
    char normal[32], pushed[32];
    snprintf(normal, sizeof normal, "shop/item_%d_normal.png", n);
    snprintf(pushed, sizeof pushed, "shop/item_%d_push.png", n);
    auto* b = button(m_nResultItem == n ? pushed : normal, pushed, cb, dx, 32.5f);
    if (stage) {
      b->setEnabled(false);
      b->setVisible(false);
    }
    return b;
  };
  auto* gold = button("shop/buy_gold_button_normal.png", "shop/buy_gold_button_push.png",
                      ENG_MENU(HelloWorld::chargeGoldCallback), 113, 114);
  auto* medal = button("shop/buy_medal_button_normal.png", "shop/buy_medal_button_push.png",
                       ENG_MENU(HelloWorld::chargeMedalCallback), 204, 114);
  auto* item1 = itemButton(1, ENG_MENU(HelloWorld::UIButtonSelectedItem1Callback), 84);
  auto* item2 = itemButton(2, ENG_MENU(HelloWorld::UIButtonSelectedItem2Callback), 137);
  auto* item3 = itemButton(3, ENG_MENU(HelloWorld::UIButtonSelectedItem3Callback), 190);
  auto* buy = button("shop/buy_button_normal.png", "shop/buy_button_push.png",
                     ENG_MENU(HelloWorld::UIButtonBuyItemCallback), 198, -20);
  if (stage) {
    buy->setEnabled(false);
    buy->setVisible(false);
  }
  auto* shop = button("ranking_scene_ui/shop_normal.png", "ranking_scene_ui/shop_push.png",
                      ENG_MENU(HelloWorld::storeMenuCallback), 216, -54);
  auto* ranking = button("playscene_ui/new_result/ranking_menu_button_normal.png",
                         "playscene_ui/new_result/ranking_menu_button_push.png",
                         ENG_MENU(HelloWorld::rankingMenuCallback), 124, -54);
  // Placed by the ranking button's width instead of its own. Outside stage mode it does the same
  // as the shop button.
  auto* ready = button("ranking_scene_ui/ready_button_normal.png", "ranking_scene_ui/ready_button_push.png",
                       stage ? ENG_MENU(HelloWorld::replaceStageMenuCallback) : ENG_MENU(HelloWorld::storeMenuCallback),
                       158.2f, -106.5f, ranking->getContentSize().width);
  auto* menu = eng::Menu::create({gold, medal, item1, item2, item3, buy, ready, shop, ranking});
  menu->setPosition(0, 0);
  addChild(menu, 20, kTagResultMenu);

  // getMagazineSupport adds one to this count at each start. A stored 0 becomes 1, the hints
  // appear and it is set to 2 here; the rebuild after a selection then shows none, and the next
  // play makes it 3.
  if (stage || app.m_nUserData[UserData::kPlaysStarted] != 1) return;
  app.m_nUserData[UserData::kPlaysStarted] = 2;
  // The same offsets as the three item buttons above; moving a button means changing both places.
  const float dxs[] = {84, 137, 190};
  for (int i = 0; i < 3; ++i) {
    auto* hint = eng::Sprite::create("tutorial/_tu_result_item.png");
    hint->setPosition(c.x - hint->getContentSize().width / 2 + dxs[i], c.y + 32.5f);
    addChild(hint, 20, kTagItemHint1 + i);
    hint->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::FadeIn::create(0.3f), eng::DelayTime::create(0.2f), eng::FadeOut::create(0.3f)})));
  }
}

// The hints are children of the layer, not of the result menu, so rebuilding the menu does not
// remove them. This also runs when none are up.
void HelloWorld::removeResultHints() {
  for (int tag = kTagItemHint1; tag < kTagItemHint1 + 3; ++tag) removeChildByTag(tag);
}

void HelloWorld::selectedItemMenu(int item) {
  removeChildByTag(kTagResultMenu);
  // Has to be set before the rebuild, which reads it for the pressed picture and the name.
  m_nResultItem = item;
  showReseultShopMenu();
}

void HelloWorld::selectItemButton(int item) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  removeResultHints();
  selectedItemMenu(item);
}
void HelloWorld::UIButtonSelectedItem1Callback(eng::Ref*) { selectItemButton(1); }
void HelloWorld::UIButtonSelectedItem2Callback(eng::Ref*) { selectItemButton(2); }
void HelloWorld::UIButtonSelectedItem3Callback(eng::Ref*) { selectItemButton(3); }

void HelloWorld::UIButtonBuyItemCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  removeResultHints();
  buy_item(m_nResultItem);
}

// Locks the result menu, then either asks about a top-up or sends the request. m_bBuyingItem marks
// the purchase as open: the failure and refusal paths act on it, and removePurchaseOverlay clears
// it.
void HelloWorld::buy_item(int itemType) {
  GameApp& app = *GameApp::shared();
  // Look the item up before anything is locked: a missing record must not leave the menu dead.
  const ST_ITEM_INFO* record = app.GetItemInfo(itemType);
  if (!record) {
    eng::log("HelloWorld::buy_item: item %d has no record", itemType);
    return;
  }
  m_bBuyingItem = true;
  setResultMenuEnabled(false);
  // Too little gold sends nothing to the server; the player gets a question that leads to the gold
  // top-up.
  if (app.m_nUserData[UserData::kGold] < record->nPrice) {
    const char* text = app.GetTextData(12);
    showPurchasePopup(this, text ? text : "", this, ENG_MENU(HelloWorld::CancelGoldBuyPopUpCallback),
                      ENG_MENU(HelloWorld::chargeGoldCallback), popup_ids::kPurchase, true);
    return;
  }
  // Carries the purchase question's overlay tag, so removePurchaseOverlay clears this waiting
  // overlay as well as the question's.
  auto* overlay = eng::Sprite::create(kPopupOverlay);
  overlay->setPosition(240, 160);
  addChild(overlay, kPopupZ, popup_ids::kPurchase.overlayTag);
  m_pLoadingIcon = showLoadingIcon(this, kPopupZ, kLoadingIconTag);
  sendPurchase(itemType, 2);
  // Not sent on a link that is down: the wait then ends at the next poll.
  CRequestTracker::shared().expect(4, kItemPurchase, kTagBattleLayer);
}

// Does nothing unless a purchase is open, so a late failure does not disturb the menu. The error
// popup is shown last, after all the clearing, so that none of those calls can take it away.
void HelloWorld::purchaseFailed() {
  if (!m_bBuyingItem) return;
  colsePopup();
  removePurchaseOverlay();  // the purchase question's own overlay and menu are not among the popups colsePopup clears
  refreshResultGold();
  showServerErrorPopup();
}

// Success needs both a result of 1 and a record. The gold is not reduced here, only shown again,
// while the stock is counted up locally and saved. The menu stays locked until the success message
// has gone.
void HelloWorld::BuyItemOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO* record) {
  if (result != 1 || !record) {
    // A refusal closes the purchase and leaves the menu usable; the gold is already the server's.
    eng::log("HelloWorld: item purchase refused (result %d)", result);
    if (m_bBuyingItem) {
      removePurchaseOverlay();
      refreshResultGold();
    }
    return;
  }
  GameApp& app = *GameApp::shared();
  refreshResultGold();
  auto* msg = eng::Sprite::create("shop/msg/msg_buy.png");
  msg->setPosition(shopCentre());
  addChild(msg, 500000000, kTagBuyMessage);
  msg->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.5f), eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::callbackSprItemMsg))}));
  const int type = record->nType;
  // A negative entry means the type has no stock counter, and the count is then left alone.
  const int entry = UserData::stockEntry(type);
  if (entry >= 0) app.m_nUserData[entry] += 1;
  // Only types 1 to 3 have a count label, under consecutive tags: type 2 uses kTagItemCount1 + 1.
  if (type >= 1 && type <= 3)
    if (auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagItemCount1 + type - 1))) {
      label->setString(std::to_string(static_cast<int>(app.m_nUserData[entry])));
      label->setVisible(true);
    }
  app.GameSaveData();
}

void HelloWorld::refreshResultGold() {
  if (auto* label = dynamic_cast<eng::Label*>(getChildByTag(kTagGoldBalance)))
    label->setString(change3PointComa(GameApp::shared()->m_nUserData[UserData::kGold]));
}

// Loading icon, question menu and overlay go; the result menu comes back.
void HelloWorld::removePurchaseOverlay() {
  while (getChildByTag(kLoadingIconTag)) removeChildByTag(kLoadingIconTag);
  // The icon was removed just above, so the pointer must not outlive it.
  m_pLoadingIcon = nullptr;
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(popup_ids::kPurchase.menuTag))) menu->setEnabled(true);
  removeChildByTag(popup_ids::kPurchase.overlayTag);
  // The flag and the disabled menu are the two halves of buy_item's lock and are released
  // together.
  m_bBuyingItem = false;
  setResultMenuEnabled(true);
}

// Releasing the lock here, 1.5 s after the reply, keeps a second purchase from starting under the
// message.
void HelloWorld::callbackSprItemMsg(eng::Node* sender) {
  removePurchaseOverlay();
  if (sender) sender->removeFromParent(true);
}

void HelloWorld::CancelGoldBuyPopUpCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  colsePopup();
}

void HelloWorld::openTopUp(int tab) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  GameApp& app = *GameApp::shared();
  PlaySoundBack("BGM_Ready_00", true);
  // The next start of play reads this flag: left set, it would switch off the tutorial and mark
  // the guides as seen.
  app.m_bWeaponTest = false;
  road::goTo(road::TopUpEntry{tab, road::TopUpReturn::Shop});
}
// These differ only in the tab number. The question about missing gold uses chargeGoldCallback, so
// it opens tab 1.
void HelloWorld::OkGoldBuyPopUpCallback(eng::Ref*) { openTopUp(0); }
void HelloWorld::chargeGoldCallback(eng::Ref*) { openTopUp(1); }
void HelloWorld::chargeMedalCallback(eng::Ref*) { openTopUp(2); }

void HelloWorld::storeMenuCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  StopSoundBack();
  GameApp& app = *GameApp::shared();
  app.m_bWeaponTest = false;
  PlaySoundBack("BGM_Ready_00", true);
  road::goTo(road::SceneId::Shop);
}

// Not reached from any button: the capsule animation over the chosen item.
void HelloWorld::ItemBuyAni() {
  auto* eff = eng::Sprite::create("shop/capsule_open_eff/comp_1_1.png");
  eff->setPosition(shopCentre());
  addChild(eff, 21);
  eff->runAction(eng::Sequence::create(
      {eng::Animate::create(eng::Animation::createWithFiles("shop/capsule_open_eff/comp_1_%d.png", 1, 10, 0.1f)),
       eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::sprItemBuyEffEndCallBack))}));
}
// The effect sprite has no tag, so the sender passed by the action is the only handle for removing
// it.
void HelloWorld::sprItemBuyEffEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
}
void HelloWorld::BuyEndCallbackGetItemListonNewHttpRequestCompleted(eng::Node*, void*) {
  while (getChildByTag(kLoadingIconTag)) removeChildByTag(kLoadingIconTag);
  removeChildByTag(2000);
  colsePopup();
}
