// The weapon change popup: tabs, the selected weapon, its stat bars and the list's tiles.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/ProgressBar.h"
#include "engine/TableView.h"

namespace {

using S = CCSceneStore;

// Opens the weapon change popup and compares what it shows with the weapon tables and the player's
// weapon state. The tests set ownership and levels, open the shop and a tab, then read bars,
// tiles, pictures and texts by their node tags. Picking a weapon or changing tabs rebuilds these
// nodes, so the helpers look them up on each call and keep no pointers. Two checks need no open
// popup, as the bar percentages and picture names come from plain functions.
class WeaponPopupTest : public ShopFixture {
 protected:
  // The node tagged 1241 shows that the popup is up. Needs openShop first, since the tab buttons
  // are in the shop's main menu.
  void openTab(int tab) {
    press(S::kItemChangeMain + tab);
    ASSERT_TRUE(has(1241));
  }
  // The tests read every tile from the table's first cell. Null while the popup is closed.
  eng::TableViewCell* cell() {
    auto* table = dynamic_cast<eng::TableView*>(shop()->getChildByTag(S::kTagWeaponTable));
    return table ? table->cellAtIndex(0) : nullptr;
  }
  // Labels are tagged 120 plus the slot. A slot is a place in the list and not a weapon id.
  std::string tileText(int slot) {
    auto* l = cell() ? dynamic_cast<eng::Label*>(cell()->getChildByTag(120 + slot)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  // The action button is the last item of the popup menu; its picture tells whether the popup
  // offers a purchase or an equip.
  std::string actionPicture() {
    eng::MenuItemSprite* last = nullptr;
    if (eng::Menu* m = menu(S::kTagPopupMenu))
      last = dynamic_cast<eng::MenuItemSprite*>(m->getChildren().back());
    return last ? pictureOf(last->getNormalImage()) : "<none>";
  }
};

TEST_F(WeaponPopupTest, StatBarsFollowBasesAndLevels) {
  // Weapon 0 gains 5 points of power per level: 40 at level 0 and 40 + 3 * 5 = 55 at level 3.
  // Weapon 5 gives 102, so the function does not cap its result at 100.
  const struct {
    int weapon, power, reload, bullets;
    int percent[4];  // power, reload, bullets, fourth
  } cases[] = {
      {0, 3, 0, 0, {55, 37, 42, 65}},
      {0, 0, 0, 0, {40, 37, 42, 65}},
      {5, 2, 1, 6, {102, 35, 42, 20}},
      {8, 1, 1, 1, {75, 55, 20, 40}},
  };
  for (const auto& c : cases) {
    app().m_nWeaponState[WeaponState::kPower][c.weapon] = c.power;
    app().m_nWeaponState[WeaponState::kReload][c.weapon] = c.reload;
    app().m_nWeaponState[WeaponState::kMagazine][c.weapon] = c.bullets;
    // Static, and called before any shop is open: it needs only the weapon state just set.
    for (int bar = 0; bar < 4; ++bar) EXPECT_EQ(S::statPercent(c.weapon, bar), c.percent[bar]) << c.weapon << "/" << bar;
  }
  // The bars fill to their values in half a second.
  app().m_nWeaponState[WeaponState::kPower][0] = 3;
  openShop();
  openTab(0);
  // Slightly longer than the half second of filling, so that the bar is read at its final value.
  runFor(0.6f);
  auto* power = dynamic_cast<eng::ProgressBar*>(shop()->getChildByTag(110));
  ASSERT_NE(power, nullptr);
  EXPECT_FLOAT_EQ(power->getPercentage(), 55);
}

TEST_F(WeaponPopupTest, ActionButtonAndTilesShowOwnershipAndPrices) {
  app().m_nWeaponState[WeaponState::kOwned][9] = 1;  // owned, not equipped
  openShop();
  openTab(0);
  // Weapon 0 is equipped: the equip button, and "EQUIPPED" on its tile.
  EXPECT_EQ(actionPicture(), "shop/buy_and_change_weapon/equip_button_normal.png");
  EXPECT_EQ(tileText(0), text(19));
  // Slot 3 of the main tab is weapon 9, which is owned but not equipped and so shows a text
  // instead of a price.
  EXPECT_EQ(tileText(3), text(20));
  const ST_WEAPON_INFO* w1 = app().GetWeaponInfo(1, 0);
  const ST_WEAPON_INFO* w2 = app().GetWeaponInfo(2, 0);
  ASSERT_TRUE(w1 && w2);
  // Weapons not owned show their price with separators, in gold for weapon 1 and in medals for
  // weapon 2.
  EXPECT_EQ(tileText(1), changeReal3PointComa(w1->nGoldPrice));
  EXPECT_EQ(tileText(2), changeReal3PointComa(w2->nMedalPrice));
  // Picking weapon 2 (medals, not owned) shows its buy button and price.
  shop()->UIButtonTableViewWeapon2Callback(nullptr);
  EXPECT_EQ(actionPicture(), "shop/buy_and_change_weapon/buy_medal_button_normal.png");
  EXPECT_EQ(labelOf(1344), changeReal3PointComa(w2->nMedalPrice));
  EXPECT_TRUE(shop()->getChildByTag(1344)->isVisible());
  // Another tab and back: the main tab keeps weapon 2.
  press(3, S::kTagPopupMenu);  // the special tab
  // Item 0 of the popup menu is the exit and the tabs follow, so item 3 selects tab 2 and item 1
  // selects tab 0.
  EXPECT_EQ(shop()->m_nWeaponTab, 2);
  press(1, S::kTagPopupMenu);  // the main tab
  // Each tab keeps its selection in its own entry of m_nSelWeapon, so the visit to the special tab
  // leaves weapon 2 selected here.
  EXPECT_EQ(shop()->m_nSelWeapon[0], 2);
  EXPECT_EQ(pictureOf(shop()->getChildByTag(1244)), "shop/buy_and_change_weapon/weapon_2_0_0.png");
}

TEST_F(WeaponPopupTest, SpecialTabWithoutSelectionShowsWeaponSix) {
  openShop();
  // No special weapon is equipped, so the tab falls back to weapon 6 and offers to buy it for
  // medals.
  openTab(2);
  EXPECT_EQ(labelOf(1340), text(96));
  EXPECT_EQ(labelOf(1343), text(11));
  EXPECT_EQ(actionPicture(), "shop/buy_and_change_weapon/buy_medal_button_normal.png");
  // Closing gives the screen back.
  press(0, S::kTagPopupMenu);
  EXPECT_FALSE(has(1241));
  EXPECT_FALSE(has(S::kTagWeaponTable));
  EXPECT_FALSE(shop()->m_bPopupOpen);
  // The main menu is off while the popup is open; if it stayed off, the shop could not be left.
  EXPECT_TRUE(menu()->isEnabled());
}

TEST_F(WeaponPopupTest, PictureNamesOutOfRangeFallBack) {
  EXPECT_EQ(store::weaponPicture(4, 1, 1), "shop/buy_and_change_weapon/weapon_4_1_1.png");
  // Values out of range for a known weapon fall back to its 0_0 picture. A weapon without
  // pictures, such as 7 or -1, gets the plain background.
  EXPECT_EQ(store::weaponPicture(4, 7, 3), "shop/buy_and_change_weapon/weapon_4_0_0.png");
  EXPECT_EQ(store::weaponPicture(7, 0, 0), "shop/buy_and_change_weapon/weapon_bg.png");
  EXPECT_EQ(store::weaponPicture(-1, 0, 0), "shop/buy_and_change_weapon/weapon_bg.png");
}

}  // namespace
