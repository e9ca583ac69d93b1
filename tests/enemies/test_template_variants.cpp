/*
 * Checks six walkers that mostly share one behaviour, first through a table of their pictures,
 * goals, sounds and removal times, then through the gas burst and the girl's own death rules. A
 * test scripts the random draws, spawns a walker, lets it walk and hits it, then reads the
 * notices, kill reports and gas bursts gathered by the fixture. Draws must be scripted before the
 * hit, because the killing hit consumes them at once. Position checks are made before the removal
 * takes the walker off the field.
 */
#include <functional>

#include "BattleStandIn.h"
#include "enemies/CCObjectMonsterCartZom.h"
#include "enemies/CCObjectMonsterFasterZom.h"
#include "enemies/CCObjectMonsterGassZom.h"
#include "enemies/CCObjectMonsterGirl.h"
#include "enemies/CCObjectMonsterSaharaZom.h"
#include "enemies/CCObjectMonsterWorkManZom.h"

namespace {

constexpr float kTol = 0.05f;

class TemplateVariants : public BattleStandIn {
 protected:
  using Maker = std::function<CCObjectMonster*(TemplateVariants&, const EnemyRow&, int goal)>;
  // Hides the concrete class behind one signature so the table can hold different walkers. The
  // goal stays a parameter because one of them stops at 650 instead of 750.
  template <class T>
  static Maker maker() {
    return [](TemplateVariants& b, const EnemyRow& r, int goal) -> CCObjectMonster* {
      return b.spawn<T>(150, r, goal);
    };
  }
};

TEST_F(TemplateVariants, PicturesGoalsSoundsAndRemovalTimes) {
  struct Case {
    const char* name;
    Maker make;
    int kind;
    const char* picture;
    int goal;
    const char* strike;
    const char* death;
    float removal;  // after the killing hit
  };
  const char* common = "zombie/EFF_Zom_Att_Common";
  const char* male = "zombie/die/EFF_Zom_Death_Male_Common";
  const char* female = "zombie/die/EFF_Zom_Death_Female_Common";
  const std::vector<Case> cases = {
      {"Girl", maker<CCObjectMonsterGirl>(), 72, "zom72/run/run_zom_7-2_1.png", 750, common, female,
       8.0f / 9 + 1},
      {"Sahara", maker<CCObjectMonsterSaharaZom>(), 63, "zom63/run/run_zom_6-3_1.png", 650,
       "zombie/EFF_Zom_Att_SWAT", male, 2},
      {"Cart", maker<CCObjectMonsterCartZom>(), 31, "zom31/run/run_zom_31_1.png", 750, common, male, 2},
      {"WorkMan", maker<CCObjectMonsterWorkManZom>(), 30, "zom30/run/run_zom_30_1.png", 750, common, male, 2},
      {"Faster", maker<CCObjectMonsterFasterZom>(), 29, "zom29/run/run_zom_29_1.png", 750, common, male, 2},
      {"Gass", maker<CCObjectMonsterGassZom>(), 9, "zom9/run/run_zom_9_1.png", 750, common, female, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearNotices();
    audio().clearCalls();
    // An empty script resets the draw counter, so the check below sees the draws of this spawn
    // alone.
    eng::random::script({});
    CCObjectMonster* m = c.make(*this, EnemyRow{.damage = 4, .hp = 1, .walkTime = 5}, c.goal);
    EXPECT_EQ(eng::random::drawsTaken(), 0u) << "one picture set: no skin draw";
    EXPECT_EQ(m->m_nKind, c.kind);
    EXPECT_EQ(m->m_nSkin, 0);
    EXPECT_EQ(m->m_pBody->getPicture(), c.picture);
    // The 5 s walk plus 0.7 s until the strike holds for both goals, as the step is scaled to the
    // distance.
    EXPECT_NEAR(secondsUntil("damage10BTG"), 5.7f, kTol);
    EXPECT_NEAR(m->getPositionX(), c.goal, 0.01f);
    EXPECT_EQ(texts("damage10BTG")[0], "4");
    EXPECT_EQ(effectCount(c.strike), 1u);
    eng::random::script({0});
    m->damageNpc(5, 0, 0, 0, 0);
    EXPECT_EQ(effectCount(c.death), 1u);
    // Where the value is a sum, it is the die animation plus a 1 s pause: 8 / 9 + 1 is about 1.89
    // s for the girl.
    EXPECT_NEAR(secondsUntil("removeCCNpc"), c.removal, kTol);
    runFor(6);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  }
}

TEST_F(TemplateVariants, GasWalkerBurstsOneSecondAfterItsKill) {
  auto* g = spawn<CCObjectMonsterGassZom>(150, EnemyRow{.hp = 1});
  // The key is read now because the walker is gone from the field when it is looked up at the end.
  const int key = g->m_nKey;
  runFor(2.5f);
  const float x = g->getPositionX();
  eng::random::script({5, 13});  // weapon 6 throw: r odd, +13; no mirror draw before it
  g->damageNpc(5, 0, 0, 6, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 2u);
  ASSERT_EQ(kills.size(), 1u);
  // The kill is reported from the place of the hit, cut to a whole number before 30 is added. The
  // burst a second later uses the place where the throw ended.
  EXPECT_EQ(kills[0].x, static_cast<int>(x) + 30);
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 1.0f, kTol);
  ASSERT_EQ(gasBursts.size(), 1u);
  const DieMonsterInfo& b = gasBursts[0];
  EXPECT_EQ(b.x, static_cast<int>(x + 13)) << "after the throw, without the kill offset";
  EXPECT_EQ(b.y, 150);
  // Combining the fields with a bitwise or gives zero only if each of them is zero, so a burst
  // carries nothing but its position.
  EXPECT_EQ(b.bonus | b.headshot | b.snooper_count | b.score | b.type | b.gunType, 0);
  // The burst is posted before the removal.
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"HitComboCCNpc", "DieMonsterSelfCCNpc",
                                                     "DieGassMonsterCCNpc", "removeCCNpc"}));
  EXPECT_FALSE(onField(key));
}

TEST_F(TemplateVariants, GasBurstKillsInsideThePostAndChains) {
  auto* first = spawn<CCObjectMonsterGassZom>(150, EnemyRow{.hp = 1});
  auto* second = spawn<CCObjectMonsterGassZom>(170, EnemyRow{.hp = 1});
  const int secondKey = second->m_nKey;
  // The battle's burst hurts every live enemy on the field with weapon code 999.
  onGasBurst = [this](const DieMonsterInfo&) {
    for (int key = 1; key <= keyCounter; ++key)
      if (auto* m = CCObjectMonster::findLive<CCObjectMonster>(field, key)) m->damageNpc(100, 0, 0, 999, 0);
  };
  runFor(2);
  first->damageNpc(5, 0, 0, 0, 0);
  // Just past the first burst at 1 s. The second walker dies inside it and starts its own 1 s
  // delay there, so it is still on the field now and bursts during the next wait.
  runFor(1.02f);
  ASSERT_EQ(gasBursts.size(), 1u);
  EXPECT_EQ(kills.size(), 2u) << "the second walker's kill is reported inside the burst";
  EXPECT_EQ(removals, (std::vector<int>{1}));
  EXPECT_TRUE(onField(secondKey));
  runFor(1.0f);
  ASSERT_EQ(gasBursts.size(), 2u);
  EXPECT_EQ(gasBursts[1].y, 170);
  EXPECT_EQ(removals, (std::vector<int>{1, 2}));
  EXPECT_EQ(field->getChildrenCount(), 0u);
}

TEST_F(TemplateVariants, GirlMirroredDeathReportsFifteenToTheLeft) {
  for (long draw : {0L, 1L}) {
    auto* g = spawn<CCObjectMonsterGirl>(150, EnemyRow{.hp = 1});
    runFor(3);
    const float x = g->getPositionX();
    eng::random::script({draw});
    g->damageNpc(5, 0, 0, 0, 0);
    // The shift of 15 comes before the fraction is dropped and before 30 is added. The last report
    // is read because the list keeps those of the earlier round.
    EXPECT_EQ(kills.back().x, static_cast<int>(x - (draw == 1 ? 15 : 0)) + 30);
    EXPECT_EQ(g->m_pBody->isFlipX(), draw == 1);
  }
}

// A chance draw divisible by ten throws her, so 10 and 20 do and 3 does not. An odd direction draw
// sends her right by 39 for a distance draw of 19; an even one sends her left by twice that, 78.
// The height draw does not affect where she lands, and without a throw the last three draws are
// not taken.
TEST_F(TemplateVariants, GirlWeaponSevenThrowIsShortAndNeverSpins) {
  struct Case {
    std::vector<long> draws;  // mirror, chance, then d, r, h
    float dx;
  };
  for (const Case& c : std::vector<Case>{{{0, 10, 1, 19, 29}, 39}, {{0, 20, 0, 19, 0}, -78}, {{0, 3}, 0}}) {
    SCOPED_TRACE(c.dx);
    auto* g = spawn<CCObjectMonsterGirl>(150, EnemyRow{.hp = 1});
    runFor(4);
    const float x = g->getPositionX();
    eng::random::script(c.draws);
    g->damageNpc(5, 0, 0, 7, 0);
    EXPECT_EQ(eng::random::drawsTaken(), c.draws.size());
    runFor(0.55f);
    EXPECT_NEAR(g->getPositionX(), x + c.dx, 0.01f);
    EXPECT_FLOAT_EQ(g->getRotation(), 0);
  }
}

TEST_F(TemplateVariants, HitAfterDeathChangesNothing) {
  auto* s = spawn<CCObjectMonsterSaharaZom>(150, EnemyRow{.hp = 1}, 650);
  s->damageNpc(5, 0, 0, 0, 0);
  const int hp = s->m_nHp;
  clearNotices();
  // The walker is dead but not yet removed, so this hit does reach it and has to be ignored.
  s->damageNpc(5, 0, 0, 0, 0);
  EXPECT_EQ(s->m_nHp, hp);
  EXPECT_TRUE(noticeNames().empty());
}

}  // namespace
