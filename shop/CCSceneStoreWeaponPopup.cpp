// The weapon change popup with its list, and weapon buy, equip and unequip.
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
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "net/CPacket.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreRequests.h"
#include "shop/StoreText.h"

namespace {

using store::tableText;
using store::weaponState;

constexpr int kPopupZ = 2000000;
// closeBuyPopup() removes these nodes by literal number, not by constant, so a tag changed or
// added here must be changed in its list too.
constexpr int kPopOverlay = 1240, kPopFrame = 1241, kPopPicture = 1244;
constexpr int kPopName = 1340, kPopGold = 1341, kPopMedals = 1342, kPopDesc = 1343, kPopPrice = 1344;
// Missing from the tag list of closeBuyPopup(), so the purchase message is not removed when the
// popup is rebuilt right after a purchase.
constexpr int kPopMsgBuy = 1001;
constexpr eng::Color3B kGoldColour{245, 201, 22};
constexpr eng::Color3B kMedalColour{0, 191, 255};
constexpr const char* kDir = store::kWeaponPopupDir;

// The price a weapon is sold for, from its level-0 record; -1 without one.
int priceOf(const store::WeaponEntry& w) {
  GameApp* app = GameApp::shared();
  const ST_WEAPON_INFO* r = app ? app->GetWeaponInfo(w.id, 0) : nullptr;
  if (!r) return -1;
  return w.gold ? r->nGoldPrice : r->nMedalPrice;
}

// A menu selector carries no weapon id, so each weapon has its own numbered callback.
// STORE_WEAPON_IDS applies these macros to the ids, and token pasting builds the callback name: N
// = 6 gives {6, ...EquipWeapon6Callback}.
#define STORE_SEL_BUY(N) {N, ENG_MENU(CCSceneStore::buyAndEquipWeapon##N##Callback)},
#define STORE_SEL_EQUIP(N) {N, ENG_MENU(CCSceneStore::EquipWeapon##N##Callback)},
#define STORE_SEL_TILE(N) {N, ENG_MENU(CCSceneStore::UIButtonTableViewWeapon##N##Callback)},
struct IdSel {
  int id;
  eng::MenuSel sel;
};
const IdSel kBuySel[] = {STORE_WEAPON_IDS(STORE_SEL_BUY)};
const IdSel kEquipSel[] = {STORE_WEAPON_IDS(STORE_SEL_EQUIP)};
const IdSel kTileSel[] = {STORE_WEAPON_IDS(STORE_SEL_TILE)};
#undef STORE_SEL_BUY
#undef STORE_SEL_EQUIP
#undef STORE_SEL_TILE

// Searches by id instead of indexing, so the tables need neither order nor unbroken ids. An id
// that is not listed yields a null selector.
template <size_t N>
eng::MenuSel selOf(const IdSel (&table)[N], int id) {
  for (const IdSel& e : table)
    if (e.id == id) return e.sel;
  return nullptr;
}

// Short for the many buttons below.
std::string pic(const char* name) { return store::weaponPopupPicture(name); }

}  // namespace

// --- catalogue helpers ---

int CCSceneStore::statPercent(int id, int bar) {
  const store::WeaponEntry* w = store::weaponEntry(id);
  if (!w) return 0;
  switch (bar) {
    // Each upgrade step adds 10 before the halving, so 5 points on the bar: a base of 60 at step 3
    // gives (60 + 30) / 2 = 45. An odd sum loses its half, so 55 at step 0 gives 27.
    case 0: return (w->powerBase + 10 * weaponState(WeaponState::kPower, id)) / 2;
    case 1: return (w->reloadBase + 10 * weaponState(WeaponState::kReload, id)) / 2;
    case 2: return (w->bulletsBase + 10 * weaponState(WeaponState::kMagazine, id)) / 2;
    // The fourth value has no upgrade part, and any bar number outside 0 to 2 ends up here.
    default: return w->fourth / 2;
  }
}

// With a positive duration the bar grows from 0 to its percentage; with 0 it shows the final value
// at once.
void CCSceneStore::addStatBar(const char* picture, float x, float y, int percent, int tag, float duration,
                              bool next) {
  eng::ProgressBar* bar = eng::ProgressBar::create(eng::Sprite::create(pic(picture)));
  bar->setType(eng::ProgressBar::Type::Bar);
  bar->setMidpoint(eng::Vec2(0, 0));
  bar->setBarChangeRate(eng::Vec2(1, 0));
  bar->setPercentage(0);
  bar->setPosition(x, y);
  addChild(bar, kPopupZ + 1, tag);
  if (duration > 0)
    bar->runAction(eng::ProgressTo::create(duration, static_cast<float>(percent)));
  else
    bar->setPercentage(static_cast<float>(percent));
  // The last two digits of the tag choose the slot: 110 gives 0 and 113 gives 3. The array is
  // chosen by next, not by the tag. A tag ending outside 10 to 13 still gets its bar, but no
  // pointer to it is kept.
  const int slot = tag % 100 - 10;
  if (slot >= 0 && slot < 4) (next ? m_pNextBar : m_pStatBar)[slot] = bar;
}

void CCSceneStore::addPopupLabel(const std::string& t, float size, eng::Vec2 anchor, eng::Color3B colour, float x,
                                 float y, int tag) {
  eng::Label* l = eng::Label::create(t, "Arial", size);
  l->setAnchorPoint(anchor);
  l->setColor(colour);
  l->setPosition(x, y);
  addChild(l, kPopupZ + 1, tag);
}

// --- the popup ---

void CCSceneStore::changeWeaponPopup(int tab) {
  // The tab indexes m_nSelWeapon and the button tables below, so a value outside 0 to 2 becomes 0.
  m_nWeaponTab = tab < 0 || tab > 2 ? 0 : tab;
  openPopupFrame(pic("shop_frame.png"), kPopOverlay, kPopFrame);
  const eng::Vec2 c = visibleCentre();
  // A snapshot taken at each opening, which later decides between the equip and unequip buttons.
  // Weapon 7 is held as not equipped whatever its state says.
  for (int id = 0; id < GameApp::kWeapons; ++id) m_bEquipped[id] = id != 7 && weaponState(WeaponState::kEquipped, id) == 1;

  // Exit, tabs, top-up and action buttons are gathered into a single menu, so lockWeaponPopup()
  // can switch them all off through kTagPopupMenu.
  std::vector<eng::MenuItem*> items;
  auto* exit = button(pic("exit_button_normal.png"), pic("exit_button_push.png"), this,
                      ENG_MENU(CCSceneStore::CloseBuyPopUpCallback));
  exit->setPosition(240, c.y - exit->getContentSize().height / 2 - 84);
  items.push_back(exit);
  const char* tabNames[3] = {"main", "sec", "sp"};
  const eng::MenuSel tabSel[3] = {ENG_MENU(CCSceneStore::UIButtonChangeMainWeaponPopupCallback),
                                  ENG_MENU(CCSceneStore::UIButtonChangeSecWeaponPopupCallback),
                                  ENG_MENU(CCSceneStore::UIButtonChangeSpWeaponPopupCallback)};
  const float tabX[3] = {-100, -35, 30};
  for (int t = 0; t < 3; ++t) {
    char normal[96], push[96];
    std::snprintf(normal, sizeof normal, "%stab_%s_weapon_button_normal.png", kDir, tabNames[t]);
    std::snprintf(push, sizeof push, "%stab_%s_weapon_button_push.png", kDir, tabNames[t]);
    // While held, a current tab 0 changes to its pushed picture; a current tab 1 or 2 uses the
    // normal picture for both states.
    const bool current = t == m_nWeaponTab;
    // The current tab shows its normal picture; the others their pushed one.
    auto* b = button(current ? normal : push, current && t == 0 ? push : normal, this, tabSel[t]);
    b->setPosition(c.x - b->getContentSize().width / 2 + tabX[t], c.y - b->getContentSize().height / 2 + 135);
    items.push_back(b);
  }
  addTopUpButtons(items, 104);

  // Added before the buy branch, which finds the label by its tag to fill and show it. For an
  // owned weapon it stays hidden.
  addPopupLabel("0", 12, eng::Vec2(0, 0.5f), kGoldColour, c.x - 119, c.y - 59, kPopPrice);
  getChildByTag(kPopPrice)->setVisible(false);

  // The selection of the tab; on the special tab anything but 6 and 8 shows weapon 6.
  int id = m_nSelWeapon[m_nWeaponTab];
  const store::WeaponEntry* w = store::weaponEntry(id);
  std::string name, desc = tableText(0);
  // Only the local id falls back to 6; m_nSelWeapon keeps its value. tableCellAtIndex() repeats
  // this fallback so that the frame in the list marks the weapon described here, and the two must
  // stay in step.
  if (m_nWeaponTab == 2 && id != 6 && id != 8) {
    id = 6;
    w = store::weaponEntry(6);
    name = tableText(96);
    desc = tableText(11);
  } else if (w && w->tab == m_nWeaponTab) {
    name = tableText(w->nameText);
    desc = tableText(w->descText);
  } else {
    // A selection from another tab counts as none: the popup then opens without action button,
    // bars or picture, with an empty name and text 0 as the description.
    w = nullptr;
  }
  if (w) {
    eng::MenuItemImage* action = nullptr;
    // Three cases in order: not owned offers a purchase, equipped on tab 2 offers unequip, and the
    // rest offer equip. An equipped weapon on tab 0 or 1 therefore still shows the equip button.
    if (weaponState(WeaponState::kOwned, id) != 1) {
      const int price = priceOf(*w);
      if (price < 0) eng::log("CCSceneStore: weapon %d has no level-0 record", id);
      action = w->gold ? button(pic("buy_gold_button_normal.png"), pic("buy_gold_button_push.png"), this,
                                selOf(kBuySel, id))
                       : button(pic("buy_medal_button_normal.png"), pic("buy_medal_button_push.png"), this,
                                selOf(kBuySel, id));
      auto* priceLabel = dynamic_cast<eng::Label*>(getChildByTag(kPopPrice));
      priceLabel->setVisible(true);
      priceLabel->setString(price < 0 ? "ERROR" : changeReal3PointComa(price));
      // Without a level-0 record the price is -1: the label reads ERROR and the button stays
      // visible but cannot be pressed.
      if (price < 0) action->setEnabled(false);
    } else if (m_nWeaponTab == 2 && m_bEquipped[id]) {
      action = button(pic("unequip_button_normal.png"), pic("unequip_button_push.png"), this,
                      id == 6 ? ENG_MENU(CCSceneStore::unEquip6WeaponCallback)
                              : ENG_MENU(CCSceneStore::unEquip8WeaponCallback));
    } else {
      action = button(pic("equip_button_normal.png"), pic("equip_button_push.png"), this, selOf(kEquipSel, id));
    }
    action->setPosition(c.x - 93, c.y - 59);
    items.push_back(action);
    const float barY[4] = {50, 37, 24, 11};
    // Tags do not follow the rows. The rows hold statPercent() bars 0 to 3 from top to bottom, but
    // addStatBar() files them by tag, so the reload bar (row 1, tag 112) lands in m_pStatBar[2]
    // and the fourth value (tag 111) in m_pStatBar[1].
    const int barTag[4] = {110, 112, 113, 111};
    const int barOf[4] = {0, 1, 2, 3};
    for (int b = 0; b < 4; ++b)
      addStatBar("popup1_graph_source2.png", c.x - 40, c.y + barY[b], statPercent(id, barOf[b]), barTag[b], 0.5f,
                 false);
    eng::Sprite* picture = eng::Sprite::create(
        store::weaponPicture(id, weaponState(WeaponState::kTier, id), weaponState(WeaponState::kEquipped, id)));
    picture->setPosition(c.x - 155, c.y + 30);
    addChild(picture, kPopupZ + 1, kPopPicture);
  }
  addPopupLabel(name, 12, eng::Vec2(0.5f, 0.5f), kGoldColour, c.x - 92, c.y + 72, kPopName);
  addPopupLabel("", 10, eng::Vec2(0, 0.5f), kGoldColour, c.x + 36, c.y + 103, kPopGold);
  addPopupLabel("", 10, eng::Vec2(0, 0.5f), kMedalColour, c.x + 126, c.y + 103, kPopMedals);
  eng::Label* d = eng::Label::create(desc, "Arial", 9);
  d->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  d->setColor(eng::Color3B{255, 255, 255});
  d->setPosition(c.x - 92, c.y - 23);
  addChild(d, kPopupZ + 1, kPopDesc);
  updateMoneyLabels();

  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, kPopupZ, kTagPopupMenu);

  // Cleared before the table is filled, because tableCellAtIndex() takes the enabled state of its
  // tiles from this flag. Left over from a locked popup, it would make the new tiles dead.
  m_bWeaponBusy = false;
  m_pWeaponTable = eng::TableView::create(this, eng::Size(183, 161));
  m_pWeaponTable->setDelegate(this);
  m_pWeaponTable->setDirection(eng::ScrollView::Direction::Vertical);
  m_pWeaponTable->setPosition(c.x + 5, c.y - 75.5f);
  addChild(m_pWeaponTable, kPopupZ, kTagWeaponTable);
  m_pWeaponTable->reloadData();
}

// Takes the popup down completely. Tab changes, tile taps and successful answers all call this and
// then changeWeaponPopup(), since the popup is rebuilt and not updated in place. It also runs from
// openTab() when no popup is open, so it has to cope with missing pieces.
void CCSceneStore::closeBuyPopup() {
  m_bPopupOpen = false;
  if (m_pMenu) m_pMenu->setEnabled(true);
  if (m_pWeaponTable) m_pWeaponTable->removeFromParent(true);
  m_pWeaponTable = nullptr;
  updateMoneyLabels();
  for (int tag : {110, 111, 112, 113, 210, 211, 212, 213, 1244, 1243, 1500, 1510, 1520, 1530, 1501, 1511, 1521, 1531,
                  1502, 1512, 1522, 1532, 1340, 1341, 1342, 1343, 1344, 1241, 1240})
    removeChildByTag(tag, true);
  // The bars were children removed just above, so the kept pointers must not outlive them.
  for (auto*& b : m_pStatBar) b = nullptr;
  for (auto*& b : m_pNextBar) b = nullptr;
}

void CCSceneStore::CloseBuyPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  closeBuyPopup();
}

namespace {

// Serves both a first opening and a change of tab. While the weapon popup is open its menu exists,
// so the press goes through and rebuilds it; an open flag without that menu means something else
// holds the screen.
void openTab(CCSceneStore* shop, int tab) {
  if (shop->m_bPopupOpen && !shop->getChildByTag(CCSceneStore::kTagPopupMenu)) return;  // a request or message
  shop->closeBuyPopup();
  PlaySoundEffect(kPopupButtonSound);
  for (int tag = CCSceneStore::kTagFirstHint; tag < CCSceneStore::kTagFirstHint + 3; ++tag)
    shop->removeChildByTag(tag, true);
  shop->m_nWeaponTab = tab;
  shop->changeWeaponPopup(tab);
}

}  // namespace

void CCSceneStore::UIButtonChangeMainWeaponPopupCallback(eng::Ref*) { openTab(this, 0); }
void CCSceneStore::UIButtonChangeSecWeaponPopupCallback(eng::Ref*) { openTab(this, 1); }
void CCSceneStore::UIButtonChangeSpWeaponPopupCallback(eng::Ref*) { openTab(this, 2); }

// The selection is stored per tab, so changing tabs does not overwrite the choice made on another
// one. Taps are dropped while a purchase or equip is running, because a rebuild would lift the
// lock.
void CCSceneStore::UIButtonTableViewWeaponCallback(int id) {
  const store::WeaponEntry* w = store::weaponEntry(id);
  if (!w || m_bWeaponBusy) return;
  PlaySoundEffect(kPopupButtonSound);
  m_nSelWeapon[w->tab] = id;
  m_nWeaponTab = w->tab;
  closeBuyPopup();
  changeWeaponPopup(m_nWeaponTab);
}

// --- the list: one cell holding the tab's tiles ---

eng::Size CCSceneStore::cellSizeForTable(eng::TableView*) { return eng::Size(183, 226.5f); }
// The single cell is 226.5 high in a view of 161, so the list scrolls by 65.5 although it has just
// one row.
unsigned CCSceneStore::numberOfCellsInTableView(eng::TableView*) { return 1; }
void CCSceneStore::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}

// Builds all tiles of the current tab into the one cell. The lock, the unlock and a new selection
// show up here through reloadData() or a new table.
eng::TableViewCell* CCSceneStore::tableCellAtIndex(eng::TableView* table, unsigned) {
  eng::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  if (cell) {
    // A reused cell still holds its old children, so they are removed by tag: 4000 is the menu,
    // 456 the selection frame, and 460, 470 and 120 plus the slot are background, icon and status.
    // Slot 2 uses 462, 472 and 122. A new kind of child needs its tags here, or it piles up with
    // each reload.
    for (int tag : {4000, 456, 460, 461, 462, 463, 464, 470, 471, 472, 473, 474, 120, 121, 122, 123, 124})
      cell->removeChildByTag(tag, true);
  } else {
    cell = eng::TableViewCell::create();
  }
  if (m_nWeaponTab < 0 || m_nWeaponTab > 2) return cell;
  // Three places in the upper row and two in the lower, 60 apart across and 75 down. The pairs
  // position, in order, the background, the tile, the currency icon and the status label.
  const struct {
    float fx, fy, px, py, ix, iy, lx, ly;
  } slots[5] = {{3.2f, 150, 32.2f, 195, 2.5f, 150, 32, 152.5f},
                {63.2f, 150, 92.2f, 195, 62.5f, 150, 92, 152.5f},
                {123.2f, 150, 152.2f, 195, 122.5f, 150, 152, 152.5f},
                {3.2f, 75, 32.2f, 120, 2.5f, 75, 32, 77.5f},
                {63.2f, 75, 92.2f, 120, 62.5f, 75, 92, 77.5f}};
  std::vector<eng::MenuItem*> tiles;
  for (const store::WeaponEntry& w : store::kWeapons) {
    // The slot test also protects the lookup below, as slots has five entries.
    if (w.tab != m_nWeaponTab || w.slot < 0 || w.slot > 4) continue;
    const auto& s = slots[w.slot];
    eng::Sprite* bg = eng::Sprite::create(pic("weapon_bg.png"));
    bg->setAnchorPoint(eng::Vec2(0, 0));
    bg->setPosition(s.fx, s.fy);
    cell->addChild(bg, 4, 460 + w.slot);
    const std::string picture =
        store::weaponPicture(w.id, weaponState(WeaponState::kTier, w.id), weaponState(WeaponState::kEquipped, w.id));
    auto* tile = button(picture, picture, this, selOf(kTileSel, w.id));
    tile->setPosition(s.px, s.py);
    tiles.push_back(tile);
    eng::Sprite* icon = eng::Sprite::create(pic(w.gold ? "popup_gold.png" : "popup_medal.png"));
    icon->setAnchorPoint(eng::Vec2(0, 0));
    icon->setPosition(s.ix, s.iy);
    cell->addChild(icon, 10, 470 + w.slot);
    eng::Label* status = eng::Label::create("", "Thonburi", 10);
    status->setAnchorPoint(eng::Vec2(0.5f, 0));
    status->setPosition(s.lx, s.ly);
    // Equipped is tested before owned, because an equipped weapon would otherwise read as merely
    // owned. The currency icon stays visible only beside a price.
    if (weaponState(WeaponState::kEquipped, w.id) == 1) {
      status->setString(tableText(19));
      status->setColor(eng::Color3B{255, 69, 0});
      icon->setVisible(false);
    } else if (weaponState(WeaponState::kOwned, w.id) == 1) {
      status->setString(tableText(20));
      status->setColor(eng::Color3B{255, 255, 255});
      icon->setVisible(false);
    } else {
      const int price = priceOf(w);
      status->setString(price < 0 ? "ERROR" : changeReal3PointComa(price));
      status->setPosition(s.lx + 3, s.ly);
      status->setColor(w.id == 2 ? kMedalColour : kGoldColour);
    }
    cell->addChild(status, 10, 120 + w.slot);
  }
  eng::Menu* menu = eng::Menu::createWithArray(tiles);
  menu->setPosition(0, 0);
  // Disabling the popup menu does not reach the tiles, which sit in a menu of their own; they
  // follow m_bWeaponBusy each time the cell is rebuilt.
  menu->setEnabled(!m_bWeaponBusy);
  cell->addChild(menu, 9, 4000);
  int selected = m_nSelWeapon[m_nWeaponTab];
  if (m_nWeaponTab == 2 && selected != 6 && selected != 8) selected = 6;
  if (const store::WeaponEntry* sw = store::weaponEntry(selected); sw && sw->tab == m_nWeaponTab) {
    eng::Sprite* frame = eng::Sprite::create(pic("selected_weapon.png"));
    frame->setPosition(slots[sw->slot].px, slots[sw->slot].py);
    cell->addChild(frame, 11, 456);
  }
  return cell;
}

// --- buy, equip and unequip ---

void CCSceneStore::lockWeaponPopup() {
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagPopupMenu))) menu->setEnabled(false);
  if (m_pWeaponTable) {
    m_pWeaponTable->setTouchEnabled(false);
    // Must be set before reloadData(), which rebuilds the tiles as enabled or disabled from it.
    m_bWeaponBusy = true;
    m_pWeaponTable->reloadData();
  }
}

// Undoes lockWeaponPopup() and takes the loading icon away as well, so a failed send needs no
// other cleanup.
void CCSceneStore::unlockWeaponPopup() {
  removeLoadingIcon();
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagPopupMenu))) menu->setEnabled(true);
  m_bWeaponBusy = false;
  if (m_pWeaponTable) {
    m_pWeaponTable->setTouchEnabled(true);
    m_pWeaponTable->reloadData();
  }
}

// A non-empty shown replaces the text of textId. An earlier popup with the same ids is removed
// first, so the two never stack. The weapon popup beneath stays locked when this returns.
void CCSceneStore::showShortagePopup(int textId, eng::MenuSel ok, const std::string& shown) {
  removePopup(this, popup_ids::kWeaponPurchase);
  showPurchasePopup(this, shown.empty() ? tableText(textId) : shown, this,
                    ENG_MENU(CCSceneStore::CloseEquipErrorPopUpCallback), ok, popup_ids::kWeaponPurchase, false);
}

void CCSceneStore::showNotOwnedPopup() {
  removePopup(this, popup_ids::kWeaponPurchase);
  const eng::Vec2 c = visibleCentre();
  showAlertPopup(this, tableText(14), this, ENG_MENU(CCSceneStore::CloseEquipErrorPopUpCallback),
                 popup_ids::kWeaponPurchase, true);
  // Taking off half the height keeps the top edge of a centre-anchored label at c.y + 30, so a
  // longer text grows downwards, towards the button at c.y - 40.
  if (eng::Node* label = getChildByTag(popup_ids::kWeaponPurchase.labelTag))
    label->setPosition(c.x, c.y + 30 - label->getContentSize().height / 2);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(popup_ids::kWeaponPurchase.menuTag)))
    if (!menu->getChildren().empty()) menu->getChildren().front()->setPosition(c.x, c.y - 40);
}

// The argument is ignored: the weapon comes from m_nActionWeapon, which must be set before the
// call. Only a purchase is sent, and its answer marks the weapon as owned; equipping takes a
// separate request through EquipWeapon().
void CCSceneStore::buyAndEquipWeapon(int) {
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  lockWeaponPopup();
  GameApp* app = GameApp::shared();
  const store::WeaponEntry* w = store::weaponEntry(m_nActionWeapon);
  const ST_WEAPON_INFO* record = app && w ? app->GetWeaponInfo(m_nActionWeapon, 0) : nullptr;
  if (!record) {
    eng::log("CCSceneStore: weapon %d has no level-0 record, nothing bought", m_nActionWeapon);
    unlockWeaponPopup();
    return;
  }
  const int price = w->gold ? record->nGoldPrice : record->nMedalPrice;
  const int money = app->m_nUserData[w->gold ? UserData::kGold : UserData::kMedals];
  // Having exactly the price is enough: 500 against 500 goes on, 499 opens the shortage popup.
  // This check spares a request, but the server can still answer that the money is short.
  if (money < price) {
    showShortagePopup(w->gold ? 12 : 13, w->gold ? ENG_MENU(CCSceneStore::OkGoldBuyPopUpCallback)
                                                 : ENG_MENU(CCSceneStore::OkMedalBuyPopUpCallback));
    return;
  }
  placeLoadingIcon(true);
  // When nothing was sent no answer will come to lift the lock, so it is lifted here.
  if (!store::sendBuyWeapon(record->nWeaponId)) unlockWeaponPopup();
}

void CCSceneStore::EquipWeapon(int) {
  PlaySoundEffect(kPopupButtonSound);
  lockWeaponPopup();
  if (weaponState(WeaponState::kOwned, m_nActionWeapon) != 1) {
    showNotOwnedPopup();
    return;
  }
  placeLoadingIcon(true);
  // The answer handler reads only a result, so the direction is remembered here: true for equip,
  // false for unequip. It must be set before the request goes out.
  m_bEquipRequest = true;
  if (!store::sendEquip(static_cast<uint8_t>(m_nActionWeapon), true)) unlockWeaponPopup();
}

// Unlike EquipWeapon(), this takes the weapon as its argument and stores it in m_nActionWeapon,
// where the answer handler looks for it.
void CCSceneStore::unequipweapon_run(int weapon) {
  PlaySoundEffect(kPopupButtonSound);
  m_nActionWeapon = weapon;
  lockWeaponPopup();
  placeLoadingIcon(true);
  m_bEquipRequest = false;
  if (!store::sendEquip(static_cast<uint8_t>(m_nSelWeapon[2] == 6 || m_nSelWeapon[2] == 8 ? m_nSelWeapon[2] : weapon),
                        false))
    unlockWeaponPopup();
}

// Both balances are taken from the answer before its result is looked at, so a shortage updates
// them too. Result 1 is a purchase, 0 means too little gold and 2 too few medals; other values
// give the general refusal.
void CCSceneStore::BuyWeaponOnNewHttpRequestCompleted(const WeaponBuyAnswer& answer) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  const uint8_t result = answer.result;
  app->m_nUserData[UserData::kGold] = answer.gold;
  app->m_nUserData[UserData::kMedals] = answer.medals;
  removeLoadingIcon();
  if (result == 1) {
    updateMoneyLabels();
    showMessage("shop/msg/msg_buy.png", kPopMsgBuy, ENG_CALLN(CCSceneStore::callbackSprWeaponMsg));
    if (m_nActionWeapon >= 0 && m_nActionWeapon < GameApp::kWeapons) app->m_nWeaponState[WeaponState::kOwned][m_nActionWeapon] = 1;
    app->SaveSaveWeaponInfo();
    // No unlockWeaponPopup() is needed on this path: the rebuilt popup has a new enabled menu and
    // table and clears m_bWeaponBusy. The owned flag is set earlier, so the new popup offers equip
    // instead of buy.
    closeBuyPopup();
    changeWeaponPopup(m_nWeaponTab);
  } else if (result == 0) {
    showShortagePopup(12, ENG_MENU(CCSceneStore::OkGoldBuyPopUpCallback));
  } else if (result == 2) {
    showShortagePopup(13, ENG_MENU(CCSceneStore::OkMedalBuyPopUpCallback));
  } else {
    eng::log("CCSceneStore: weapon purchase answer %d", result);
    removeLoadingIcon();
    showLevelUpRefusal(42);
  }
}

void CCSceneStore::equipWeaponOnNewHttpRequestCompleted(const EquipAnswer& answer) {
  if (answer.result == 1) {
    equipGetWeaponOnNewHttpRequestCompleted(nullptr, nullptr);
    return;
  }
  eng::log("CCSceneStore: equip answer %d", answer.result);
  removeLoadingIcon();
  showLevelUpRefusal(42);
}

// Applies a confirmed equip or unequip to the local state, saves it and rebuilds the popup. The
// weapon and the direction come from m_nActionWeapon and m_bEquipRequest, as the request left
// them.
void CCSceneStore::equipGetWeaponOnNewHttpRequestCompleted(eng::Node*, void*) {
  // Comes first so that the early return below also leaves a popup that can be used.
  unlockWeaponPopup();
  GameApp* app = GameApp::shared();
  const ST_WEAPON_INFO* chosen = app ? app->GetWeaponInfo(m_nActionWeapon, 0) : nullptr;
  if (!chosen || m_nActionWeapon < 0 || m_nActionWeapon >= GameApp::kWeapons) {
    eng::log("CCSceneStore: weapon %d has no level-0 record, equip not applied", m_nActionWeapon);
    return;
  }
  // One weapon per slot kind: an equip takes every other weapon of its kind off.
  if (m_bEquipRequest) {
    for (int id = 0; id < GameApp::kWeapons; ++id) {
      if (id == m_nActionWeapon || weaponState(WeaponState::kEquipped, id) != 1) continue;
      // The record of the weapon's current tier is preferred, with level 0 as the fallback; a
      // weapon with neither stays equipped. If weapon 1 is on and weapon 3 of the same nSlotKind
      // is equipped, weapon 1 goes to 0 and weapon 3 to 1.
      const ST_WEAPON_INFO* r = app->GetWeaponInfo(id, weaponState(WeaponState::kTier, id));
      if (!r) r = app->GetWeaponInfo(id, 0);
      if (r && r->nSlotKind == chosen->nSlotKind) app->m_nWeaponState[WeaponState::kEquipped][id] = 0;
    }
  }
  app->m_nWeaponState[WeaponState::kEquipped][m_nActionWeapon] = m_bEquipRequest ? 1 : 0;
  app->SaveSaveWeaponInfo();
  selectEquippedWeapons();
  for (int i = 0; i < 8; ++i) m_nShownCount[i] = app->m_nUserData[UserData::kItem0Count + i];
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  // The popup is closed and opened again after the states have changed, because
  // changeWeaponPopup() is where m_bEquipped is refilled and the action button chosen.
  closeBuyPopup();
  setMenuItemAndScreen();
  changeWeaponPopup(m_nWeaponTab);
}
