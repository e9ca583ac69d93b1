/*
 * These tests cover the enemies that walk to the goal without attacking it, together with the
 * hiding they share with thieves and the energy bar above them. An escort moves in one-second
 * steps, may hide when a step ends inside a band, and on arrival posts its kind and leaves a
 * second later. Being killed replaces that exit with the ordinary death. Most tests time these
 * events by stepping frames after spawning, and the last one checks the bar's percentage
 * arithmetic without a battlefield.
 */
#include <functional>

#include "BandBattleStandIn.h"
#include "enemies/CCObjectMonsterDona.h"
#include "enemies/CCObjectMonsterGoldThief.h"
#include "enemies/CCObjectMonsterRay.h"
#include "enemies/CCObjectMonsterThief.h"
#include "enemies/EnergyBar.h"
#include "engine/ProgressBar.h"

namespace {

// Allowed error in seconds for event times, which are observed frame by frame.
constexpr float kTol = 0.05f;

class Escorts : public BandBattleStandIn {
 protected:
  // Looks the bar up by tag on each call, so no pointer is kept beyond the life of its escort.
  eng::ProgressBar* bar(const CCObjectMonster* m) const {
    return eng::childAs<eng::ProgressBar>(m, EnergyBar::kBarTag);
  }
};

TEST_F(Escorts, ArrivalPostsTheKindOnceAndLeavesOneSecondLater) {
  struct Case {
    const char* kind;
    std::function<CCObjectMonster*()> make;
  };
  const EnemyRow row{.walkTime = 10};
  const Case cases[] = {
      {"32", [&] { return spawn<CCObjectMonsterDona>(150, row, 950); }},
      {"33", [&] { return spawn<CCObjectMonsterRay>(150, row, 950); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    clearNotices();
    CCObjectMonster* e = c.make();
    const int key = e->m_nKey;
    // The walk begins 0.1 s after the start, so 10 s of walking end at 10.1 s.
    EXPECT_NEAR(secondsUntil("BodyGuardFinshCCNpc"), 10.1f, kTol);
    EXPECT_EQ(texts("BodyGuardFinshCCNpc"), std::vector<std::string>{c.kind});
    EXPECT_NEAR(e->getPositionX(), 950, 0.01f);
    // An escort that arrives is still alive during its last second, so it can be shot in that
    // time.
    EXPECT_FALSE(e->m_bDead);
    EXPECT_NEAR(secondsUntil("removeCCNpc"), 1.0f, kTol);
    EXPECT_FALSE(onField(key));
    runFor(3);
    EXPECT_EQ(noticeCount("BodyGuardFinshCCNpc"), 1u);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
    EXPECT_EQ(noticeCount("damage10BTG"), 0u) << "an escort never strikes";
    EXPECT_TRUE(kills.empty());
  }
}

TEST_F(Escorts, KilledWithinTheLeaveSecondDiesNormallyAndIsRemovedOnce) {
  CCObjectMonsterDona* d = spawn<CCObjectMonsterDona>(150, EnemyRow{.hp = 1, .walkTime = 10}, 950);
  ASSERT_GT(secondsUntil("BodyGuardFinshCCNpc"), 0);
  // Half of the leave second has passed. The removal planned for its end would come 0.5 s from
  // here, so a removal at 2 s shows that death cancelled it.
  runFor(0.5f);
  // Spawning may already have drawn numbers; resetting makes the count below cover the kill alone.
  eng::random::resetCount();
  d->damageNpc(5, 0, 0, 0, 0);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].type, 32);
  EXPECT_EQ(effectCount("zombie/die/EFF_Npc_Death_Female_Common"), 1u);
  EXPECT_EQ(eng::random::drawsTaken(), 0u) << "no mirror draw";
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 2.0f, kTol) << "1 s death animation, 1 s pause";
  runFor(3);
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

// Escorts and thieves share the hide bands (180, 230) and (430, 480), strict bounds.
TEST_F(Escorts, HideBandsHaveStrictEdgesAndNeedAStepPointInside) {
  struct Case {
    int goal;
    // Steps last one second, so the points tested against the bands are the multiples of goal /
    // walk time. For 860 and 4 s they are 215, 430, 645 and 860.
    float walkTime;  // step = goal / walk time
    bool band1, band2;
  };
  const Case cases[] = {
      {900, 15, false, false},  // step 60: points 180 and 480 exactly
      {920, 8, false, true},    // step 115: 230 exactly, 460 inside
      {860, 4, true, false},    // step 215: 215 inside, 430 exactly
      {900, 20, true, true},    // step 45: 225 and 450
      {900, 3, false, false},   // step 300 passes both bands
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "goal " << c.goal << " walk " << c.walkTime);
    const EnemyRow row{.walkTime = c.walkTime};
    // All four classes walk at the same time with the same row, which shows that they share one
    // hiding rule.
    std::vector<HidingWalker*> hiders = {
        spawn<CCObjectMonsterDona>(150, row, c.goal), spawn<CCObjectMonsterRay>(150, row, c.goal),
        spawn<CCObjectMonsterThief>(150, row, c.goal), spawn<CCObjectMonsterGoldThief>(150, row, c.goal)};
    // Covers the 0.1 s before the first step and the whole walk, so each step point has been
    // tested against the bands.
    runFor(c.walkTime + 0.2f);
    for (HidingWalker* h : hiders) {
      EXPECT_EQ(h->m_bHideBand1, c.band1) << h->className();
      EXPECT_EQ(h->m_bHideBand2, c.band2) << h->className();
    }
    runFor(2);
  }
}

TEST_F(Escorts, HideLastsSixSecondsAndHitsStillLand) {
  // Step 45: the fifth move ends at 225 (5.1 s), inside the first band.
  CCObjectMonsterDona* d = spawn<CCObjectMonsterDona>(150, EnemyRow{.hp = 100, .walkTime = 20}, 900);
  runFor(5.0f);
  EXPECT_FALSE(d->m_bHidden);
  runFor(0.15f);
  EXPECT_TRUE(d->m_bHidden);
  // Hiding gives no protection: 100 hit points drop to 90.
  d->damageNpc(10, 0, 0, 0, 0);
  EXPECT_EQ(d->m_nHp, 90);
  EXPECT_EQ(d->getOpacity(), 255) << "the node has no opacity: the fade changes nothing";
  d->pauseZombie();  // the battle's pause freezes the hide with the crawl
  runFor(10);
  EXPECT_TRUE(d->m_bHidden);
  d->resumeZombie();
  // The hide was 0.05 s old when the pause began. Another 5.8 s makes 5.85, still hidden, and the
  // next 0.2 s passes the 6 s. The 10 paused seconds do not count.
  runFor(5.8f);
  EXPECT_TRUE(d->m_bHidden);
  runFor(0.2f);
  EXPECT_FALSE(d->m_bHidden);
}

TEST_F(Escorts, BarShowsTheIntegerPercentageClampedForDisplay) {
  struct Case {
    int hp, defence, damage;
    float shown;
    bool dead;
  };
  // The fraction is dropped: 1 of 3 hit points is 33 percent, not 33.3. Hits add the defence back,
  // so 100 + 5 - 1 gives 104.
  const Case cases[] = {
      {100, 0, 67, 33, false}, {3, 0, 2, 33, false},  // 1 of 3
      {100, 0, 100, 0, true},                         // empty at 0, dies at the same hit
      {100, 0, 105, 0, true},                         // below 0 shows empty
      {100, 5, 1, 100, false},                        // a hit weaker than the defence: 104 of 100 shows full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " - " << c.damage << " + " << c.defence);
    CCObjectMonsterRay* r = spawn<CCObjectMonsterRay>(150, EnemyRow{.hp = c.hp, .defence = c.defence}, 950);
    ASSERT_NE(bar(r), nullptr);
    EXPECT_FLOAT_EQ(bar(r)->getPercentage(), 100);
    runFor(1);
    eng::random::script({1});
    r->damageNpc(c.damage, 0, 0, 0, 0);
    // An escort's bar is read one frame after the hit, while the bosses' tests read theirs without
    // a step.
    step();
    EXPECT_FLOAT_EQ(bar(r)->getPercentage(), c.shown);
    EXPECT_EQ(r->m_bDead, c.dead);
  }
}

TEST_F(Escorts, BarsSitWhereEachEscortShowsThem) {
  CCObjectMonster* d = spawn<CCObjectMonsterDona>(150, {}, 950);
  CCObjectMonster* r = spawn<CCObjectMonsterRay>(150, {}, 950);
  // Background and bar must share one position per escort, or the fill would not lie inside its
  // frame.
  for (int tag : {EnergyBar::kBackgroundTag, EnergyBar::kBarTag}) {
    EXPECT_EQ(d->getChildByTag(tag)->getPosition(), eng::Vec2(20, 4));
    EXPECT_EQ(r->getChildByTag(tag)->getPosition(), eng::Vec2(14, 11.5f));
    EXPECT_EQ(d->getChildByTag(tag)->getZOrder(), 1);
  }
  EXPECT_EQ(bar(d)->getType(), eng::ProgressBar::Type::Bar);
  // With the midpoint at the left edge and change only along x, the bar empties towards the left
  // and keeps its height.
  EXPECT_EQ(bar(d)->getMidpoint(), eng::Vec2(0, 0));
  EXPECT_EQ(bar(d)->getBarChangeRate(), eng::Vec2(1, 0));
}

TEST_F(Escorts, HeadModeOneDoublesHitPointsWithoutAuraOrNotice) {
  CCObjectMonsterDona* d = spawn<CCObjectMonsterDona>(150, EnemyRow{.hp = 100, .walkTime = 10}, 950, 1,
                                                      EnemyModes{.colour = 2, .head = 1, .hp = 2});
  EXPECT_EQ(d->m_nHp, 480);  // x2 mode, x2 head, x1.2 blue
  EXPECT_EQ(d->m_nMaxHp, 480);
  // Colour 2 also makes the escort 1.3 times faster, which shortens the walk time to about 7.69 s.
  EXPECT_NEAR(d->m_fWalkTime, 10 / 1.3, 1e-4);
  EXPECT_EQ(d->m_pBody->getChildByTag(CCObjectMonster::kAuraTag), nullptr);
  EXPECT_EQ(noticeCount("HeadRedZomCCNpc") + noticeCount("BlueZomCCNpc"), 0u);
  // Half of 480. The bar shows 50 only if its maximum includes all three factors.
  d->damageNpc(240, 0, 0, 0, 0);
  step();
  EXPECT_FLOAT_EQ(bar(d)->getPercentage(), 50);
}

TEST(EnergyBarPercent, ZeroOrNegativeMaximumShowsEmpty) {
  struct Case {
    int hp, max, pct;
  };
  // Results stay within 0 and 100, and a maximum of 0 or less gives 0 instead of a division. With
  // 2000000000 of 2000000000, multiplying by 100 would overflow 32 bits, so the calculation has to
  // be wider than int.
  for (const Case& c : {Case{33, 100, 33}, Case{1, 3, 33}, Case{-5, 100, 0}, Case{150, 100, 100},
                        Case{10, 0, 0}, Case{10, -4, 0}, Case{2000000000, 2000000000, 100}})
    EXPECT_EQ(EnergyBar::percentFor(c.hp, c.max), c.pct) << c.hp << " of " << c.max;
}

}  // namespace
