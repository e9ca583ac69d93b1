/*
 * These tests drop supply crates onto a simulated battlefield and follow them through falling,
 * being shot open or expiring, and being removed. The first random draws choose the landing point;
 * later draws belong to the hit, so each script is set just before the step that consumes it. A
 * broken crate posts its reward after a short delay and its removal later, while an untouched one
 * only posts its removal. Both ends set the dead flag, and that keeps a second hit from paying out
 * again.
 */
#include "BandBattleStandIn.h"
#include "enemies/CCObjectBogup_1.h"
#include "enemies/CCObjectBogup_2.h"
#include "enemies/CCObjectBogup_3.h"

namespace {

constexpr float kTol = 0.05f;

class Crates : public BandBattleStandIn {
 protected:
  // The factory drops crates at the view's x: start and goal both that x.
  template <class T>
  T* drop(int x, int y = 200, const EnemyRow& row = EnemyRow{.hp = 50, .walkTime = 20}) {
    // The third argument is the goal. Making it equal to the start x leaves the crate no distance
    // to walk.
    T* c = build<T>(y, row, x);
    c->setStartX(x);
    c->start_go_monster();
    return c;
  }
};

TEST_F(Crates, LandingPointFollowsTheTwoDraws) {
  struct Case {
    // Distance first, then direction. An odd second draw moves the landing point right by the
    // distance, an even one left by twice the distance. The distance wraps at 50: 149 counts as
    // 49, so with an even draw the crate lands at 520 - 98 = 422.
    std::vector<long> draws;
    float x;
  };
  for (const Case& c : {Case{{30, 7}, 550}, Case{{30, 8}, 460}, Case{{49, 1}, 569}, Case{{149, 0}, 422}, Case{{0, 0}, 520}}) {
    eng::random::script(c.draws);
    auto* crate = drop<CCObjectBogup_1>(520);
    EXPECT_EQ(crate->m_nHp, 1) << "one hit point whatever the table says";
    runFor(0.1f);
    EXPECT_EQ(crate->getPosition(), eng::Vec2(520, 320)) << "falls from the top, not the lane";
    EXPECT_TRUE(crate->m_pBody->isVisible());
    runFor(5.0f);
    EXPECT_EQ(crate->getPosition(), eng::Vec2(c.x, 180));
    // The largest distance is 49, which bounds the landing point to 98 units on the left and 49 on
    // the right.
    EXPECT_GE(c.x, 520 - 98);
    EXPECT_LE(c.x, 520 + 49);
  }
}

TEST_F(Crates, AnUnshotCrateIsRemovedTenPointOneSecondsAfterTheStart) {
  auto* crate = drop<CCObjectBogup_1>(270);
  // The key is copied now because the crate must not be read once the battle has removed it.
  const int key = crate->m_nKey;
  EXPECT_NEAR(secondsUntil("removeCCNpc"), 10.1f, kTol);
  EXPECT_FALSE(onField(key));
  runFor(3);
  EXPECT_EQ(noticeCount("Bogup1"), 0u);
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

TEST_F(Crates, RewardCodeAndRemovalAfterTheReward) {
  struct Case {
    bool second;
    // The cases follow the remainder by 3: draws 3, 4 and 5 give codes 0, 1 and 2. The second
    // crate takes no draw and posts the fixed code 5.
    long draw;  // the code draw of crate 1
    const char* code;
    float removal;  // after the "Bogup1" post
    float rise;
  };
  const Case cases[] = {{false, 3, "0", 2, 20}, {false, 4, "1", 2, 20}, {false, 5, "2", 1, 40}, {true, 0, "5", 2, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    clearNotices();
    // Landing draws for a straight fall: a distance of 0 keeps the crate at its own x.
    eng::random::script({0, 0});
    // The cast gives both branches of the conditional a common pointer type.
    CCObjectMonster* crate =
        c.second ? static_cast<CCObjectMonster*>(drop<CCObjectBogup_2>(720)) : drop<CCObjectBogup_1>(720);
    eng::RefGuard keep(crate);  // read after the battle removed it
    runFor(2.1f);
    eng::random::script({c.draw});
    crate->damageNpc(1, 0, 0, 0, 0);
    EXPECT_TRUE(crate->m_bDead);
    // Breaking a crate is not a kill: it adds neither to the combo nor to the kill list.
    EXPECT_EQ(noticeCount("HitComboCCNpc"), 0u);
    EXPECT_TRUE(kills.empty());
    const float breakAt = secondsUntil("Bogup1");
    EXPECT_NEAR(breakAt, 0.3f, kTol);
    EXPECT_EQ(texts("Bogup1"), std::vector<std::string>{c.code});
    EXPECT_EQ(eng::random::drawsTaken(), c.second ? 0u : 1u);
    // Read at the moment of the reward, so the later difference is only the rise of the reward
    // picture: 40 units for code 2, 20 for the others.
    const float y = crate->getPositionY();
    EXPECT_NEAR(secondsUntil("removeCCNpc"), c.removal, kTol);
    EXPECT_NEAR(crate->getPositionY(), y + c.rise, 0.5f);
    runFor(3);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
    EXPECT_EQ(noticeCount("Bogup1"), 1u);
  }
}

TEST_F(Crates, BrokenOrExpiredCrateRewardsAtMostOnce) {
  auto* crate = drop<CCObjectBogup_1>(520);
  runFor(1);
  eng::random::script({0, 0});
  crate->damageNpc(1, 0, 0, 0, 0);
  crate->damageNpc(1, 0, 0, 0, 0);  // second pellet of the same frame
  runFor(1);
  EXPECT_EQ(noticeCount("Bogup1"), 1u);

  auto* expired = drop<CCObjectBogup_1>(520);
  eng::RefGuard keep(expired);
  // Just past the removal at 10.1 s. The expired crate is already flagged dead, so the hit below
  // must leave the reward count at the 1 from the first crate.
  runFor(10.2f);
  EXPECT_TRUE(expired->m_bDead);
  expired->damageNpc(1, 0, 0, 0, 0);
  runFor(1);
  EXPECT_EQ(noticeCount("Bogup1"), 1u);

  clearNotices();
  auto* strong = drop<CCObjectBogup_1>(520, 200, EnemyRow{.defence = 3});
  strong->damageNpc(3, 0, 0, 0, 0);  // 3 + 1 - 3 leaves 1 hit point
  EXPECT_FALSE(strong->m_bDead);
  EXPECT_TRUE(notices().empty());
}

// The reward step stops the node's actions at 0.3 s, cutting the 0.5 s jump short.
TEST_F(Crates, WeaponSevenKnocksABreakingCrateOneTimeInTen) {
  struct Case {
    // The chance repeats every 10: draws 0 and 10 both knock the crate, 7 does not and then takes
    // no further draws. The distance range to the left is twice the one to the right.
    std::vector<long> draws;  // chance, direction, distance, height
    float minDx, maxDx;       // before the reward's 1 unit to the right
  };
  for (const Case& c : {Case{{0, 1, 19, 5}, 1, 39}, Case{{10, 2, 19, 5}, -78, -1}, Case{{7}, 0, 0}}) {
    eng::random::script({0, 0});
    auto* crate = drop<CCObjectBogup_1>(520);
    // The crate has landed by now, so x changes only through the knock and the reward step.
    runFor(5.2f);
    const float x = crate->getPositionX();
    eng::random::script(c.draws);
    crate->damageNpc(1, 0, 0, 7, 0);
    EXPECT_EQ(eng::random::drawsTaken(), c.draws.size());
    runFor(0.35f);
    // Takes off the reward's own shift of 1. Because the jump is cut short, only a range can be
    // checked, not its end point.
    const float dx = crate->getPositionX() - 1 - x;
    EXPECT_GE(dx, c.minDx - 0.01f);
    EXPECT_LE(dx, c.maxDx + 0.01f);
    runFor(3);
  }
}

TEST_F(Crates, ThirdCratePostsBogupBulletInstead) {
  auto* crate = drop<CCObjectBogup_3>(520);
  EXPECT_EQ(crate->m_nKind, 994);
  runFor(1);
  crate->damageNpc(1, 0, 0, 0, 0);
  runFor(0.5f);
  EXPECT_EQ(noticeCount("Bogup1"), 0u);
  // The whole text is compared, including the blank at the end.
  EXPECT_EQ(texts("BogupBullet"), std::vector<std::string>{"[{ \"key\" : \"0\" }] "});
}

}  // namespace
