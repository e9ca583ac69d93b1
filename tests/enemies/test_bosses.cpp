/*
 * These tests run boss enemies on a simulated battlefield frame by frame and check what the rest
 * of the game would notice: posted notices, sounds, energy bars, random draws and positions. A
 * test spawns a boss from a row of table values and a set of modes, steps time until it reaches a
 * goal or receives damage, then compares the outcome with a table of cases. Random draws are
 * scripted before the hit that uses them, so their order is part of what is tested. Several cases
 * share one battlefield, so recorded notices, sounds and throws are cleared between cases wherever
 * they are counted.
 */
#include <functional>

#include "BandBattleStandIn.h"
#include "enemies/CCObjectMonsterBoss1.h"
#include "enemies/CCObjectMonsterBoss2.h"
#include "enemies/CCObjectMonsterBoss3.h"
#include "enemies/CCObjectMonsterMiniBoss1.h"
#include "enemies/CCObjectMonsterMiniBoss2.h"
#include "enemies/EnergyBar.h"
#include "engine/ProgressBar.h"

namespace {

// Slack in seconds for measured event times, because an event is only seen at the end of the frame
// in which it happens.
constexpr float kTol = 0.05f;

class Bosses : public BandBattleStandIn {
 protected:
  using Maker = std::function<CCObjectMonster*(const EnemyRow&, const EnemyModes&)>;
  struct Kind {
    const char* name;
    Maker make;
  };
  // Mini bosses are left out because they carry no energy bar. The makers capture the fixture by
  // reference, so the returned list must not outlive the running test.
  std::vector<Kind> bossesWithBars() {
    return {{"Boss1", [&](const EnemyRow& r, const EnemyModes& m) { return spawn<CCObjectMonsterBoss1>(150, r, 750, 1, m); }},
            {"Boss2", [&](const EnemyRow& r, const EnemyModes& m) { return spawn<CCObjectMonsterBoss2>(150, r, 750, 1, m); }},
            {"Boss3", [&](const EnemyRow& r, const EnemyModes& m) { return spawn<CCObjectMonsterBoss3>(150, r, 750, 1, m); }}};
  }
  // Finds the bar by its tag among the boss's children, so it only suits a boss that was given
  // one.
  static float shown(const CCObjectMonster* m) {
    return eng::childAs<eng::ProgressBar>(m, EnergyBar::kBarTag)->getPercentage();
  }
  // Game time derived from the frame counter. It moves only when the test steps frames, so
  // differences between two readings do not depend on real time.
  float now() const { return static_cast<float>(eng::Director::shared().getFrameCount()) * kFrame; }
};

TEST_F(Bosses, BarFollowsHitPointsAtOnceAndClampsForDisplay) {
  struct Case {
    int defence, damage;
    float shown;
    bool dead;
  };
  // The hit points left are 1000 + defence - damage, shown as a whole percentage. 333 damage
  // leaves 667, shown as 66; 1005 leaves -5, shown as 0; 1 damage against defence 5 gives 1004,
  // shown as 100. Exactly 0 hit points already counts as dead.
  const Case cases[] = {{0, 333, 66, false}, {0, 1005, 0, true}, {0, 1000, 0, true}, {5, 1, 100, false}};
  for (const Kind& k : bossesWithBars()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " hit " << c.damage);
      CCObjectMonster* b = k.make(EnemyRow{.hp = 1000, .defence = c.defence}, {});
      EXPECT_EQ(shown(b), 100);
      // A fatal hit may draw random numbers, so enough values are scripted for each class. How
      // many are used is checked in the death test.
      eng::random::script({0, 0, 0});
      b->damageNpc(c.damage, 0, 0, 0, 0);
      EXPECT_EQ(shown(b), c.shown) << "set at once, no action";
      EXPECT_EQ(b->m_bDead, c.dead);
    }
  }
}

TEST_F(Bosses, BarMeasuresAgainstTheHitPointsTheBossStartsWith) {
  for (const Kind& k : bossesWithBars()) {
    SCOPED_TRACE(k.name);
    // The mode doubles 500 to 1000, so 250 damage leaves 75 percent. Measured against the table's
    // 500, the remaining 750 would be clamped to a full bar.
    CCObjectMonster* b = k.make(EnemyRow{.hp = 500}, EnemyModes{.hp = 2});
    EXPECT_EQ(b->m_nHp, 1000);
    EXPECT_EQ(b->m_nMaxHp, 1000);
    b->damageNpc(250, 0, 0, 0, 0);
    EXPECT_EQ(shown(b), 75);
  }
  // Boss1 and Boss2 copy the maximum at set-up too; the start overwrites it.
  CCObjectMonsterBoss1* b1 = build<CCObjectMonsterBoss1>(150, EnemyRow{.hp = 100}, 750, 2);
  // build stops before the start, which makes the first of the two copies visible: 100 hit points
  // have become 150 at set-up.
  EXPECT_EQ(b1->m_nMaxHp, 150);
  // The mode is set after set-up and takes effect at the start: 150 x 3 for hit points x 1.2 for
  // colour 2 gives 540.
  b1->setMode(2, 0, 3, 0);
  b1->start_go_monster();
  EXPECT_EQ(b1->m_nMaxHp, 540);
}

TEST_F(Bosses, StrikeTimesAfterReachingTheGoal) {
  struct Case {
    const char* name;
    std::function<CCObjectMonster*()> make;
    // Seconds from arrival to each strike expected within the 4.7 s window. With an interval of 2
    // s, Boss3 strikes in pairs 0.3 s apart, beginning on arrival, while Boss2 has a first gap of
    // 2.2 s before settling to 2 s.
    std::vector<float> strikes;
    const char* sound;
  };
  const EnemyRow row{.damage = 4, .interval = 2, .walkTime = 10};
  const Case cases[] = {
      {"Boss1", [&] { return spawn<CCObjectMonsterBoss1>(150, row); }, {0.4f, 2.4f, 4.4f}, "zombie/EFF_Zom_Att_Boss"},
      {"Boss2", [&] { return spawn<CCObjectMonsterBoss2>(150, row); }, {0.4f, 2.6f, 4.6f}, "zombie/EFF_Zom_Att_Boss"},
      {"Boss3", [&] { return spawn<CCObjectMonsterBoss3>(150, row); }, {0, 0.3f, 2.0f, 2.3f, 4.0f, 4.3f},
       "zombie/EFF_Zom_Att_Common"},
      {"MiniBoss1", [&] { return spawn<CCObjectMonsterMiniBoss1>(150, row); }, {0.4f, 2.4f, 4.4f},
       "zombie/EFF_Zom_Att_Common"},
      {"MiniBoss2", [&] { return spawn<CCObjectMonsterMiniBoss2>(150, row); }, {0.4f, 2.4f, 4.4f},
       "zombie/EFF_Zom_Att_Common"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    audio().clearCalls();
    CCObjectMonster* b = c.make();
    backgroundPhase = -1;  // Boss2 throws at 300 and 525 unaccepted, which only delays its arrival
    ASSERT_GT(secondsUntilAt(b, 750, 20), 0);
    const float arrival = now();
    std::vector<float> got;
    // The window is long enough for the latest expected strike at 4.6 s and ends before another
    // round is due.
    while (now() - arrival < 4.7f) {
      // The count is read before stepping, so a strike made in the arrival frame itself is
      // recorded with time 0, as Boss3 needs.
      const size_t before = noticeCount("damage10BTG");
      if (before > got.size()) got.push_back(now() - arrival);
      step();
    }
    // The last step of the loop may have produced a strike after the count was read, so it is
    // collected here.
    if (noticeCount("damage10BTG") > got.size()) got.push_back(now() - arrival);
    ASSERT_EQ(got.size(), c.strikes.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.strikes[i], kTol) << "strike " << i + 1;
    EXPECT_EQ(effectCount(c.sound), c.strikes.size());
    if (std::string(c.name) == "MiniBoss2") {
      EXPECT_EQ(effectCount("weapon/shoot/EFF_Weapon_Att_Launcher"), c.strikes.size());
    }
    for (const std::string& t : texts("damage10BTG")) EXPECT_EQ(t, "4");
    // Far more damage than any hit points left, to prove that death stops the repeating strikes.
    // The 5 s that follow would hold at least two more intervals.
    b->damageNpc(100000, 0, 0, 0, 0);
    const size_t struck = noticeCount("damage10BTG");
    runFor(5);
    EXPECT_EQ(noticeCount("damage10BTG"), struck) << "no strike after death";
  }
}

TEST_F(Bosses, Boss2ThrowsInTheBandsItsStepPointsHitUntilMarked) {
  // Step 120 (goal 840, 7 s): points 120, 240, 360, 480, 600, 720.
  struct Case {
    // The phase the battle accepts a throw for. With -1 no throw is accepted, so both bands are
    // tried and the boss stays unmarked. With 1 the first throw marks it and the second band is
    // skipped. With 2 the first is refused and the second marks it.
    int phase;
    std::vector<int> bands;
  };
  for (const Case& c : {Case{-1, {1, 2}}, Case{1, {1}}, Case{2, {1, 2}}}) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase);
    throws.clear();
    backgroundPhase = c.phase;
    CCObjectMonsterBoss2* b = spawn<CCObjectMonsterBoss2>(150, EnemyRow{.walkTime = 7}, 840);
    ASSERT_GT(secondsUntilAt(b, 840, 20), 0);
    ASSERT_EQ(throws.size(), c.bands.size());
    for (size_t i = 0; i < throws.size(); ++i) {
      EXPECT_EQ(throws[i].name, "AttDuckNpc");
      EXPECT_EQ(throws[i].info.count, c.bands[i]);
      EXPECT_FLOAT_EQ(throws[i].info.x, c.bands[i] == 1 ? 480 : 720);
    }
    EXPECT_EQ(b->m_bAttacked, c.phase == 1 || c.phase == 2);
    // This boss is still alive at its goal, so its scheduled callbacks are stopped before the next
    // case begins.
    b->unscheduleAllSelectors();
  }
}

TEST_F(Bosses, DeathTimingsSoundsAndBars) {
  struct Case {
    const char* name;
    std::function<CCObjectMonster*()> make;
    // Seconds from the fatal hit to the removal notice.
    float removal;
    const char* sound;
    // barFades is only checked for a boss with a bar: Boss3 has one that stays opaque during the
    // death, unlike those of Boss1 and Boss2.
    bool bar, barFades;
    size_t draws;  // draws taken by a gun-0 kill: the mirror draw or none
  };
  const EnemyRow row{.hp = 1};
  const Case cases[] = {
      {"Boss1", [&] { return spawn<CCObjectMonsterBoss1>(150, row); }, 2.5f, "zombie/die/EFF_Zom_Death_Boss", true, true, 1},
      {"Boss2", [&] { return spawn<CCObjectMonsterBoss2>(150, row); }, 2.5f, "zombie/die/EFF_Zom_Death_Boss", true, true, 0},
      {"Boss3", [&] { return spawn<CCObjectMonsterBoss3>(150, row); }, 2.0f, "zombie/die/EFF_Zom_Death_Male_Common", true,
       false, 0},
      {"MiniBoss1", [&] { return spawn<CCObjectMonsterMiniBoss1>(150, row); }, 2.0f, "zombie/die/EFF_Zom_Death_Boss",
       false, false, 1},
      {"MiniBoss2", [&] { return spawn<CCObjectMonsterMiniBoss2>(150, row); }, 2.0f, "zombie/die/EFF_Zom_Death_Boss",
       false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    audio().clearCalls();
    CCObjectMonster* b = c.make();
    EXPECT_EQ(b->getChildByTag(EnergyBar::kBackgroundTag) != nullptr, c.bar);
    EXPECT_EQ(b->getChildByTag(EnergyBar::kBarTag) != nullptr, c.bar);
    runFor(1);
    // One value is enough for the classes that draw on death; the others must leave it untouched,
    // which the count of draws taken shows.
    eng::random::script({1});
    b->damageNpc(5, 0, 0, 0, 0);
    EXPECT_EQ(eng::random::drawsTaken(), c.draws);
    EXPECT_EQ(effectCount(c.sound), 1u);
    // One second after the hit the removal is still ahead for each class, so the children can
    // still be read and a fade is under way.
    runFor(1);
    if (c.bar) {
      EXPECT_EQ(b->getChildByTag(EnergyBar::kBackgroundTag)->getOpacity() < 255, c.barFades);
    }
    clearNotices();
    b->damageNpc(5, 0, 0, 0, 0);
    EXPECT_TRUE(notices().empty()) << "a hit after death";
    // The second already spent since the fatal hit is added back, so a removal at 2.5 s is seen
    // here after another 1.5 s.
    EXPECT_NEAR(secondsUntil("removeCCNpc") + 1, c.removal, kTol);
    // Runs well past the removal to show that the second hit did not schedule another one.
    runFor(6);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  }
}

TEST_F(Bosses, KnockBackDrawsByClassAndWeapon) {
  struct Case {
    const char* name;
    std::function<CCObjectMonster*()> make;
    bool mirror, spin;  // mirror draw; weapon 7 spin jump one time in five
  };
  const EnemyRow row{.hp = 1};
  const Case cases[] = {
      {"Boss1", [&] { return spawn<CCObjectMonsterBoss1>(150, row); }, true, true},
      {"Boss2", [&] { return spawn<CCObjectMonsterBoss2>(150, row); }, false, false},
      {"Boss3", [&] { return spawn<CCObjectMonsterBoss3>(150, row); }, false, true},
      {"MiniBoss1", [&] { return spawn<CCObjectMonsterMiniBoss1>(150, row); }, true, true},
      {"MiniBoss2", [&] { return spawn<CCObjectMonsterMiniBoss2>(150, row); }, true, true},
  };
  for (const Case& c : cases) {
    for (int gun : {6, 7}) {
      SCOPED_TRACE(testing::Message() << c.name << " gun " << gun);
      CCObjectMonster* b = c.make();
      runFor(1.1f);
      // Stops the walk, so that any change of x measured below comes from the knock-back alone.
      b->stopAllActions();
      const float x = b->getPositionX();
      std::vector<long> draws;
      if (c.mirror) draws.push_back(0);
      // The draws must be listed in the order the code takes them: the mirror draw first, then
      // direction and distance.
      if (gun == 6) draws.insert(draws.end(), {1, 13});            // +13
      if (gun == 7 && c.spin) draws.insert(draws.end(), {0, 1, 10, 10});  // +110, height 60
      eng::random::script(draws);
      b->damageNpc(5, 0, 0, gun, 0);
      EXPECT_EQ(eng::random::drawsTaken(), draws.size());
      // Long enough for the throw or jump to finish, yet before the earliest removal at 2 s, so
      // the boss can still be read.
      runFor(0.85f);
      const float dx = gun == 6 ? 13.0f : c.spin ? 110.0f : 0.0f;
      EXPECT_NEAR(b->getPositionX(), x + dx, 0.01f);
      // The spin jump ends after two full turns. Without it the boss must not be rotated at all.
      EXPECT_FLOAT_EQ(b->getRotation(), gun == 7 && c.spin ? 720.0f : 0.0f);
      // Lets the dead boss be removed before the next one is spawned.
      runFor(3);
    }
  }
}

TEST_F(Bosses, MiniWaveScalesBoss1ToSevenTenths) {
  // Colour 3 is the mini wave. Besides the scale, each start under it posts one notice, hence
  // three for the three bosses.
  const EnemyModes mini{.colour = 3};
  EXPECT_FLOAT_EQ(spawn<CCObjectMonsterBoss1>(150, {}, 750, 1, mini)->getScale(), 0.7f);
  EXPECT_FLOAT_EQ(spawn<CCObjectMonsterBoss2>(150, {}, 750, 1, mini)->getScale(), 0.8f);
  EXPECT_FLOAT_EQ(spawn<CCObjectMonsterBoss3>(150, {}, 750, 1, mini)->getScale(), 0.8f);
  EXPECT_EQ(noticeCount("MiniZomCCNpc"), 3u);
}

}  // namespace
