// The shop's doctor: when he comes, what the menu does meanwhile and the arrows he leaves.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Sound.h"

namespace {

using S = CCSceneStore;

// Plants a play count and the two shown flags in the user data, opens the shop and reads back
// whether the doctor came and with which tutorial. The user data outlive a single shop, so a flag
// set on one visit steers the next, and table rows write their inputs again before reopening.
// During his visit the popup flag is set and the main menu is off; the end of his timeline
// releases both and brings the arrows.
class DoctorTest : public ShopFixture {};

TEST_F(DoctorTest, PlayCountAndShownFlagsPickTheTutorial) {
  const struct {
    int plays, weaponShown, levelShown;
    int step;  // -1: none
  } cases[] = {{4, 0, 0, -1}, {5, 0, 0, 0}, {6, 1, 0, -1}, {7, 0, 0, 0}, {7, 1, 0, 1}, {9, 1, 1, -1}};
  // The weapon tutorial starts at 5 plays and the level tutorial at 7, weapon first: 7 plays with
  // neither flag set gives step 0, and step 1 needs the weapon flag already at 1.
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kPlaysStarted] = c.plays;
    app().m_nUserData[UserData::kDoctorWeaponShown] = c.weaponShown;
    app().m_nUserData[UserData::kDoctorLevelShown] = c.levelShown;
    openShop();
    EXPECT_EQ(shop()->m_bPopupOpen, c.step >= 0) << c.plays;
    if (c.step >= 0) {
      EXPECT_EQ(shop()->m_nDoctorStep, c.step);
      EXPECT_EQ(app().m_nUserData[c.step == 0 ? UserData::kDoctorWeaponShown : UserData::kDoctorLevelShown], 1);
      EXPECT_STREQ(g_strBGMFile, "doctor_bg");
    }
  }
}

TEST_F(DoctorTest, TimelineKeepsTheMenuOffUntilHeLeavesThenArrowsBlink) {
  const struct {
    int plays, weaponShown;
    std::vector<int> arrows;
  } cases[] = {{5, 0, {2651, 2652, 2653}}, {7, 1, {2651, 2652}}};
  for (const auto& c : cases) {
    app().m_nUserData[UserData::kPlaysStarted] = c.plays;
    app().m_nUserData[UserData::kDoctorWeaponShown] = c.weaponShown;
    app().m_nUserData[UserData::kDoctorLevelShown] = 0;
    openShop();
    EXPECT_FALSE(menu()->isEnabled());
    runFor(1.9f);
    EXPECT_FALSE(menu()->isEnabled());
    runFor(2.7f);  // 4.6 s: still sliding out
    EXPECT_FALSE(menu()->isEnabled());
    EXPECT_FALSE(has(2651));
    // The runs add up, 1.9 + 2.7 + 0.2 = 4.8 s, so the menu must come back between 4.6 s and 4.8
    // s.
    runFor(0.2f);
    EXPECT_TRUE(menu()->isEnabled());
    EXPECT_FALSE(shop()->m_bPopupOpen);
    for (int tag : c.arrows) EXPECT_TRUE(has(tag)) << tag;
    EXPECT_EQ(has(2653), c.arrows.size() == 3);
    // An item button takes the arrows away.
    press(S::kItemItem1);
    for (int tag : c.arrows) EXPECT_FALSE(has(tag)) << tag;
  }
}

TEST_F(DoctorTest, WeaponTabRequestOpensThePopupAndSkipsTheDoctor) {
  app().m_nUserData[UserData::kPlaysStarted] = 5;
  app().m_nWeaponTabRequest = 11;
  app().m_nTestWeapon = 4;
  openShop();
  EXPECT_TRUE(shop()->m_bWeaponPopupOpen);
  EXPECT_EQ(shop()->m_nWeaponTab, 1);
  EXPECT_EQ(shop()->m_nSelWeapon[1], 4);
  EXPECT_TRUE(has(1241));
  // The flag must stay 0 here, or the skipped tutorial would be lost instead of put off to the
  // next visit.
  EXPECT_EQ(app().m_nUserData[UserData::kDoctorWeaponShown], 0);
  EXPECT_EQ(app().m_nWeaponTabRequest, 0);
  EXPECT_EQ(app().m_nTestWeapon, 99);
  // The next visit has no request: the doctor comes.
  openShop();
  EXPECT_FALSE(shop()->m_bWeaponPopupOpen);
  EXPECT_EQ(app().m_nUserData[UserData::kDoctorWeaponShown], 1);
}

}  // namespace
