/*
 * These tests follow two flying enemies from their start to the strike or their death. The first
 * walks, takes off when a step ends in a certain band and may land again, so its test samples
 * position and flying flag once per step and looks for changes. The second strikes a single time
 * on arrival and then flies away, counting as dead from the moment it arrives. The timings rest on
 * one-second steps that begin 0.1 s after the start.
 */
#include <functional>

#include "BattleStandIn.h"
#include "enemies/CCObjectMonsterFlyKite.h"
#include "enemies/CCobjectMonsterFlyZom.h"

namespace {

// Allowed error in seconds for the removal times.
constexpr float kTol = 0.05f;

class Flyers : public BattleStandIn {
 protected:
  struct Sample {
    float x;
    bool flying;
  };
  // Node x and the flying flag at the end of every move until the first strike.
  std::vector<Sample> flight(CCObjectMonsterFlyKite* k) {
    std::vector<Sample> out;
    // Skips the delay before the first step, so that each later sample falls at the end of a move.
    runFor(0.1f);
    // Earlier strikes must have been cleared, or the loop ends at once. The limit of 30 samples
    // stops it if no strike comes.
    while (noticeCount("damage10BTG") == 0 && out.size() < 30) {
      runFor(1.0f);
      out.push_back({k->getPositionX(), k->m_bFlying});
    }
    return out;
  }
};

TEST_F(Flyers, KiteBands) {
  struct Case {
    // Decides the step length, 750 / walk time, and so whether a step ends in the take-off band.
    // At 6 s the points 375 and 500 lie on either side of it and the enemy never flies.
    float walkTime;
    float takeOffAt;  // 0: never
    float landAt;     // 0: never
    bool flyingAtGoal;
  };
  const std::vector<Case> cases = {
      {10, 450, 675, false},  // step 75: takes off at 450, flies 450 -> 600, lands at 675
      {6, 0, 0, false},       // step 125: 375 then 500, the band is crossed
      {5, 450, 0, true},      // step 150: flies 450 -> 750 and strikes while flying
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walkTime);
    clearNotices();
    auto* k = spawn<CCObjectMonsterFlyKite>(150, EnemyRow{.walkTime = c.walkTime});
    EXPECT_EQ(k->m_nKind, 11);
    std::vector<Sample> s = flight(k);
    runFor(0.7f);
    ASSERT_GE(noticeCount("damage10BTG"), 1u);
    // 0 stands for never, as in the table. A change is found by comparing neighbouring samples, so
    // the first one only serves as a predecessor.
    float tookOff = 0, landed = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      if (s[i].flying && !s[i - 1].flying) tookOff = s[i].x;
      if (!s[i].flying && s[i - 1].flying) landed = s[i].x;
    }
    EXPECT_NEAR(tookOff, c.takeOffAt, 1.5f);
    EXPECT_NEAR(landed, c.landAt, 1.5f);
    EXPECT_EQ(k->m_bTookOff, c.takeOffAt > 0);
    EXPECT_EQ(k->m_bFlying, c.flyingAtGoal);
    EXPECT_NEAR(k->getPositionX(), 750, 0.01f);
    EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_Kite"), 1u);
    // Kills and removes this enemy, then clears its sounds, so that the next case again counts
    // exactly one strike sound.
    k->damageNpc(1000, 0, 0, 0, 0);
    runFor(1.5f);
    audio().clearCalls();
  }
}

TEST_F(Flyers, InitWithDrawsTheTemplateSkinButKeepsItsOwnPictures) {
  struct Case {
    const char* name;
    std::function<CCObjectMonster*()> make;
    const char* picture;
  };
  const std::vector<Case> cases = {
      {"kite", [this] { return spawn<CCObjectMonsterFlyKite>(); }, "zom11/run_type1/run1_zom_11_1.png"},
      {"fly", [this] { return spawn<CCobjectMonsterFlyZom>(); }, "zom13/run/run_zom_13_1.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The draw of 13 selects skin 1 and is still taken, although the pictures do not depend on it.
    eng::random::script({13});
    CCObjectMonster* m = c.make();
    EXPECT_EQ(eng::random::drawsTaken(), 1u);
    EXPECT_EQ(m->m_nSkin, 1);
    EXPECT_EQ(m->m_pBody->getPicture(), c.picture);
  }
}

TEST_F(Flyers, KiteTakeOffCoversTwoStepsInOneSecond) {
  auto* k = spawn<CCObjectMonsterFlyKite>(150, EnemyRow{.walkTime = 10});
  // Six steps of 75 end at 450. The next second covers 150 instead of 75, which brings it to 600.
  runFor(6.1f);  // six moves: at 450, taking off
  EXPECT_NEAR(k->getPositionX(), 450, 1.5f);
  EXPECT_TRUE(k->m_bFlying);
  runFor(1);
  EXPECT_NEAR(k->getPositionX(), 600, 1.5f);
  EXPECT_EQ(k->m_pBody->getPicture().rfind("zom11/run_type2/", 0), 0u) << "flying pictures";
}

TEST_F(Flyers, KiteDiesWithoutMirrorThrowPauseOrFade) {
  auto* k = spawn<CCObjectMonsterFlyKite>(150, EnemyRow{.hp = 1});
  runFor(2);
  const float x = k->getPositionX();
  eng::random::script({});
  // Gun 6 throws other enemies back. Here the script is empty and x must stay the same, so the
  // class takes no draw for it.
  k->damageNpc(5, 0, 0, 6, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 0u);
  EXPECT_EQ(effectCount("zombie/die/EFF_Zom_Death_Male_Common"), 1u);
  runFor(0.5f);
  EXPECT_FLOAT_EQ(k->getPositionX(), x);
  EXPECT_EQ(k->m_pBody->getOpacity(), 255);
  // Half a second has passed since the hit and is added back; the whole death lasts about 0.92 s.
  EXPECT_NEAR(secondsUntil("removeCCNpc") + 0.5f, 12.0f / 13, kTol);
}

TEST_F(Flyers, FlyZomStrikesOnceFliesOffAndIsRemoved) {
  auto* f = spawn<CCobjectMonsterFlyZom>(150, EnemyRow{.damage = 9, .hp = 50, .walkTime = 5}, 750, 1,
                                         EnemyModes{.head = 2});
  const int key = f->m_nKey;
  EXPECT_EQ(f->m_nKind, 13);
  runFor(5.1f);
  // The dead flag goes up before the strike, so the strike must not depend on the enemy being
  // alive. Later shots are ignored because of the same flag.
  ASSERT_TRUE(f->m_bDead) << "counts as dead from its arrival";
  EXPECT_EQ(f->m_pBody->getChildByTag(CCObjectMonster::kAuraTag), nullptr);
  clearNotices();
  f->damageNpc(1000, 0, 0, 0, 0);
  EXPECT_TRUE(noticeNames().empty()) << "shots after arrival neither hurt nor count";
  runFor(0.62f);
  EXPECT_EQ(texts("damage10BTG"), (std::vector<std::string>{"9"}));
  EXPECT_EQ(effectCount("weapon/shoot/EFF_Weapon_Att_Launcher"), 1u);
  runFor(0.9f);
  // It flies on 230 units beyond the goal at 750.
  EXPECT_NEAR(f->getPositionX(), 980, 0.5f);
  // 0.62 + 0.9 = 1.52 s have passed since arrival, and the removal is due 1.8 s after it.
  EXPECT_NEAR(secondsUntil("removeCCNpc") + 1.52f, 1.8f, kTol);
  EXPECT_FALSE(onField(key));
  runFor(5);
  EXPECT_EQ(noticeCount("damage10BTG"), 1u);
  EXPECT_EQ(noticeCount("DieMonsterSelfCCNpc"), 0u);
}

TEST_F(Flyers, FlyZomKilledBeforeTheGoalNeverStrikes) {
  auto* f =
      spawn<CCobjectMonsterFlyZom>(150, EnemyRow{.hp = 1, .walkTime = 5}, 750, 1, EnemyModes{.head = 2});
  // The goal would be reached at 5.1 s. Death takes 1.8 s from here, so that moment falls within
  // the death and must not trigger the strike.
  runFor(4.5f);
  f->damageNpc(5, 0, 0, 6, 0);
  EXPECT_NE(f->m_pBody->getChildByTag(CCObjectMonster::kAuraTag), nullptr)
      << "keeps its fire aura while dying";
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 21 * 3.0f / 35, kTol);
  runFor(5);
  EXPECT_EQ(noticeCount("damage10BTG"), 0u);
  EXPECT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].type, 13);
}

}  // namespace
