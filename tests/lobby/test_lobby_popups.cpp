// The lobby's reward and test-weapon popups.
#include <gtest/gtest.h>

#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "LobbyFixture.h"

namespace {

// The popups are chosen while the lobby is being built, so a test sets the app() fields first and
// opens the lobby afterwards. The helpers then look nodes up by tag in the lobby that is running
// at that moment.
class LobbyPopupTest : public LobbyFixture {
 protected:
  // A lobby opened with the reward popup, closed at once: the test-weapon popup is up.
  void openTestWeapon(int weapon) {
    app().m_bRewardShown = true;
    app().m_nTestWeapon = weapon;
    openLobby();
    ASSERT_NE(lobby()->getChildByTag(CCsceneRankingScene::kTagPopupFrame), nullptr);
    // Item 0 closes the reward popup. The test-weapon popup that follows uses the same frame and
    // menu tags, so the same lookups now reach the second popup.
    tapItem(button(CCsceneRankingScene::kTagPopupMenu, 0));
  }
  // Lets 0.6 s pass before reading, so the bars are compared at the value they end on. Adding 0.5
  // before the cast rounds to the nearest whole number: 64.999 reads as 65, not 64. A missing bar
  // gives -1, which no expected row contains.
  std::vector<int> barTargets() {
    runFor(0.6f);
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) {
      auto* bar = dynamic_cast<eng::ProgressBar*>(lobby()->getChildByTag(CCsceneRankingScene::kTagWeaponBar + i));
      out.push_back(bar ? static_cast<int>(bar->getPercentage() + 0.5f) : -1);
    }
    return out;
  }
  std::string picture(int tag) {
    auto* s = dynamic_cast<eng::Sprite*>(lobby()->getChildByTag(tag));
    return s ? s->getPicture() : "<none>";
  }
  // Looks at the lobby's direct children only, and a lobby without a menu also counts as enabled.
  bool allMenusEnabled() {
    for (eng::Node* n : lobby()->getChildren())
      if (auto* m = dynamic_cast<eng::Menu*>(n); m && !m->isEnabled()) return false;
    return true;
  }
};

TEST_F(LobbyPopupTest, RewardPopupOpensWithTheLobbyAndLeadsToTheTestWeapon) {
  app().m_bRewardShown = true;
  openLobby();
  EXPECT_EQ(picture(CCsceneRankingScene::kTagPopupFrame), "popup/popup_reard_frame.png");
  EXPECT_TRUE(lobby()->isPopupOpen());
  EXPECT_FALSE(table()->isTouchEnabled());
  EXPECT_FALSE(static_cast<eng::Menu*>(lobby()->getChildByTag(CCsceneRankingScene::kTagButtons))->isEnabled());
  // The buttons under the popup do nothing.
  tapItem(button(CCsceneRankingScene::kTagButtons, 3));
  step();
  ASSERT_NE(lobby(), nullptr);

  tapItem(button(CCsceneRankingScene::kTagPopupMenu, 0));
  // Closing clears the flag, and that is what keeps the next openLobby() from showing the reward
  // again.
  EXPECT_FALSE(app().m_bRewardShown);
  EXPECT_EQ(picture(CCsceneRankingScene::kTagPopupFrame), "ranking_scene_ui/test_weapon/exp_start_frame.png");
  EXPECT_TRUE(lobby()->isPopupOpen());

  // No reward: no popup at all.
  openLobby();
  EXPECT_EQ(lobby()->getChildByTag(CCsceneRankingScene::kTagPopupFrame), nullptr);
  EXPECT_FALSE(lobby()->isPopupOpen());
}

TEST_F(LobbyPopupTest, TestWeaponNameBarsAndPicture) {
  struct Row {
    int weapon;
    int levelsOf, power, reload, magazine;
    std::string name;
    std::vector<int> bars;
    std::string picture;
  };
  // levelsOf is the index whose levels the popup must use, which is not always the weapon id: 7
  // reads index 6 and the unknown 99 reads index 0.
  const Row rows[] = {
      {2, 2, 3, 1, 0, text(71), {65, 95, 42, 65}, "shop/buy_and_change_weapon/weapon_2_0_0.png"},
      {7, 6, 2, 0, 1, "우버샷건", {105, 20, 30, 15}, "shop/buy_and_change_weapon/weapon_7_0_0.png"},
      // An id without a picture shows weapon 0's name, levels, bases and picture.
      {99, 0, 1, 2, 3, text(69), {45, 65, 47, 57}, "shop/buy_and_change_weapon/weapon_0_0_0.png"},
  };
  for (const Row& r : rows) {
    // The levels live in app() and outlast a row. Without this reset, a popup that reads the wrong
    // index could pick up an earlier row's levels.
    for (auto& row : app().m_nWeaponState)
      for (auto& v : row) v = 0;
    app().m_nWeaponState[WeaponState::kPower][r.levelsOf] = r.power;
    app().m_nWeaponState[WeaponState::kReload][r.levelsOf] = r.reload;
    app().m_nWeaponState[WeaponState::kMagazine][r.levelsOf] = r.magazine;
    openTestWeapon(r.weapon);
    EXPECT_EQ(labelOf(CCsceneRankingScene::kTagWeaponName), r.name) << r.weapon;
    EXPECT_EQ(picture(CCsceneRankingScene::kTagWeaponPicture), r.picture) << r.weapon;
    // Bar percentages above 100 are held at 100.
    std::vector<int> expected;
    // Weapon 7's first bar comes to 105, so 100 is expected, while its 20, 30 and 15 stay as they
    // are.
    for (int b : r.bars) expected.push_back(std::min(b, 100));
    EXPECT_EQ(barTargets(), expected) << r.weapon;
  }
}

TEST_F(LobbyPopupTest, TryMarksTheNextPlayAndCloseRestoresTheLobby) {
  // A tab other than 0 is chosen, so the later check that the menus are enabled again covers that
  // tab's menu.
  app().m_nRankTab = 1;
  openTestWeapon(3);
  tapItem(button(CCsceneRankingScene::kTagPopupMenu, 1));
  tapItem(button(CCsceneRankingScene::kTagPopupMenu, 1));
  EXPECT_TRUE(app().m_bWeaponTest);
  EXPECT_NE(lobby()->getChildByTag(CCsceneRankingScene::kTagPopupMenu), nullptr) << "trying keeps the popup open";

  tapItem(button(CCsceneRankingScene::kTagPopupMenu, 0));
  for (int tag : {6641, 6642, 6644, 1244, 110, 111, 112, 113, 1340})
    EXPECT_EQ(lobby()->getChildByTag(tag), nullptr) << tag;
  EXPECT_FALSE(lobby()->isPopupOpen());
  EXPECT_TRUE(table()->isTouchEnabled());
  EXPECT_TRUE(allMenusEnabled()) << "the chosen tab's menu too";
  // This same button was dead under the reward popup. Now it leaves the lobby, so lobby() is null
  // after the step.
  tapItem(button(CCsceneRankingScene::kTagButtons, 3));
  step();
  EXPECT_EQ(lobby(), nullptr);
}

}  // namespace
