// Weapon stat level-ups and the tier upgrade: requests, answers, and every way back out.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"
#include "engine/ProgressBar.h"

namespace {

using S = CCSceneStore;

// Raises weapon stats and tiers through request 2/5, from the shop button over the level popup to
// the answer, and checks state, save file, labels and locks. A stat has three numberings, for the
// popup button, the wire and the state row, and levelUpKindByShop and levelUpKindByWire translate
// between them. A successful stat level-up brings the level popup back, while a tier upgrade
// rebuilds the whole shop. Failed answers must clear the sent flag and the loading icon, or no
// further level-up could go out.
class LevelUpTest : public ShopFixture {
 protected:
  // Weapon and kind repeat the request's two numbers, with kind in wire numbering. The gold is
  // four bytes wide, the other fields one byte each.
  void levelAnswer(uint8_t weapon, uint8_t kind, uint8_t result, int32_t gold) {
    answer(2, 5, [&](CPacket& p) {
      p.SPacket(weapon);
      p.SPacket(kind);
      p.SPacket(result);
      p.SPacket(gold);
    });
  }
  // The menu is looked up first because the popup may not be open, and a missing menu counts as
  // disabled.
  bool popupMenuEnabled() { return menu(S::kTagPopupMenu) && menu(S::kTagPopupMenu)->isEnabled(); }
  // Popup menu: exit, gold, medal, then power, reload, bullets.
  void pressStat(int shopKind) { press(2 + static_cast<size_t>(shopKind), S::kTagPopupMenu); }
};

TEST_F(LevelUpTest, KindEncodingsMapOneToOne) {
  const struct {
    int shopKind, wire, row;
  } cases[] = {{1, 2, WeaponState::kPower}, {2, 3, WeaponState::kReload}, {3, 1, WeaponState::kMagazine}};
  // The numberings differ, so mixing them up would raise the wrong stat: power is shop kind 1 but
  // wire kind 2, and bullets are shop kind 3 but wire kind 1. Wire 0 and the tier kind are no
  // stats and give null.
  for (const auto& c : cases) {
    ASSERT_NE(levelUpKindByShop(c.shopKind), nullptr);
    EXPECT_EQ(levelUpKindByShop(c.shopKind)->wire, c.wire);
    EXPECT_EQ(levelUpKindByShop(c.shopKind)->stateRow, c.row);
    EXPECT_EQ(levelUpKindByWire(c.wire)->shopKind, c.shopKind);
  }
  EXPECT_EQ(levelUpKindByWire(0), nullptr);
  EXPECT_EQ(levelUpKindByWire(kLevelUpTier), nullptr);
}

TEST_F(LevelUpTest, EachStatSendsItsKindAndShowsItsMessage) {
  const struct {
    int shopKind, row;
    const char* request;
    const char* message;
  } cases[] = {{1, WeaponState::kPower, "2/5 0 2", "shop/msg/msg_weapon_powerup.png"},
               {2, WeaponState::kReload, "2/5 0 3", "shop/msg/msg_weapon_speedup.png"},
               {3, WeaponState::kMagazine, "2/5 0 1", "shop/msg/msg_weapon_bullitup.png"}};
  for (const auto& c : cases) {
    // The three stats start level at 1, so a stat raised by mistake does not hide behind different
    // starting values.
    for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][0] = 1;
    openShop();
    press(S::kItemLevelUpMain);
    ASSERT_TRUE(has(1241));
    pressStat(c.shopKind);
    EXPECT_EQ(ids(sent()), std::vector<std::string>{c.request});
    levelAnswer(0, static_cast<uint8_t>(levelUpKindByShop(c.shopKind)->wire), 1, 4321);
    EXPECT_EQ(app().m_nWeaponState[c.row][0], 2);
    EXPECT_EQ(pictureOf(shop()->getChildByTag(1001)), c.message);
    // The current-level labels run from 1520 in the order of the shop kinds, so power is 1520,
    // reload 1521 and bullets 1522.
    EXPECT_EQ(labelOf(1520 + (c.shopKind == 1 ? 0 : c.shopKind == 2 ? 1 : 2)), "2");
    EXPECT_FALSE(shop()->m_bLevelUpSent);
    // The popup comes back at once; the message's end takes the overlay away.
    EXPECT_TRUE(has(1241));
    runFor(1.6f);
    EXPECT_FALSE(has(1001));
    EXPECT_FALSE(has(1240));
    EXPECT_TRUE(popupMenuEnabled());
    // The weapon save file has the new level.
    const std::vector<uint8_t> file = readSave("data\\SaveWeapon");
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file[1], 0);
    // The saved level lies at offset 2 plus the state row, so the byte checked moves with the stat
    // that was raised.
    EXPECT_EQ(file[2 + c.row], 2);
  }
}

TEST_F(LevelUpTest, RefusedUnknownForeignAndRecordlessAnswersAllUnlock) {
  const struct {
    uint8_t weapon, result;
    int text;
  } cases[] = {{0, 2, 68}, {0, 7, 42}, {3, 1, 42}};  // the last answers about another weapon: nobody asked
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kGold] = 10000;
    openShop();
    press(S::kItemLevelUpMain);
    pressStat(1);
    ASSERT_EQ(sent().size(), 1u);
    levelAnswer(c.weapon, 2, c.result, 500);
    // Even result 1 must not raise weapon 0 when the answer names weapon 3, and the shop still has
    // to unlock since its own request is over.
    EXPECT_EQ(app().m_nWeaponState[WeaponState::kPower][0], 0);
    EXPECT_EQ(labelOf(500000003), text(c.text));
    EXPECT_FALSE(shop()->m_bLevelUpSent);
    EXPECT_FALSE(has(kLoadingIconTag));
    press(0, 500000004);
    EXPECT_TRUE(popupMenuEnabled());
  }
  // No next level in the table: the shop is told, and unlocks.
  for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][0] = 2;
  app().m_nUserData[UserData::kGold] = 10000;
  openShop();
  press(S::kItemLevelUpMain);
  pressStat(1);
  sent();
  // The level is moved after the request has left, so the press goes through normally and the
  // lookup of the next level fails when the success answer is handled.
  app().m_nWeaponState[WeaponState::kPower][0] = 99;  // as if the table ended here
  levelAnswer(0, 2, 1, 500);
  EXPECT_FALSE(shop()->m_bLevelUpSent);
  ASSERT_TRUE(has(500000004));
  press(0, 500000004);
  EXPECT_TRUE(popupMenuEnabled());
}

TEST_F(LevelUpTest, ShortOfGoldShowsThePopupAndSendsNothing) {
  const ST_WEAPON_INFO* next = app().GetWeaponInfo(0, 1);
  ASSERT_NE(next, nullptr);
  // Weapon 0 stands at level 0, so the price comes from the row of level 1. One gold below it
  // opens the popup with menu 3243, and the exact price sends.
  for (int gold : {next->nPowerPrice - 1, next->nPowerPrice}) {
    app().m_nUserData[UserData::kGold] = gold;
    openShop();
    press(S::kItemLevelUpMain);
    pressStat(1);
    const auto requests = ids(sent());
    EXPECT_EQ(requests.size(), gold >= next->nPowerPrice ? 1u : 0u) << gold;
    EXPECT_EQ(has(3243), gold < next->nPowerPrice);
  }
}

TEST_F(LevelUpTest, FullyRaisedStatsShowMaxIconsWithoutPrices) {
  // Secondary weapon 3 on tier 1 at 6/6/6.
  app().m_nWeaponState[WeaponState::kTier][3] = 1;
  // Level 6 is the cap on tier 1, and with all three stats there the shop button turns to its max
  // picture.
  for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][3] = 6;
  openShop();
  EXPECT_EQ(normalPicture(S::kItemLevelUpSecond), "shop/upgrade_button_max.png");
  press(S::kItemLevelUpSecond);
  // Items 0 to 2 of the popup menu are exit, gold and medal, so the stats sit at 3 to 5.
  for (size_t k = 3; k <= 5; ++k)
    EXPECT_EQ(pictureOf(item(k, S::kTagPopupMenu)->getNormalImage()), "shop/buy_and_change_weapon/max_icon.png");
  // Either an empty label or no label at all is accepted as showing no price.
  for (int tag : {1530, 1531, 1532}) EXPECT_TRUE(labelOf(tag) == "" || labelOf(tag) == "<none>") << tag;
  pressStat(1);
  EXPECT_TRUE(sent().empty());
}

TEST_F(LevelUpTest, PopupShowsCurrentAndNextLevels) {
  // Main weapon 0 on tier 1 (so power 3 is not the cap) with power 3, reload 1, bullets 0.
  app().m_nWeaponState[WeaponState::kTier][0] = 1;
  app().m_nWeaponState[WeaponState::kPower][0] = 3;
  app().m_nWeaponState[WeaponState::kReload][0] = 1;
  // g_nLanguage is a global that outlives this test, so the value found here is put back at the
  // end for the tests that follow.
  const int saved = g_nLanguage;
  for (int language : {0, 2}) {
    g_nLanguage = language;
    openShop();
    press(S::kItemLevelUpMain);
    runFor(0.6f);
    auto bar = [&](int tag) { return static_cast<eng::ProgressBar*>(shop()->getChildByTag(tag))->getPercentage(); };
    EXPECT_FLOAT_EQ(bar(210), 60);  // (40 + 80) / 2
    EXPECT_FLOAT_EQ(bar(110), 55);  // (30 + 80) / 2
    EXPECT_FLOAT_EQ(bar(211), 65);
    // Next values and prices come from the row one above the current level: power 3 reads row 4,
    // reload 1 reads row 2.
    EXPECT_EQ(labelOf(1510), std::to_string(app().GetWeaponInfo(0, 4)->nPower));
    EXPECT_EQ(labelOf(1530), changeReal3PointComa(app().GetWeaponInfo(0, 4)->nPowerPrice));
    EXPECT_EQ(labelOf(1531), changeReal3PointComa(app().GetWeaponInfo(0, 2)->nReloadPrice));
    // Language 2 leaves label 1501 empty but still fills 1511.
    EXPECT_EQ(labelOf(1501).empty(), language == 2);
    EXPECT_FALSE(labelOf(1511).empty());
    // The popup's own gold top-up works while it is open.
    press(1, S::kTagPopupMenu);
    step();
    EXPECT_EQ(runningLayer(), "CCsceneCharge");
    EXPECT_EQ(app().m_nChargeTab, 1);
  }
  g_nLanguage = saved;
}

TEST_F(LevelUpTest, TierUpgradeAsksThenRebuildsTheShop) {
  // On tier 0 three stats at 3 are fully raised, so the shop button offers the tier upgrade
  // instead of the level popup.
  for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][0] = 3;
  const struct {
    int gold;
    int text;
  } asks[] = {{4999, 21}, {5000, 22}};
  // The order of the rows matters: the second, with exactly 5000 gold, leaves its question open,
  // and the OK press below answers it. With 4999 the same price is named in text 21 instead of 22.
  for (const auto& a : asks) {
    app().m_nUserData[UserData::kGold] = a.gold;
    openShop();
    ASSERT_EQ(normalPicture(S::kItemLevelUpMain), "shop/upgrade_button_normal.png");
    press(S::kItemLevelUpMain);
    EXPECT_EQ(labelOf(3242), store::formatIntText(app().GetTextData(static_cast<uint8_t>(a.text)), 1, "5,000"));
    EXPECT_FALSE(has(S::kTagArrowMain));
  }
  press(1, 3243);  // OK
  EXPECT_EQ(ids(sent()), std::vector<std::string>{"2/5 0 4"});
  levelAnswer(0, 4, 1, 0);
  EXPECT_EQ(app().m_nWeaponState[WeaponState::kTier][0], 1);
  EXPECT_EQ(readSave("data\\SaveWeapon")[1 + 3], 1);  // weapon 0's tier
  // Comparing pointers tells a rebuilt shop from the old one, since the running layer would have
  // the same name. The old shop must last 1.4 s and be replaced by 1.6 s.
  auto* before = shop();
  runFor(1.4f);
  step();
  EXPECT_EQ(shop(), before);
  runFor(0.2f);
  step();
  EXPECT_NE(shop(), before);
  // The next tier has a higher cap, so the same stats at 3 now count as raisable and the button
  // turns back to the level-up picture.
  EXPECT_EQ(normalPicture(S::kItemLevelUpMain), "shop/levelup_weapon_button_normal.png");
}

TEST_F(LevelUpTest, RefusedTierUpgradeUnlocksTheShop) {
  for (int row = WeaponState::kPower; row <= WeaponState::kMagazine; ++row) app().m_nWeaponState[row][0] = 3;
  openShop();
  press(S::kItemLevelUpMain);
  press(1, 3243);
  sent();
  levelAnswer(0, 4, 0, 0);
  EXPECT_EQ(app().m_nWeaponState[WeaponState::kTier][0], 0);
  EXPECT_FALSE(has(kLoadingIconTag));
  EXPECT_FALSE(shop()->m_bLevelUpSent);
  // A refused tier upgrade shows the same text 68 as a stat refused with result 2.
  EXPECT_EQ(labelOf(500000003), text(68));
  press(0, 500000004);
  // No level popup lies beneath this one, so its OK has to clear the popup flag and enable the
  // main menu directly.
  EXPECT_FALSE(shop()->m_bPopupOpen);
  EXPECT_TRUE(menu()->isEnabled());
}

}  // namespace
