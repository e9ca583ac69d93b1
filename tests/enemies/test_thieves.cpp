/*
 * Checks the two thieves, which hide on their way and escape at the goal without striking, and
 * whose death rules differ from the plain walkers. Both are driven as HidingWalker where they
 * behave alike, and separately where they lose hit points differently. Each test spawns a thief,
 * runs the clock, and compares its flags, position and the reports gathered by the fixture. Random
 * draws are scripted just before a fatal hit, since it consumes them.
 */
#include "BandBattleStandIn.h"
#include "enemies/CCObjectMonsterGoldThief.h"
#include "enemies/CCObjectMonsterThief.h"

namespace {

constexpr float kTol = 0.05f;

class Thieves : public BandBattleStandIn {};

TEST_F(Thieves, EscapeAtTheGoalLeavesOneSecondLaterWithoutHarm) {
  // Step 150: the hide starting at 450 (3.1 s) still runs when the goal is reached (5.1 s).
  for (bool gold : {false, true}) {
    SCOPED_TRACE(gold ? "gold thief" : "thief");
    clearNotices();
    const EnemyRow row{.walkTime = 5};
    // One branch is cast to the shared base so that both have a common type; the other converts by
    // itself.
    HidingWalker* t = gold ? static_cast<HidingWalker*>(spawn<CCObjectMonsterGoldThief>(150, row))
                           : spawn<CCObjectMonsterThief>(150, row);
    eng::RefGuard keep(t);  // read after the battle removed it
    const int key = t->m_nKey;
    EXPECT_NEAR(secondsUntilAt(t, 750), 5.1f, kTol);
    // With a step of 150 the points are 150, 300, 450 and so on. None falls in the first band, and
    // 450 falls in the second.
    EXPECT_TRUE(!t->m_bHideBand1 && t->m_bHideBand2);
    EXPECT_EQ(t->numberOfRunningActions(), 0u) << "the running hide is stopped";
    EXPECT_GT(t->m_pBody->numberOfRunningActions(), 0u) << "escape animation";
    EXPECT_NEAR(secondsUntil("removeCCNpc"), 1.0f, kTol);
    EXPECT_TRUE(t->m_bHidden) << "a hide cut short by the goal never clears the flag";
    EXPECT_FALSE(t->m_bDead);
    EXPECT_FALSE(onField(key));
    EXPECT_EQ(noticeCount("damage10BTG"), 0u);
    EXPECT_TRUE(kills.empty());
  }
}

TEST_F(Thieves, GoldThiefLosesTenPerHitWhateverTheWeaponAndModes) {
  struct Case {
    int level;
    EnemyModes modes;
    int gun, damage;
    int hitsToDie;
  };
  const Case cases[] = {
      {1, {}, 0, 1000, 3},                                         // 25 -> 15 -> 5 -> -5
      {1, {}, 3, 1, 3},                                            // the damage plays no part
      {7, EnemyModes{.colour = 2, .head = 1, .hp = 3}, 6, 50, 3},  // no level or mode factor
      {1, {}, 999, 1, 1},  // the air strike and the gas splash kill at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gun " << c.gun << " level " << c.level);
    kills.clear();
    CCObjectMonsterGoldThief* g =
        spawn<CCObjectMonsterGoldThief>(150, EnemyRow{.hp = 25, .defence = 4}, 750, c.level, c.modes);
    EXPECT_EQ(g->m_nHp, 25);
    runFor(1);
    // The fatal hit takes a mirror draw, and weapon 6 needs a direction and a distance as well.
    // The other weapons leave the surplus unused.
    eng::random::script({0, 0, 0});
    // One hit fewer than needed, so the thief must still be alive after the loop. For weapon 999
    // the loop does not run.
    for (int hit = 1; hit < c.hitsToDie; ++hit) g->damageNpc(c.damage, 0, 0, c.gun, 0);
    EXPECT_FALSE(g->m_bDead);
    g->damageNpc(c.damage, 0, 0, c.gun, 0);
    EXPECT_TRUE(g->m_bDead);
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].type, 34);
  }
}

TEST_F(Thieves, ThiefTakesTheTemplateHitRuleAndLevel) {
  CCObjectMonsterThief* t = spawn<CCObjectMonsterThief>(150, EnemyRow{.hp = 100, .defence = 5}, 750, 2);
  // Level 2 raises 100 to 150. The hit then takes 25 - 5 = 20, as defence counts here, unlike for
  // the gold thief.
  EXPECT_EQ(t->m_nHp, 150);
  t->damageNpc(25, 0, 0, 0, 0);
  EXPECT_EQ(t->m_nHp, 130);
}

TEST_F(Thieves, MirroredDeathMovesFifteenLeftBeforeTheKillReport) {
  for (long draw : {0L, 1L}) {
    kills.clear();
    CCObjectMonsterThief* t = spawn<CCObjectMonsterThief>(150, EnemyRow{.hp = 1});
    runFor(2.1f);
    const float x = t->getPositionX();
    eng::random::script({draw});
    t->damageNpc(5, 0, 0, 0, 0);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].x, static_cast<int>(x - (draw ? 15 : 0)) + 30);
    EXPECT_EQ(t->m_pBody->isFlipX(), draw == 1);
    // The sounds are not cleared between the rounds, so the count is 1 after the first and 2 after
    // the second.
    EXPECT_EQ(effectCount("zombie/die/EFF_Zom_Death_Male_Common"), draw + 1u);
  }
}

TEST_F(Thieves, WeaponSevenThrowsOneTimeInTenWithoutSpin) {
  struct Case {
    std::vector<long> draws;  // mirror, chance, direction, distance, height
    float dx;
  };
  // Draws of 10 and 0 both throw, being multiples of ten. Direction 1 is odd and goes right by 39;
  // direction 2 is even and goes left by twice as far.
  for (const Case& c : {Case{{0, 10, 1, 19, 29}, 39}, Case{{0, 0, 2, 19, 29}, -78}, Case{{0, 3}, 0}}) {
    CCObjectMonsterThief* t = spawn<CCObjectMonsterThief>(150, EnemyRow{.hp = 1});
    runFor(2.1f);
    const float x = t->getPositionX();
    eng::random::script(c.draws);
    t->damageNpc(5, 0, 0, 7, 0);
    EXPECT_EQ(eng::random::drawsTaken(), c.draws.size());
    runFor(0.6f);
    EXPECT_NEAR(t->getPositionX(), x + c.dx, 0.01f);
    EXPECT_FLOAT_EQ(t->getRotation(), 0);
  }
}

TEST_F(Thieves, HitsAfterDeathChangeNothing) {
  CCObjectMonsterGoldThief* g = spawn<CCObjectMonsterGoldThief>(150, EnemyRow{.hp = 10});
  eng::random::script({0});
  // 10 - 10 is exactly zero, which already counts as dead. Even weapon 999, which kills at once,
  // has no effect after that.
  g->damageNpc(1, 0, 0, 0, 0);
  clearNotices();
  g->damageNpc(1, 0, 0, 999, 0);
  EXPECT_EQ(g->m_nHp, 0);
  EXPECT_TRUE(notices().empty());
}

}  // namespace
