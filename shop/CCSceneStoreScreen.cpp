// The shop's main screen: frame, counters, item and HP panels, and the one menu.
#include <cstdio>
#include <string>

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreText.h"

namespace {

using store::weaponState;

// Builds the shop's main screen and keeps it in step with the player's state in GameApp.
// runRealScene runs the setup: it adds the frame and labels, has the menu built, fills the labels,
// and may open the weapon popup straight away. setMenuItemAndScreen can be called again after a
// purchase or level-up, as it discards the old menu and derives a new one from current levels,
// tiers and counts. The refresh methods find labels by tag or test member pointers, so they
// tolerate parts that do not exist yet. m_bPopupOpen decides whether a rebuilt menu accepts taps.
constexpr eng::Color3B kGoldColour{245, 201, 22};
constexpr eng::Color3B kMedalColour{0, 191, 255};
constexpr eng::Color3B kPaleColour{247, 237, 212};
constexpr const char* kDigits = "shop/shop_number.png";

// The label is returned without a position or parent; the caller has to set the one and add it to
// the scene.
eng::Label* makeLabel(const std::string& text, float size, eng::Vec2 anchor, eng::Color3B colour) {
  eng::Label* l = eng::Label::create(text, "Arial", size);
  l->setAnchorPoint(anchor);
  l->setColor(colour);
  return l;
}

// Places by the left edge: x is where the button's left half ends.
void placeLeft(eng::MenuItem* item, float x, float y) { item->setPosition(x - item->getContentSize().width / 2, y); }

// The slot frame of the equipped weapon; tiers outside 0-2 show tier 0.
std::string framePicture(int id) {
  // A negative id is what equippedWeapon returns for an empty slot, so it is handled before the
  // state lookup.
  if (id < 0) return "shop/weapon_null_frame.png";
  int tier = weaponState(WeaponState::kTier, id);
  if (tier < 0 || tier > 2) tier = 0;
  char name[64];
  // The longest result is 34 characters for a ten-digit id, well within the buffer. Weapon 3 at
  // tier 5 gives shop/weapon_3_0_frame.png.
  std::snprintf(name, sizeof name, "shop/weapon_%d_%d_frame.png", id, tier);
  return name;
}

// Tests for equality, not for at least: levels 3, 3, 4 do not match 3. addWeaponButtons relies on
// this to recognise the exact points where a tier upgrade is due.
bool levelsAll(int id, int level) {
  return weaponState(WeaponState::kPower, id) == level && weaponState(WeaponState::kReload, id) == level &&
         weaponState(WeaponState::kMagazine, id) == level;
}

}  // namespace

// The centre anchor is what the placement code counts on when it subtracts half the content width
// from x.
eng::MenuItemImage* CCSceneStore::button(const std::string& normal, const std::string& pressed, eng::Ref* target,
                                         eng::MenuSel sel) {
  auto* item = eng::MenuItemImage::create(normal, pressed, target, sel);
  item->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  return item;
}

// Returns the first equipped id in the slot's own order, or -1 for a bad slot or an empty one.
// Negative entries in the order table are skipped and never looked up.
int CCSceneStore::equippedWeapon(int slot) {
  if (slot < 0 || slot > 2) return -1;
  for (int id : store::kSlotOrder[slot])
    if (id >= 0 && weaponState(WeaponState::kEquipped, id) == 1) return id;
  return -1;
}

// Resets the selection and rebuilds it from the equipped state. A tab without an equipped weapon
// keeps 0, unlike equippedWeapon, which answers -1. If two weapons of one tab were marked
// equipped, this picks the highest id, while equippedWeapon picks the first in slot order.
void CCSceneStore::selectEquippedWeapons() {
  for (bool& e : m_bEquipped) e = false;
  for (int& s : m_nSelWeapon) s = 0;
  // In id order, so a later id wins.
  for (int id = 0; id < GameApp::kWeapons; ++id) {
    const store::WeaponEntry* w = store::weaponEntry(id);
    if (w && weaponState(WeaponState::kEquipped, id) == 1) m_nSelWeapon[w->tab] = id;
  }
}

// Order matters here: labels must be added before the calls that fill them, and the weapon popup
// comes last so that it opens over a finished screen. Without a GameApp the screen is still built,
// with zero or empty values.
void CCSceneStore::runRealScene() {
  eng::log("CCSceneStore::runRealScene()");
  GameApp* app = GameApp::shared();
  const eng::Vec2 c = visibleCentre();

  eng::Sprite* frame = eng::Sprite::create("shop/shop_frame.png", eng::Rect(0, 0, m_winSize.width, m_winSize.height));
  frame->setPosition(c);
  addChild(frame, 2, kTagFrame);

  // The bar creates its icons itself; the loop then moves them to the shop's row, 24 apart from
  // c.x - 152 to c.x - 56.
  m_bulletBar.build(this, BulletBar::kShopLabelX);
  for (int i = 0; i < 5; ++i) {
    if (eng::Node* icon = getChildByTag(BulletBar::kFirstIconTag + i)) icon->setPosition(c.x - 152 + 24 * i, c.y + 114);
  }
  if (app) {
    // Copies the slots first and shows an icon only where the copy is 1, so the picture agrees
    // with m_lTicketSlotCopy.
    for (int i = 0; i < 5; ++i) m_lTicketSlotCopy[i] = static_cast<int>(app->m_lTicketSlot[i]);
    for (int i = 0; i < 5; ++i)
      if (eng::Node* icon = getChildByTag(BulletBar::kFirstIconTag + i)) icon->setVisible(m_lTicketSlotCopy[i] == 1);
  }

  // Gold and medal labels start empty and get their text from updateMoneyLabels near the end.
  m_pGold = makeLabel("", 10, eng::Vec2(0, 0.5f), kGoldColour);
  m_pGold->setPosition(c.x + 45, c.y + 113);
  addChild(m_pGold, 2, kTagGold);
  m_pMedals = makeLabel("", 10, eng::Vec2(0, 0.5f), kMedalColour);
  m_pMedals->setPosition(c.x + 135, c.y + 113);
  addChild(m_pMedals, 2, kTagMedals);

  // The menu and the way out come first: they do not rest on table data.
  m_bReady = true;
  // The HP price label is created further down, so this first call cannot set its visibility;
  // refreshHpPanel does so once the label exists.
  setMenuItemAndScreen();

  // Without a record the two item labels are not created. selectItem therefore tests both pointers
  // before writing to them.
  if (app && app->GetItemInfo(m_nSelectedItem)) {
    m_pItemPrice = makeLabel("", 12, eng::Vec2(1, 0.5f), kGoldColour);
    m_pItemPrice->setPosition(c.x + 115, c.y - 25);
    addChild(m_pItemPrice, 2, kTagItemPrice);
    // The text gets a fixed box of 165 by 60, aligned to the top left, so descriptions of
    // different lengths start at the same place.
    m_pItemDesc = eng::Label::create("", "Arial", 8, eng::Size(165, 60), eng::TextAlign::Left, eng::VertAlign::Top);
    m_pItemDesc->setColor(kPaleColour);
    m_pItemDesc->setPosition(c.x + 115, c.y - 72);
    addChild(m_pItemDesc, 2, kTagItemDesc);
    selectItem(m_nSelectedItem);
  } else {
    eng::log("CCSceneStore: item %d has no record; the item panel stays empty", m_nSelectedItem);
  }

  m_pHpLevel = makeLabel("", 10, eng::Vec2(0, 0.5f), kPaleColour);
  m_pHpLevel->setPosition(c.x - 137, c.y - 101);
  addChild(m_pHpLevel, 3, kTagHpLevel);
  m_pHpPoints = makeLabel("", 10, eng::Vec2(0, 0.5f), eng::Color3B{102, 246, 255});
  m_pHpPoints->setPosition(c.x - 155, c.y - 114);
  addChild(m_pHpPoints, 3, kTagHpPoints);
  m_pHpPrice = makeLabel("", 10, eng::Vec2(0, 0.5f), kPaleColour);
  m_pHpPrice->setPosition(c.x - 37, c.y - 98);
  addChild(m_pHpPrice, 3, kTagHpPrice);
  refreshHpPanel();

  // The types are not consecutive, so m_pCounter is ordered by this table and not by type: index 4
  // holds type 4, but index 5 holds type 7. Use counterTag to reach a counter by its type.
  const struct {
    int type;
    float x, y;
  } counters[8] = {{0, 31, 74}, {1, 75, 74}, {2, 119, 74}, {3, 162, 74},
                   {4, 162, 30}, {7, 31, 30}, {8, 75, 30}, {9, 119, 30}};
  for (int i = 0; i < 8; ++i) {
    const int entry = store::itemEntry(counters[i].type);
    const int count = app ? static_cast<int>(app->m_nUserData[entry]) : 0;
    // A count of zero leaves the counter empty, whereas the ticket counter below does print 0.
    m_pCounter[i] = eng::LabelAtlas::create(count ? std::to_string(count) : "", kDigits, 10, 14, '.');
    m_pCounter[i]->setAnchorPoint(eng::Vec2(0, 0.5f));
    m_pCounter[i]->setPosition(c.x + counters[i].x, c.y + counters[i].y);
    addChild(m_pCounter[i], 3, store::counterTag(counters[i].type));
  }
  m_pTicketCount = eng::LabelAtlas::create(std::to_string(app ? static_cast<int>(app->m_nTicket) : 0), kDigits, 10,
                                           14, '.');
  m_pTicketCount->setAnchorPoint(eng::Vec2(0, 0.5f));
  m_pTicketCount->setPosition(c.x + 58, c.y - 94);
  addChild(m_pTicketCount, 3, kTagTicketCount);

  updateMoneyLabels();
  m_nWeaponTab = 0;
  if (app) {
    // Stores what exceeds the five slots: 7 tickets give 2 extra, while 5 or fewer give 0.
    app->m_nTicketExtra = app->m_nTicket > 5 ? app->m_nTicket - 5 : 0;
    m_bulletBar.refresh(this);
  }
  removeLoadingIcon();

  // A weapon tab asked for by the battle opens the weapon popup on that tab.
  m_bWeaponPopupOpen = false;
  // Requests 10, 11 and 12 stand for tabs 0, 1 and 2; other values open nothing.
  const int request = app ? static_cast<int>(app->m_nWeaponTabRequest) : 0;
  if (request >= 10 && request <= 12) {
    m_nWeaponTab = request - 10;
    const store::WeaponEntry* tested = store::weaponEntry(app->m_nTestWeapon);
    // The tested weapon is preselected only if it belongs to the requested tab, so m_nSelWeapon
    // does not get an id from another tab.
    if (tested && tested->tab == m_nWeaponTab) m_nSelWeapon[m_nWeaponTab] = tested->id;
    changeWeaponPopup(m_nWeaponTab);
    m_bWeaponPopupOpen = true;
  }
  if (app) {
    // Both fields are reset after use, so the same request does not open the popup again on the
    // next visit. This must stay below the block that reads them.
    app->m_nTestWeapon = 99;
    app->m_nWeaponTabRequest = 0;
  }
  // Skipped when the weapon popup has just been opened.
  if (!m_bWeaponPopupOpen) checkDoctor();
}

// Searches by tag, so one call serves the main screen and an open popup, whose labels use 1341 and
// 1342. Tags that are absent or belong to another node type are passed over.
void CCSceneStore::updateMoneyLabels() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  const std::string gold = changeReal3PointComa(app->m_nUserData[UserData::kGold]);
  const std::string medals = changeReal3PointComa(app->m_nUserData[UserData::kMedals]);
  for (int tag : {kTagGold, 1341})
    if (auto* l = dynamic_cast<eng::Label*>(getChildByTag(tag))) l->setString(gold);
  for (int tag : {kTagMedals, 1342})
    if (auto* l = dynamic_cast<eng::Label*>(getChildByTag(tag))) l->setString(medals);
}

// The labels are tested one by one, so the method may run before they exist. At kHpCap the price
// is hidden because there is no further level to buy.
void CCSceneStore::refreshHpPanel() {
  GameApp* app = GameApp::shared();
  const int level = app ? static_cast<int>(app->m_nHpLevel) : 0;
  if (m_pHpLevel) m_pHpLevel->setString(std::to_string(level));
  if (m_pHpPoints) m_pHpPoints->setString(std::to_string(hpPoints(level)));
  if (m_pHpPrice) {
    m_pHpPrice->setString(changeReal3PointComa(hpPrice(level)));
    m_pHpPrice->setVisible(level < kHpCap);
  }
}

// An unknown type leaves the previous selection and texts untouched. The buttons are not redrawn
// here: the highlight follows m_nSelectedItem at the next setMenuItemAndScreen.
void CCSceneStore::selectItem(int type) {
  GameApp* app = GameApp::shared();
  const ST_ITEM_INFO* record = app ? app->GetItemInfo(type) : nullptr;
  if (!record) {
    eng::log("CCSceneStore: item %d has no record", type);
    return;
  }
  m_nSelectedItem = type;
  if (m_pItemPrice) m_pItemPrice->setString(changeReal3PointComa(record->nPrice));
  if (m_pItemDesc) {
    // Types 3 and 9 have formats of their own, 16 and 17; the others use 15. The record's
    // description is inserted into that format.
    const char* format = app->GetTextData(type == 3 ? 16 : type == 9 ? 17 : 15);
    m_pItemDesc->setString(store::formatWithText(format, record->szDesc));
  }
}

// One cycle lasts 0.8 seconds, 0.3 in, 0.2 held and 0.3 out, and repeats until the node's actions
// are stopped.
void CCSceneStore::addBlink(eng::Node* node) {
  node->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::FadeIn::create(0.3f), eng::DelayTime::create(0.2f), eng::FadeOut::create(0.3f)})));
}

void CCSceneStore::addHint(const char* picture, float x, float y, int tag, bool byLeft) {
  while (getChildByTag(tag)) removeChildByTag(tag, true);
  // Earlier hints with this tag have been removed by now, so repeated calls leave a single arrow.
  // With byLeft set, x marks the arrow's right edge.
  eng::Sprite* arrow = eng::Sprite::create(picture);
  arrow->setPosition(byLeft ? x - arrow->getContentSize().width / 2 : x, y);
  addChild(arrow, 20, tag);
  addBlink(arrow);
}

// Collects the buttons in one list, creates the menu from it, then swaps it for the old one.
// Button choice depends on current state, so call this after changing equipment, levels, tiers,
// the selected item or capsules.
void CCSceneStore::setMenuItemAndScreen() {
  GameApp* app = GameApp::shared();
  const bool stage = app && app->m_bStageMode;
  const eng::Vec2 c = visibleCentre();
  std::vector<eng::MenuItem*> items;
  // With byLeft set, the centre goes half a width left of x, so x is the button's right edge: at x
  // = 100 a button 40 wide is centred at 80. The item is returned so that a caller can disable it.
  auto add = [&](eng::MenuItem* item, float x, float y, bool byLeft) {
    if (byLeft)
      placeLeft(item, x, y);
    else
      item->setPosition(x, y);
    items.push_back(item);
    return item;
  };
  add(button("shop/back_button_normal.png", "shop/back_button_push.png", this,
             ENG_MENU(CCSceneStore::UIButtonBackaCllback)),
      c.x - 173, c.y + 114, true);
  add(button("ranking_scene_ui/gold_plus_button_normal.png", "ranking_scene_ui/gold_plus_button_push.png", this,
             ENG_MENU(CCSceneStore::chargeBulletCallback)),
      c.x + 15, c.y + 114, true);
  add(button("shop/buy_gold_button_normal.png", "shop/buy_gold_button_push.png", this,
             ENG_MENU(CCSceneStore::chargeGoldCallback)),
      c.x + 113, c.y + 114, true);
  add(button("shop/buy_medal_button_normal.png", "shop/buy_medal_button_push.png", this,
             ENG_MENU(CCSceneStore::chargeMedalCallback)),
      c.x + 204, c.y + 114, true);
  // Stage mode changes only the pictures; both variants call the same start callback.
  add(stage ? button("shop/stage_start_normal.png", "shop/stage_start_push.png", this,
                     ENG_MENU(CCSceneStore::UIButtonStartCallback))
            : button("shop/game_start_button_normal.png", "shop/game_start_button_push.png", this,
                     ENG_MENU(CCSceneStore::UIButtonStartCallback)),
      c.x + 111.5f, c.y - 105, false);

  const float frameY[3] = {57.5f, 1, -55.4f};
  for (int slot = 0; slot < 3; ++slot) {
    // The weapon frames are menu items used as pictures. They are disabled at once so that they
    // take no taps.
    const std::string pic = framePicture(equippedWeapon(slot));
    add(button(pic, pic, this, ENG_MENU(CCSceneStore::UIButtonNullCallback)), c.x + 4, c.y + frameY[slot], true)
        ->setEnabled(false);
  }
  add(button("shop/btg_frame.png", "shop/btg_frame.png", this, ENG_MENU(CCSceneStore::UIButtonNullCallback)), c.x + 4,
      c.y - 104, true)
      ->setEnabled(false);
  const eng::MenuSel change[3] = {ENG_MENU(CCSceneStore::UIButtonChangeMainWeaponPopupCallback),
                                  ENG_MENU(CCSceneStore::UIButtonChangeSecWeaponPopupCallback),
                                  ENG_MENU(CCSceneStore::UIButtonChangeSpWeaponPopupCallback)};
  const float changeY[3] = {47, -10, -67};
  for (int slot = 0; slot < 3; ++slot)
    add(button("shop/change_button_normal.png", "shop/change_button_push.png", this, change[slot]), c.x - 168,
        c.y + changeY[slot], false);

  // Adds to the same list, so it has to come before the menu is created.
  addWeaponButtons(items);

  // At the cap the button shows the max picture and gets a different callback. The price label
  // follows the same rule and is tested because the first call comes before it exists.
  const int hp = app ? static_cast<int>(app->m_nHpLevel) : 0;
  if (hp < kHpCap)
    add(button("shop/levelup_btg_button_normal.png", "shop/levelup_btg_button_push.png", this,
               ENG_MENU(CCSceneStore::UIButtonLevelUserHPCallback)),
        c.x - 7, c.y - 104, true);
  else
    add(button("shop/levelup_btg_button_max.png", "shop/levelup_btg_button_max.png", this,
               ENG_MENU(CCSceneStore::UIButtonNullLevelUserHPCallback)),
        c.x - 7, c.y - 104, true);
  if (m_pHpPrice) m_pHpPrice->setVisible(hp < kHpCap);

  const struct {
    int type;
    float x, y;
    eng::MenuSel sel;
  } itemButtons[7] = {{0, 67, 65, ENG_MENU(CCSceneStore::UIButtonSelectedItem0Callback)},
                      {1, 111, 65, ENG_MENU(CCSceneStore::UIButtonSelectedItem1Callback)},
                      {2, 155, 65, ENG_MENU(CCSceneStore::UIButtonSelectedItem2Callback)},
                      {3, 198, 65, ENG_MENU(CCSceneStore::UIButtonSelectedItem3Callback)},
                      {7, 67, 21.5f, ENG_MENU(CCSceneStore::UIButtonSelectedItem7Callback)},
                      {8, 111, 21.5f, ENG_MENU(CCSceneStore::UIButtonSelectedItem8Callback)},
                      {9, 155, 21.5f, ENG_MENU(CCSceneStore::UIButtonSelectedItem9Callback)}};
  for (const auto& b : itemButtons) {
    char normal[48], pushed[48];
    std::snprintf(normal, sizeof normal, "shop/item_%d_normal.png", b.type);
    std::snprintf(pushed, sizeof pushed, "shop/item_%d_push.png", b.type);
    // Items 7 and 8 are not offered in stage mode. This is tested before the selection, so a
    // selected item 7 shows its disabled picture there and not the highlighted one.
    const bool off = stage && (b.type == 7 || b.type == 8);
    if (off) {
      std::snprintf(normal, sizeof normal, "shop/item_%d_disable.png", b.type);
      add(button(normal, normal, this, b.sel), c.x + b.x, c.y + b.y, true)->setEnabled(false);
    } else {
      // The selected item uses its pushed picture as the normal one, which keeps it looking
      // pressed.
      add(button(b.type == m_nSelectedItem ? pushed : normal, pushed, this, b.sel), c.x + b.x, c.y + b.y, true);
    }
  }
  // One spot serves two purposes: use a capsule if the player has one, otherwise buy one.
  const bool capsules = app && app->m_nUserData[UserData::kCapsules] > 0;
  if (capsules)
    add(button("shop/capsule_use_button_normal.png", "shop/capsule_use_button_push.png", this,
               ENG_MENU(CCSceneStore::UIButtonUsedCapsuleCallback)),
        c.x + 198, c.y + 21.5f, true);
  else
    add(button("shop/capsule_buy_button_normal.png", "shop/capsule_buy_button_push.png", this,
               ENG_MENU(CCSceneStore::UIButtonBuyCapsuleCallback)),
        c.x + 198, c.y + 21.5f, true);
  add(button("shop/buy_button_normal_new.png", "shop/buy_button_push_new.png", this,
             ENG_MENU(CCSceneStore::UIButtonBuyItemCallback)),
      c.x + 195, c.y - 23, true);

  // The old menu is removed only after the new items are complete, and m_pMenu is reassigned
  // straight away so that it does not keep pointing at the removed menu.
  if (m_pMenu) m_pMenu->removeFromParent(true);
  while (getChildByTag(kTagMenu)) removeChildByTag(kTagMenu, true);
  m_pMenu = eng::Menu::createWithArray(items);
  m_pMenu->setPosition(0, 0);
  addChild(m_pMenu, 2, kTagMenu);
  // A new menu would otherwise take taps beneath an open popup, for instance when a buy or
  // level-up rebuilds the screen.
  if (m_bPopupOpen) m_pMenu->setEnabled(false);

  while (getChildByTag(kTagStartFrame)) removeChildByTag(kTagStartFrame, true);
  eng::Sprite* startFrame = eng::Sprite::create("shop/game_start_button_frame.png");
  startFrame->setPosition(c.x + 111, c.y - 105);
  addChild(startFrame, 3, kTagStartFrame);
  startFrame->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::FadeIn::create(0.5f), eng::DelayTime::create(0.3f), eng::FadeOut::create(0.5f)})));

  while (getChildByTag(kTagNewBadge)) removeChildByTag(kTagNewBadge, true);
  // The badge appears when weapon 8 is owned but neither it nor weapon 6 is equipped, so equipping
  // one of them clears it on the next rebuild.
  if (weaponState(WeaponState::kEquipped, 6) != 1 && weaponState(WeaponState::kEquipped, 8) != 1 &&
      weaponState(WeaponState::kOwned, 8) == 1) {
    eng::Sprite* badge = eng::Sprite::create("shop/new_item.png");
    badge->setPosition(c.x - 57 - badge->getContentSize().width / 2, c.y - 56);
    addChild(badge, 3, kTagNewBadge);
    // The two moves cancel out, one unit right and one left, so the badge does not drift however
    // long it runs.
    badge->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.3f, eng::Vec2(1, 0)), eng::MoveBy::create(0.3f, eng::Vec2(-1, 0))})));
  }
}

// Picks one button per slot: equip for an empty third slot, max when the levels are at the slot's
// cap, upgrade when a tier is due, and level up otherwise. The max button keeps the level-up
// callback, so the popup can still be opened.
void CCSceneStore::addWeaponButtons(std::vector<eng::MenuItem*>& items) {
  const eng::Vec2 c = visibleCentre();
  const char* levelUp[2] = {"shop/levelup_weapon_button_normal.png", "shop/levelup_weapon_button_push.png"};
  const char* upgrade[2] = {"shop/upgrade_button_normal.png", "shop/upgrade_button_push.png"};
  const char* max = "shop/upgrade_button_max.png";
  const eng::MenuSel levelSel[3] = {ENG_MENU(CCSceneStore::UIButtonLevelUpWeaponType0Callback),
                                    ENG_MENU(CCSceneStore::UIButtonLevelUpWeaponType1Callback),
                                    ENG_MENU(CCSceneStore::UIButtonLevelUpWeaponType2Callback)};
  const eng::MenuSel tierSel[2] = {ENG_MENU(CCSceneStore::UIButtonUpgradeWeaponType0Callback),
                                   ENG_MENU(CCSceneStore::UIButtonUpgradeWeaponType1Callback)};
  const float y[3] = {57.5f, 1, -56};
  const int arrowTag[2] = {kTagArrowMain, kTagArrowSecond};
  for (int slot = 0; slot < 3; ++slot) {
    const int id = equippedWeapon(slot);
    const int tier = weaponState(WeaponState::kTier, id);
    eng::MenuItemImage* b = nullptr;
    bool arrow = false;
    if (slot == 2 && id < 0) {
      b = button("shop/equip_button_normal.png", "shop/equip_button_push.png", this,
                 ENG_MENU(CCSceneStore::UIButtonChangeSpWeaponPopupCallback));
      placeLeft(b, c.x - 7, c.y - 55.4f);
      items.push_back(b);
      continue;
    }
    // The caps are 9, 6 and 3 by slot, and the test for them comes before the upgrade test. In
    // slot 0, levels 3/3/3 at tier 0 or 6/6/6 at tier 1 give an upgrade, but 6/6/6 at tier 2 gives
    // level up. In slot 1, 6/6/6 is already max.
    const int cap = slot == 0 ? 9 : slot == 1 ? 6 : 3;
    if (id >= 0 && levelsAll(id, cap) && (slot != 2 || tier == 0)) {
      b = button(max, max, this, levelSel[slot]);
    } else if (id >= 0 && slot < 2 && ((levelsAll(id, 3) && tier == 0) || (slot == 0 && levelsAll(id, 6) && tier == 1))) {
      b = button(upgrade[0], upgrade[1], this, tierSel[slot]);
      arrow = true;
    } else {
      b = button(levelUp[0], levelUp[1], this, levelSel[slot]);
    }
    placeLeft(b, c.x - 7, c.y + y[slot]);
    items.push_back(b);
    if (slot < 2) {
      while (getChildByTag(arrowTag[slot])) removeChildByTag(arrowTag[slot], true);
      // The arrow copies the button's position, so the button must be placed first. An old arrow
      // has been removed even if no new one is due.
      if (arrow) addHint("tutorial/_tu_slove.png", b->getPositionX(), b->getPositionY(), arrowTag[slot]);
    }
  }
}
