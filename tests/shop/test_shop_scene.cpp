// The shop scene as a whole: entry, navigation, the main screen and its counters.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"
#include "engine/Director.h"

namespace {

using S = CCSceneStore;

// Checks what the shop builds from the application object's state and where its main buttons lead.
// The tests set that state first, then call openShop, because pictures, labels and badges are made
// for the state found at entry. They then read the nodes back through the fixture's helpers, or
// press a button, run one step and look at the running layer. The application object outlives each
// openShop, so a loop over cases has to set or restore the values it depends on.
class ShopSceneTest : public ShopFixture {};

TEST_F(ShopSceneTest, BackGoesWhereTheShopWasEnteredFromAndWaitsForPopups) {
  // Stage mode picks the destination in the first two rows. In the last two, an open popup or a
  // shop that is not ready keeps the player in the shop.
  const struct {
    bool stage, popup, ready;
    const char* expected;
  } cases[] = {
      {false, false, true, "CCsceneRankingScene"},
      {true, false, true, "CCsceneStageScene"},
      {false, true, true, "CCSceneStore"},
      {false, false, false, "CCSceneStore"},
  };
  for (const auto& c : cases) {
    app().m_bStageMode = c.stage;
    openShop();
    // Set after openShop, as opening the shop writes the ready flag itself and would overrule a
    // value set earlier.
    shop()->m_bPopupOpen = c.popup;
    shop()->m_bReady = c.ready;
    // Called directly and not through the menu, so it is the callback's own check of the two flags
    // that has to hold the player back.
    shop()->UIButtonBackaCllback(nullptr);
    step();
    EXPECT_EQ(runningLayer(), c.expected) << c.stage << c.popup << c.ready;
  }
}

TEST_F(ShopSceneTest, TopUpButtonsOpenTheTopUpSceneOnTheirTabAndComeBackHere) {
  const struct {
    size_t button;
    int tab;
  } cases[] = {{S::kItemChargeBullet, 0}, {S::kItemChargeGold, 1}, {S::kItemChargeMedal, 2}};
  for (const auto& c : cases) {
    // The press leaves the shop, so each button needs a shop of its own.
    openShop();
    // Cleared before each press, so that the 1 expected below can only come from this press and
    // not from the previous case.
    app().m_nChargeReturn = 0;
    press(c.button);
    step();
    EXPECT_EQ(runningLayer(), "CCsceneCharge");
    EXPECT_EQ(app().m_nChargeTab, c.tab);
    EXPECT_EQ(app().m_nChargeReturn, 1);
    EXPECT_EQ(app().m_nChargeGift, 0);
  }
}

TEST_F(ShopSceneTest, ModeSetsTheStartButtonAndTheWarpItems) {
  for (bool stage : {false, true}) {
    app().m_bStageMode = stage;
    openShop();
    EXPECT_EQ(normalPicture(S::kItemStart), stage ? "shop/stage_start_normal.png" : "shop/game_start_button_normal.png");
    // In stage mode item 7 shows its disabled picture and item 8 cannot be pressed, while item 9
    // stays available in both modes.
    EXPECT_EQ(normalPicture(S::kItemItem7), stage ? "shop/item_7_disable.png" : "shop/item_7_normal.png");
    EXPECT_EQ(item(S::kItemItem8)->isEnabled(), !stage);
    EXPECT_TRUE(item(S::kItemItem9)->isEnabled());
    // The selected item shows its pressed picture.
    EXPECT_EQ(normalPicture(S::kItemItem0), "shop/item_0_push.png");
  }
}

TEST_F(ShopSceneTest, WeaponLevelButtonsFollowLevelsAndTier) {
  // The upgrade is offered once the levels reach 3 * (tier + 1): 3 at tier 0, 6 at tier 1. So
  // weapon 0 at tier 1 with level 3 still gets the plain level-up button. The max picture comes at
  // tier 2 with level 9 for weapon 0, but already at tier 1 with level 6 for weapon 3. The arrow
  // goes with the upgrade button alone.
  const struct {
    int weapon, tier, level;
    const char* picture;
    bool arrow;
  } cases[] = {
      {0, 0, 3, "shop/upgrade_button_normal.png", true},
      {0, 1, 3, "shop/levelup_weapon_button_normal.png", false},
      {0, 1, 6, "shop/upgrade_button_normal.png", true},
      {0, 2, 9, "shop/upgrade_button_max.png", false},
      {0, 0, 2, "shop/levelup_weapon_button_normal.png", false},
      {3, 0, 3, "shop/upgrade_button_normal.png", true},
      {3, 1, 6, "shop/upgrade_button_max.png", false},
  };
  for (const auto& c : cases) {
    app().m_nWeaponState[WeaponState::kTier][c.weapon] = c.tier;
    // Gives the rows from power to magazine the same level; weapons with uneven levels are not
    // covered here.
    for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][c.weapon] = c.level;
    openShop();
    // Weapon 0 sits in the main slot and weapon 3 in the second one, so this selects the button,
    // arrow and frame to look at.
    const bool main = c.weapon == 0;
    EXPECT_EQ(normalPicture(main ? S::kItemLevelUpMain : S::kItemLevelUpSecond), c.picture) << c.weapon << c.level;
    EXPECT_EQ(has(main ? S::kTagArrowMain : S::kTagArrowSecond), c.arrow) << c.weapon << c.level;
    EXPECT_EQ(normalPicture(main ? S::kItemMainFrame : S::kItemSecondFrame),
              "shop/weapon_" + std::to_string(c.weapon) + "_" + std::to_string(c.tier) + "_frame.png");
    // Puts tier and levels back to 0, since the next case may use the other weapon and should find
    // this one at its starting state.
    for (int row = WeaponState::kTier; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][c.weapon] = 0;
  }
}

TEST_F(ShopSceneTest, SpecialSlotShowsEquipButtonAndTheNewBadge) {
  // Either special weapon being equipped turns the button into level-up. The badge needs weapon 8
  // owned and neither of the two equipped, which is the second row alone.
  const struct {
    bool own8, equip6, equip8;
    const char* picture;
    bool badge;
  } cases[] = {
      {false, false, false, "shop/equip_button_normal.png", false},
      {true, false, false, "shop/equip_button_normal.png", true},
      {true, false, true, "shop/levelup_weapon_button_normal.png", false},
      {true, true, false, "shop/levelup_weapon_button_normal.png", false},
  };
  for (const auto& c : cases) {
    app().m_nWeaponState[WeaponState::kOwned][8] = c.own8;
    // One flag drives both rows, as an equipped weapon has to be owned too.
    app().m_nWeaponState[WeaponState::kOwned][6] = c.equip6;
    app().m_nWeaponState[WeaponState::kEquipped][6] = c.equip6;
    app().m_nWeaponState[WeaponState::kEquipped][8] = c.equip8;
    openShop();
    EXPECT_EQ(normalPicture(S::kItemLevelUpSpecial), c.picture);
    EXPECT_EQ(has(S::kTagNewBadge), c.badge);
  }
}

TEST_F(ShopSceneTest, CountersShowMoneyItemsAndPlayEnergy) {
  app().m_nUserData[UserData::kGold] = 1234567;
  app().m_nUserData[UserData::kMedals] = 1500;
  app().m_nUserData[UserData::kItem0Count] = 3;  // item 0
  app().m_nUserData[UserData::kCapsules] = 2;  // capsules
  app().m_nUserData[UserData::kItem9Count] = 0;  // item 9
  const struct {
    int ticket;
    int slots;
    const char* label;
  } cases[] = {{7, 5, "+2"}, {5, 5, "MAX"}};
  // Five tickets count as full. With 7 the bar shows the surplus, 7 - 5 = "+2"; with exactly 5 it
  // shows "MAX".
  for (const auto& c : cases) {
    app().m_nTicket = c.ticket;
    for (int i = 0; i < 5; ++i) app().m_lTicketSlot[i] = i < c.slots ? 1 : 0;
    openShop();
    EXPECT_EQ(labelOf(S::kTagGold), "1,234,567");
    EXPECT_EQ(labelOf(S::kTagMedals), "1,500");
    // These labels are tagged 1400 plus the item's number. A count of 0 leaves the label empty
    // instead of showing "0", as item 9 does below.
    EXPECT_EQ(labelOf(1400), "3");
    EXPECT_EQ(labelOf(1404), "2");
    EXPECT_EQ(labelOf(1409), "");
    EXPECT_EQ(labelOf(BulletBar::kLabelTag), c.label);
    // Runs past one second before reading the ticket count, then reads the bar's label again to
    // see that the passing time did not change it.
    runFor(1.05f);
    EXPECT_EQ(labelOf(S::kTagTicketCount), std::to_string(c.ticket));
    EXPECT_EQ(labelOf(BulletBar::kLabelTag), c.label);
  }
  // The capsule button uses a capsule when there is one.
  EXPECT_EQ(normalPicture(S::kItemCapsule), "shop/capsule_use_button_normal.png");
}

TEST_F(ShopSceneTest, ItemSelectionShowsPriceAndDescription) {
  openShop();
  const ST_ITEM_INFO* medkit = app().GetItemInfo(1);
  ASSERT_NE(medkit, nullptr);
  press(S::kItemItem1);
  EXPECT_EQ(shop()->m_nSelectedItem, 1);
  EXPECT_EQ(normalPicture(S::kItemItem1), "shop/item_1_push.png");
  // Item 0 is selected on entry; picking another item has to give it its normal picture back, so
  // that one item at a time looks pressed.
  EXPECT_EQ(normalPicture(S::kItemItem0), "shop/item_0_normal.png");
  // A substring search, so the label may hold more than the description itself.
  EXPECT_NE(labelOf(S::kTagItemDesc).find(medkit->szDesc), std::string::npos);
}

TEST_F(ShopSceneTest, WithoutTheItemTableTheMenuAndTheWayOutStillWork) {
  // Both the file and the loaded records go, so that reading the table again could not bring them
  // back.
  std::filesystem::remove(assetRoot() + "data/Item.dat");
  app().m_vtItemInfo.clear();
  openShop();
  // The shop selects item 0 on entry, so that is the first record it misses. It must still become
  // ready, or the back button below would be refused.
  EXPECT_TRUE(logContains("item 0 has no record"));
  EXPECT_TRUE(shop()->m_bReady);
  EXPECT_FALSE(has(S::kTagItemPrice));
  press(S::kItemBack);
  step();
  EXPECT_EQ(runningLayer(), "CCsceneRankingScene");
}

TEST_F(ShopSceneTest, HpLevelCapShowsMaxButtonWithoutPrice) {
  // The last level that can still be raised, and the cap. The points follow (level + 50) * 2: 198
  // at level 49 and 200 at level 50.
  for (int level : {49, 50}) {
    app().m_nHpLevel = level;
    openShop();
    EXPECT_EQ(labelOf(S::kTagHpLevel), std::to_string(level));
    EXPECT_EQ(labelOf(S::kTagHpPoints), std::to_string((level + 50) * 2));
    // At the cap the price node still exists and is only hidden, so it can be looked up at both
    // levels.
    EXPECT_EQ(shop()->getChildByTag(S::kTagHpPrice)->isVisible(), level < 50);
    EXPECT_EQ(normalPicture(S::kItemLevelUpHp),
              level < 50 ? "shop/levelup_btg_button_normal.png" : "shop/levelup_btg_button_max.png");
  }
}

}  // namespace
