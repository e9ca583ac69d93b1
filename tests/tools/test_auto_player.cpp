// The host's scripted player against the real battle layer: it fights by touch, and of
// a popup's buttons it takes the one that goes on, never one that spends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

class AutoPlayerTest : public BattleFixture {
 protected:
  // Steps frames with the player at the controls until `done` or `seconds` of play.
  bool playUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      step();
      player_.onFrame();
      if (done()) return true;
    }
    return false;
  }
  host::AutoPlayer player_;

  void SetUp() override {
    BattleFixture::SetUp();
    // The fire button's picture as the sample assets give it: half of it lies on screen.
    eng::TextureCache::shared().registerImageSize("gun_shoot_button.png", 260, 240);
    player_.setReport(false);
  }
};

TEST_F(AutoPlayerTest, AimsAndShootsTheWalkersOfAWaveDead) {
  putStageScript(1, 2, {{{1, 100, 1}, {3, 2000, 1}, {0, 2000, 5}}});
  ASSERT_NE(enterAndSetUp(Play{}), nullptr);
  playUntil([] { return false; }, 90);
  EXPECT_EQ(liveCount(), 0u);
  player_.finish();
  EXPECT_GE(player_.lastPlay().kills, 3);
  EXPECT_GE(player_.lastPlay().hits, player_.lastPlay().kills);
  EXPECT_GT(player_.lastPlay().score, 0);
}

// A crate is small and first shows when its drop starts: the player waits for it to
// show, breaks it with a few rounds, and leaves what it held alone.
TEST_F(AutoPlayerTest, BreaksACrateWithAFewRounds) {
  putStageScript(1, 2, {{{2, 3000, 991}, {0, 30000, 1}}});
  HelloWorld* layer = enterAndSetUp(Play{});
  ASSERT_NE(layer, nullptr);
  const int before = layer->m_nMainAmmo;
  auto broken = [&] {
    const auto crates = objectsOfKind(991);
    return !crates.empty() && crates.front().dead;
  };
  ASSERT_TRUE(playUntil(broken, 30));
  playUntil([] { return false; }, 5);
  // What it held may refill the gun by three magazines; either way few rounds went.
  int fired = before - layer->m_nMainAmmo;
  if (fired < 0) fired += 3 * layer->m_nMagazine[0];
  EXPECT_GT(fired, 0);
  EXPECT_LE(fired, 3);
}

// Dark armour shows "miss" to the rifle: the player takes the pistol, whose rounds go
// through, and kills the armoured walker.
TEST_F(AutoPlayerTest, TakesAnotherGunAgainstDarkArmour) {
  putStageScript(1, 2, {{{1, 100, 35}, {0, 30000, 1}}});
  Play play;
  play.equipped = {1, 3};
  HelloWorld* layer = enterAndSetUp(play);
  ASSERT_NE(layer, nullptr);
  auto armouredDead = [&] {
    const auto walkers = objectsOfKind(35);
    return !walkers.empty() && walkers.front().dead;
  };
  EXPECT_TRUE(playUntil(armouredDead, 12)) << "far fewer seconds than the rifle's rounds last";
  EXPECT_EQ(layer->m_nGunType, 3);
}

// One air support is carried: the player keeps it for a barricade at half its life or
// below, and never bombs while an escort is on the field, as the bombs spare no one.
TEST_F(AutoPlayerTest, CallsAirSupportForABarricadeInDangerButNeverOverAnEscort) {
  const struct {
    const char* name;
    uint16_t lastType;  // of the five that walk in together
    float life;    // the life bar, in percent
    bool called;
  } cases[] = {
      {"full life", 1, 100, false},
      {"half life", 1, 45, true},
      {"half life, the escort Ray on the field", 33, 45, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    putStageScript(1, 2, {{{0, 100, 1}, {1, 100, 1}, {2, 100, 1}, {3, 100, 1}, {4, 100, c.lastType}, {0, 30000, 1}}});
    Play play;
    play.items[3] = 1;
    HelloWorld* layer = enterAndSetUp(play);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->m_nAirSingle, 1);
    ASSERT_TRUE(playUntil([&] { return liveCount() >= 5; }, 10));
    layer->m_pLifeBar->setPercentage(c.life);
    EXPECT_EQ(playUntil([&] { return layer->m_nAirSingle == 0; }, 3), c.called);
  }
}

// Nothing takes a hit for two minutes (the escorts it holds fire on come first): the
// player takes the play as stopped and leaves it by the pause menu.
TEST_F(AutoPlayerTest, LeavesAStagePlayThatHitNothingForTwoMinutesByThePauseMenu) {
  putStageScript(1, 2, {{{0, 46000, 33}, {2, 46000, 33}, {0, 46000, 1}}});
  HelloWorld* layer = enterAndSetUp(Play{});
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(playUntil([&] { return layer->m_bPaused; }, 110));
  EXPECT_TRUE(playUntil([&] { return layer->m_bPaused; }, 20));
}

// A bombing run's last kill may be a walker that had just come on, and the gold sack
// falls there (at x 30 from the kill, then up to 18 left or 9 right), left of the
// sight's reach with the view at its left end. A shot lands right of the sight, so the
// player shoots the sack from the reach's end and the play ends.
TEST_F(AutoPlayerTest, ShootsAGoldSackLeftOfTheSightsReachFromItsEnd) {
  putStageScript(1, 2, {{{0, 30000, 1}}});
  HelloWorld* layer = enterAndSetUp(Play{});
  ASSERT_NE(layer, nullptr);
  layer->m_bSpawnOn = false;
  layer->createBogupBox(30, 200, 993);
  EXPECT_TRUE(playUntil([&] { return layer->m_bAutoCollectGold; }, 30)) << "the sack is hit";
}

// A duck swims off at the far side: where a mission counts ducks, the player shoots the
// duck before the walker that came on first; where none does, the nearest one first.
TEST_F(AutoPlayerTest, ShootsFirstWhatAMissionCountsAndLeavesTheField) {
  const struct {
    const char* name;
    int stage;  // of world 3: 3-2 counts ducks, 3-1 does not
    bool duckFirst;
  } cases[] = {{"a duck mission", 2, true}, {"no duck mission", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    putStageScript(3, c.stage, {{{2, 100, 5}, {2, 1500, 10}, {0, 60000, 1}}});
    Play play;
    play.world = 3;
    play.stage = c.stage;
    ASSERT_NE(enterAndSetUp(play), nullptr);
    auto dead = [&](int kind) {
      const auto objects = objectsOfKind(kind);
      return !objects.empty() && objects.front().dead;
    };
    const int walker = MonsterKind::NormalZom;  // script type 5
    ASSERT_TRUE(playUntil([&] { return dead(walker) || dead(MonsterKind::SwimDuck); }, 40));
    EXPECT_EQ(dead(MonsterKind::SwimDuck), c.duckFirst);
    EXPECT_NE(dead(walker), c.duckFirst);
  }
}

// Counts which popup button was tapped.
class Buttons : public eng::Ref {
 public:
  void spend(eng::Ref*) { ++spent; }
  void goOn(eng::Ref*) { ++wentOn; }
  int spent = 0, wentOn = 0;
};

TEST_F(AutoPlayerTest, TapsThePopupButtonThatGoesOnAndNeverOneThatSpends) {
  const struct {
    const char* spendPicture;
    const char* goOnPicture;
  } popups[] = {
      {"shop/buy_button_normal.png", "popup/ok_button_normal.png"},
      {"shop/buy_medal_button_normal.png", "playscene_ui/play_button_normal.png"},
      {"ranking_scene_ui/ready_button_normal.png", "playscene_ui/new_result/ranking_menu_button_normal.png"},
  };
  HelloWorld* layer = enterAndSetUp(Play{});
  ASSERT_NE(layer, nullptr);
  for (const auto& p : popups) {
    SCOPED_TRACE(p.goOnPicture);
    Buttons buttons;
    auto* spend = eng::MenuItemImage::create(p.spendPicture, p.spendPicture, &buttons, ENG_MENU(Buttons::spend));
    auto* goOn = eng::MenuItemImage::create(p.goOnPicture, p.goOnPicture, &buttons, ENG_MENU(Buttons::goOn));
    spend->setPosition(200, 150);
    goOn->setPosition(280, 150);
    auto* menu = eng::Menu::create({spend, goOn});
    menu->setPosition(0, 0);
    layer->addChild(menu, 1000, 777);
    EXPECT_TRUE(playUntil([&] { return buttons.wentOn > 0; }, 2));
    EXPECT_EQ(buttons.spent, 0);
    layer->removeChild(menu, true);
  }
}

}  // namespace
