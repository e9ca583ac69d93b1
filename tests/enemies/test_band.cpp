#include <functional>

#include "BandBattleStandIn.h"
#include "enemies/CCObjectMonsterBoss2.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "enemies/CCObjectMonsterSwimDuck.h"
#include "enemies/CCObjectMonsterWaterSki.h"

namespace {

class BandAttackers : public BandBattleStandIn {};

TEST_F(BandAttackers, ThrowsPerBackgroundPhaseUntilOneIsAccepted) {
  // Step 50 puts step points on every band edge (250, 350, 450, 550, 700, 800)
  // and at 300, 500 and 750 inside the bands.
  struct Case {
    int phase;
    std::vector<int> bands;  // bands thrown in, in order
  };
  // In phase 2 the throws in bands 0 and 1 are refused and the one in band 2 is accepted, which
  // gives three throws.
  const Case cases[] = {{0, {0}}, {1, {0, 1}}, {2, {0, 1, 2}}};
  // The band edges themselves do not count: 250 is a step point, yet the first throw comes at 300,
  // and in the same way at 500 and 750.
  const float xs[] = {300, 500, 750};
  for (bool mud : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (mud ? "water-ski" : "duck") << " phase " << c.phase);
      // Both lists grow over the whole test, and secondsUntil counts notices in all, so an old
      // removal would end the next row's wait at once.
      throws.clear();
      clearNotices();
      backgroundPhase = c.phase;
      const EnemyRow row{.walkTime = 20};
      CCObjectMonster* m = mud ? static_cast<CCObjectMonster*>(spawn<CCObjectMonsterWaterSki>(210, row, 1000))
                               : spawn<CCObjectMonsterSwimDuck>(210, row, 1000);
      // Copied now because the removal notice takes the enemy off the field, after which m must
      // not be used.
      const int key = m->m_nKey;
      ASSERT_GT(secondsUntil("removeCCNpc", 1, 40), 0);
      ASSERT_EQ(throws.size(), c.bands.size());
      for (size_t i = 0; i < throws.size(); ++i) {
        const Throw& t = throws[i];
        EXPECT_EQ(t.name, mud ? "AttMudNpc" : "AttDuckNpc");
        EXPECT_EQ(t.info.count, c.bands[i]);
        EXPECT_EQ(t.info.tag, key);
        EXPECT_FLOAT_EQ(t.info.x, xs[c.bands[i]]);
        EXPECT_FLOAT_EQ(t.info.y, 210);
        EXPECT_EQ(t.accepted, i + 1 == throws.size());
      }
      EXPECT_EQ(noticeCount("damage10BTG"), 0u) << "reaching x 1000 costs the barricade nothing";
      EXPECT_TRUE(kills.empty());
    }
  }
}

TEST_F(BandAttackers, InitWithDrawsTheTemplateSkinAndKeepsThePlainWalkerPicture) {
  struct Case {
    const char* name;
    std::function<CCObjectMonster*()> make;
    int kind;
  };
  const std::vector<Case> cases = {
      {"duck", [this] { return spawn<CCObjectMonsterSwimDuck>(210, {}, 1000); }, 10},
      {"water-ski", [this] { return spawn<CCObjectMonsterWaterSki>(210, {}, 1000); }, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One draw settles the skin: 13 gives skin 1, yet the body still shows the type_0 picture.
    eng::random::script({13});
    CCObjectMonster* m = c.make();
    EXPECT_EQ(eng::random::drawsTaken(), 1u);
    EXPECT_EQ(m->m_nSkin, 1);
    EXPECT_EQ(m->m_nKind, c.kind);
    EXPECT_EQ(m->m_pBody->getPicture(), "zom5/type_0/run/run_zom_5_1.png");
  }
}

TEST_F(BandAttackers, LeavesOneSecondAfterTheGoalAndResumesOneStepAfterAThrow) {
  // The step of 500 gives a single stop among the bands, at x 500 in band 1. Phase 2 refuses that
  // throw, and the walk has to go on all the same.
  backgroundPhase = 2;
  CCObjectMonsterSwimDuck* d = spawn<CCObjectMonsterSwimDuck>(210, EnemyRow{.walkTime = 2}, 1000);  // step 500
  runFor(1.15f);
  ASSERT_EQ(throws.size(), 1u);  // at 500, band 1
  EXPECT_EQ(d->numberOfRunningActions(), 0u) << "still during the throw";
  runFor(1.0f);                  // throw animation (1 s) and the 0.01 s wait
  EXPECT_GT(d->getPositionX(), 500);
  runFor(1.0f);
  EXPECT_FLOAT_EQ(d->getPositionX(), 1000);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 1.0f, 0.1f);
}

TEST_F(BandAttackers, KilledDuringAThrowPostsNothingMore) {
  // The first throw, in band 0, is refused in this phase, so a living duck would throw again in
  // band 1. That is what gives the final count of one its meaning.
  backgroundPhase = 1;
  CCObjectMonsterSwimDuck* d = spawn<CCObjectMonsterSwimDuck>(210, EnemyRow{.hp = 1, .walkTime = 20}, 1000);
  ASSERT_GT(secondsUntilTrue([&] { return !throws.empty(); }), 0);
  runFor(0.5f);
  eng::random::script({1, 4});  // no mirror draw: direction and distance of the gun-6 push
  d->damageNpc(5, 0, 0, 6, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 2u);
  EXPECT_FALSE(d->m_pBody->isFlipX());
  EXPECT_EQ(effectCount("zombie/die/EFF_Zom_Death_Water"), 1u);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 19.0f / 15, 0.05f) << "no pause after the die animation";
  runFor(20);
  EXPECT_EQ(throws.size(), 1u);
}

TEST_F(BandAttackers, BattleFindsOnlyLiveThrowersByKey) {
  auto* duck = spawn<CCObjectMonsterSwimDuck>(210, {}, 1000);
  auto* ski = spawn<CCObjectMonsterWaterSki>(210, {}, 1000);
  auto* boss = spawn<CCObjectMonsterBoss2>(150);
  eng::random::script({0});
  auto* walker = spawn<CCObjectMonsterNormalZom>(150);
  auto* dead = spawn<CCObjectMonsterSwimDuck>(210, EnemyRow{.hp = 1}, 1000);
  // The dead duck stays on the field until its removal notice, so the look-up has to test for life
  // and not just for presence.
  dead->damageNpc(5, 0, 0, 0, 0);
  struct Case {
    int key;
    BandThrower* expected;
  };
  // The walker is alive and on the field but is no BandThrower, and 999 is a key that was not
  // handed out.
  for (const Case& c : {Case{duck->m_nKey, duck}, Case{ski->m_nKey, ski}, Case{boss->m_nKey, boss},
                        Case{walker->m_nKey, nullptr}, Case{dead->m_nKey, nullptr}, Case{999, nullptr}})
    EXPECT_EQ(BandThrower::findLive(field, c.key), c.expected) << "key " << c.key;
  EXPECT_EQ(BandThrower::findLive(nullptr, duck->m_nKey), nullptr);
}

TEST_F(BandAttackers, WaterSkiHasNoKnockBack) {
  CCObjectMonsterWaterSki* w = spawn<CCObjectMonsterWaterSki>(210, EnemyRow{.hp = 1, .walkTime = 20}, 1000);
  // The first step of 50 takes one second, so at 1.1 s the enemy is in the middle of the next one.
  // Either a push or the rest of the walk would change x.
  runFor(1.1f);
  const float x = w->getPositionX();
  // Leaves out the draws made while spawning. The same hit takes two draws for the duck's push and
  // must take none here.
  eng::random::resetCount();
  w->damageNpc(5, 0, 0, 6, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 0u);
  runFor(0.5f);
  EXPECT_FLOAT_EQ(w->getPositionX(), x);
}

}  // namespace
