/*
 * Checks the summoner, the SWAT man and the SWAT car by the times and texts of the notices they
 * post while walking, summoning and striking. Each test spawns a walker, runs the clock to its
 * arrival or to a chosen moment, and compares what was posted up to then. Strike times are
 * collected frame by frame into a list in the fixture and later read relative to the arrival.
 * Several cases kill the walker midway to show which pending actions its death cancels.
 */
#include <cmath>

#include "BandBattleStandIn.h"
#include "enemies/CCObjectMonsterCrazy.h"
#include "enemies/CCObjectMonsterSwat1.h"
#include "enemies/CCObjectMonsterSwatCar.h"

namespace {

constexpr float kTol = 0.05f;

class SummonerSwat : public BandBattleStandIn {
 protected:
  // Seconds after `from` at which each "damage10BTG" so far was posted.
  std::vector<float> strikeTimes(float from) const {
    std::vector<float> out;
    for (float t : damageAt) out.push_back(t - from);
    return out;
  }
  // Runs the clock one frame at a time and stamps each new strike notice with the current time. It
  // starts from the count already present, so earlier strikes are not recorded again. The list
  // only grows; a test with several rounds has to empty it itself.
  void recordStrikes(float seconds) {
    const size_t before = noticeCount("damage10BTG");
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    size_t seen = before;
    for (int i = 0; i < frames; ++i) {
      step();
      // Two strikes posted in the same frame both get an entry, with the same time.
      for (; seen < noticeCount("damage10BTG"); ++seen) damageAt.push_back(now());
    }
  }
  // Time is derived from the frame count, so it moves only when frames are run.
  float now() const { return static_cast<float>(eng::Director::shared().getFrameCount()) * kFrame; }
  std::vector<float> damageAt;
};

// The walker advances in steps of goal / walkTime and looks at its position after each step. A
// summon happens when such a point falls strictly inside a band, so a band can be stepped over.
// With a step of 100 the points 200, 300, 400 and 500 lie on edges and count for nothing, and 700
// alone summons. With a step of 130 only 260 does.
TEST_F(SummonerSwat, SummonerStopsOnceInEachBandItsStepPointsHit) {
  struct Case {
    int goal;
    float walkTime;
    bool b1, b2, b3;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {750, 10, true, true, true,  // step 75: 225, 450, 675
       {"[{ \"x\" : \"225\"  ,  \"y\" : \"150\"}] ", "[{ \"x\" : \"450\"  ,  \"y\" : \"150\"}] ",
        "[{ \"x\" : \"675\"  ,  \"y\" : \"150\"}] "}},
      {750, 7.5f, false, false, true, {"[{ \"x\" : \"700\"  ,  \"y\" : \"150\"}] "}},  // 200 to 500 on the edges
      {780, 6, true, false, false, {"[{ \"x\" : \"260\"  ,  \"y\" : \"150\"}] "}},  // 650 on the edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "walk " << c.walkTime);
    clearNotices();
    CCObjectMonsterCrazy* z = spawn<CCObjectMonsterCrazy>(150, EnemyRow{.walkTime = c.walkTime}, c.goal);
    // Whole 1 s moves, plus 2 s of pose and the 0.01 s wait per summon.
    const float summons = static_cast<float>(c.texts.size());
    // The last move is a full second even if the distance left is short. For 7.5 s that makes 8
    // moves, and with one summon the arrival is at 8 + 0.1 + 2.01 = 10.11 s.
    EXPECT_NEAR(secondsUntilAt(z, static_cast<float>(c.goal)), std::ceil(c.walkTime) + 0.1f + summons * 2.01f, 0.1f);
    EXPECT_EQ(z->m_bSummonBand1, c.b1);
    EXPECT_EQ(z->m_bSummonBand2, c.b2);
    EXPECT_EQ(z->m_bSummonBand3, c.b3);
    EXPECT_EQ(texts("summonCCNpc"), c.texts);
    // Long enough for this summoner to strike and leave, 1.2 s after its arrival, before the next
    // case starts.
    runFor(2);
  }
}

TEST_F(SummonerSwat, SummonerKilledInItsPosePostsNoSummon) {
  CCObjectMonsterCrazy* z = spawn<CCObjectMonsterCrazy>(150, EnemyRow{.hp = 1, .walkTime = 10});
  runFor(4.0f);  // posing at 225 since 3.1 s
  // The band flag is set when the pose begins, while the notice is posted only when it ends. A
  // kill in between therefore leaves the flag set and no summon.
  ASSERT_TRUE(z->m_bSummonBand1);
  eng::random::script({0});
  z->damageNpc(5, 0, 0, 0, 0);
  runFor(3);
  EXPECT_EQ(noticeCount("summonCCNpc"), 0u);
  EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
}

TEST_F(SummonerSwat, SummonerStrikesOnceAtTheGoalAndLeaves) {
  for (bool killEarly : {false, true}) {
    SCOPED_TRACE(killEarly ? "killed before leaving" : "leaves");
    clearNotices();
    kills.clear();
    CCObjectMonsterCrazy* z = spawn<CCObjectMonsterCrazy>(150, EnemyRow{.damage = 9, .hp = 1, .walkTime = 2.5f});
    ASSERT_GT(secondsUntilAt(z, 750), 0);  // step 300: no band point
    if (killEarly) {
      // The strike falls 1.0 s after the arrival and the departure at 1.2 s. Killing at 1.1 s hits
      // the gap: the strike is already posted, and the death must replace the planned removal, not
      // add to it.
      runFor(1.1f);
      eng::random::script({0});
      z->damageNpc(5, 0, 0, 0, 0);
      EXPECT_NEAR(secondsUntil("removeCCNpc"), 8.0f / 11 + 1, kTol);
      EXPECT_EQ(kills.size(), 1u);
    } else {
      EXPECT_NEAR(secondsUntil("damage10BTG"), 1.0f, kTol);
      EXPECT_NEAR(secondsUntil("removeCCNpc"), 0.2f, kTol);
      EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_Kite"), 1u);
    }
    runFor(3);
    EXPECT_EQ(texts("damage10BTG"), std::vector<std::string>{"9"});
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  }
}

TEST_F(SummonerSwat, SwatManBurstsFiveStrikesThenPausesTwoSeconds) {
  CCObjectMonsterSwat1* s = spawn<CCObjectMonsterSwat1>(150, EnemyRow{.damage = 10, .walkTime = 5}, 600);
  EXPECT_EQ(noticeCount("RedZomCCNpc") + noticeCount("HeadRedZomCCNpc"), 0u);
  runFor(5.1f);
  EXPECT_NEAR(s->getPositionX(), 600, 0.01f);
  const float arrival = now();
  recordStrikes(5.0f);
  // Strikes are 0.15 s apart. The second burst starts at 0.75 + 2 + 0.15 = 2.90 s, and a third
  // would not start before 5.65 s, outside the 5 s recorded.
  const std::vector<float> expected = {0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 2.90f, 3.05f, 3.20f, 3.35f, 3.50f};
  const std::vector<float> got = strikeTimes(arrival);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], kTol) << "strike " << i + 1;
  int lost = 0;
  for (const std::string& t : texts("damage10BTG")) lost += std::stoi(t);
  EXPECT_EQ(lost, 100) << "50 a burst";
  EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_SWAT"), 10u);
}

TEST_F(SummonerSwat, SwatArrivesAfterTheWalkTimeRedOrNotButSoonerRedHeaded) {
  struct Case {
    EnemyModes modes;
    float arrival;
  };
  // A red wave does not change the pace, while a red head divides the walk time by 1.3: 6 / 1.3 is
  // about 4.62 s, plus the 0.1 s start.
  for (const Case& c : {Case{{}, 6.1f}, Case{EnemyModes{.colour = 1}, 6.1f}, Case{EnemyModes{.head = 1}, 0.1f + 6 / 1.3f}}) {
    CCObjectMonsterSwat1* s = spawn<CCObjectMonsterSwat1>(150, EnemyRow{.walkTime = 6}, 600, 1, c.modes);
    CCObjectMonsterSwatCar* car = spawn<CCObjectMonsterSwatCar>(240, EnemyRow{.walkTime = 6}, 620, 1, c.modes);
    const float t = secondsUntilTrue([&] { return s->getPositionX() >= 600; });
    EXPECT_NEAR(t, c.arrival, kTol) << "colour " << c.modes.colour << " head " << c.modes.head;
    EXPECT_NEAR(car->getPositionX(), 620, 1.0f);
    runFor(1);
    // Both are still alive at their goals, so their timers are stopped to keep them from acting
    // during the next case.
    s->unscheduleAllSelectors();
    car->unscheduleAllSelectors();
  }
}

TEST_F(SummonerSwat, SwatCarPostsTwoSummonsThenBurstsFromFivePointThree) {
  struct Case {
    float killAt;  // seconds after arrival; 0: never
    std::vector<std::string> summons;
    size_t strikes;
  };
  const std::string t0 = "[{ \"x\" : \"620\"  ,  \"y\" : \"240\" ,  \"type\" : \"0\" }] ";
  const std::string t1 = "[{ \"x\" : \"620\"  ,  \"y\" : \"240\" ,  \"type\" : \"1\" }] ";
  // The kill times bracket the schedule. The first summon is out by 2.9 s, the second by 5.25 s,
  // and the first strike falls between 5.25 s and 5.35 s.
  const Case cases[] = {{2.9f, {t0}, 0}, {5.25f, {t0, t1}, 0}, {5.35f, {t0, t1}, 1}, {0, {t0, t1}, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "killed at " << c.killAt);
    clearNotices();
    audio().clearCalls();
    damageAt.clear();
    CCObjectMonsterSwatCar* car = spawn<CCObjectMonsterSwatCar>(240, EnemyRow{.hp = 1, .walkTime = 4}, 620);
    runFor(4.1f);
    const float arrival = now();
    recordStrikes(c.killAt > 0 ? c.killAt : 6.1f);
    if (c.killAt > 0) {
      eng::random::script({0});
      car->damageNpc(5, 0, 0, 0, 0);
      // Recording goes on for 4 s after the kill so that a summon or strike that outlived the car
      // would be counted.
      recordStrikes(4);
    }
    EXPECT_EQ(texts("summonSwatCCNpc"), c.summons);
    ASSERT_EQ(damageAt.size(), c.strikes);
    if (c.strikes > 0) {
      EXPECT_NEAR(strikeTimes(arrival)[0], 5.30f, kTol);
    }
    if (c.killAt == 0) {
      EXPECT_EQ(effectCount("zombie/EFF_Zom_Make_SWAT"), 2u);
      EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_SWATCar"), 5u);
      car->unscheduleAllSelectors();
    }
  }
}

TEST_F(SummonerSwat, SwatCarDiesWithoutPauseOrFadeAndIsOnlyPushedLeft) {
  CCObjectMonsterSwatCar* car = spawn<CCObjectMonsterSwatCar>(240, EnemyRow{.hp = 1, .walkTime = 4}, 620);
  runFor(2.1f);
  const float x = car->getPositionX();
  // The walk is stopped first, so the distance measured below comes from the push alone.
  car->stopAllActions();
  eng::random::script({1, 13});  // mirror, then the distance: no direction draw
  car->damageNpc(5, 0, 0, 6, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 2u);
  EXPECT_TRUE(car->m_pBody->isFlipX());
  EXPECT_EQ(effectCount("zombie/die/EFF_Zom_Death_SWATCar"), 1u);
  runFor(0.4f);
  // The distance draw of 13 is doubled to the left. The mirrored picture brings no sideways shift
  // of its own.
  EXPECT_NEAR(car->getPositionX(), x - 26, 0.01f);
  EXPECT_EQ(car->m_pBody->getOpacity(), 255);
  // The removal comes right after the die animation, 22 pictures of 7/60 s or about 2.57 s. The
  // 0.4 s already run are added back.
  EXPECT_NEAR(secondsUntil("removeCCNpc") + 0.4f, 22 * 7.0f / 60, kTol);
}

}  // namespace
