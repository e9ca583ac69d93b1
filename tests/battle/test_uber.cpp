// The uber shot from a full gauge to the flag clearing after the closing
// bombing run.
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Plays one uber shot on a clock that starts when the gauge fills: countdown, frozen cinematic,
// minigun, bombing run, then the clearing of the flag. The filling is forced by setting eight
// rings and calling the ring animation's end callback directly, so no kills are needed. until()
// then moves the play along that clock, and pairs of checks just before and after a change pin its
// moment. The second test halts the play before the countdown ends.
class UberTest : public BattleFixture {
 protected:
  // The wave holds a far record, so the play keeps running with the spawn off.
  HelloWorld *fullGauge(Play play) {
    // Writing both scripts lets a play in either mode find one; the delay scales to 30000 x 1.4 =
    // 42000 ms, far past the last check.
    putStageScript(play.world, play.stage, {{{0, 30000, 1}}});
    putEndlessScript({{{0, 30000, 1}}});
    HelloWorld *b = enterAndSetUp(play);
    if (!b) return nullptr;
    b->m_bSpawnOn = false;
    b->m_nUberRing = 8;
    b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
    return b;
  }
  // Runs until `at` seconds after the gauge filled.
  void until(float at) {
    // Times count from the filling, so calls must go forward: until(2.3f) after until(2.2f) runs
    // 0.1 s.
    runFor(at - clock_);
    clock_ = at;
  }
  float clock_ = 0;
};

TEST_F(UberTest, CountdownCinematicMinigunThenTheBombingRun) {
  Play play;
  play.stageMode = false;
  play.equipped = {0};
  HelloWorld *b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  b->m_bSpawnOn = false;
  b->m_nGunType = 0;
  b->createMonsterNormalXY(100, 150, 5);
  // Read right after the creation, while the counter still holds the walker's key.
  const int walker = b->m_nKeyCounter;
  b->m_nUberRing = 8;
  b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
  auto walkerX = [&] { return objectByKey(walker)->pos.x; };

  until(2.2f);
  EXPECT_FALSE(b->m_bUberShotOn) << "still counting down";
  until(2.3f);
  EXPECT_TRUE(b->m_bUberShotOn);
  EXPECT_EQ(b->m_nUberRing, 0);
  EXPECT_EQ(b->m_pFireButton, nullptr);
  EXPECT_TRUE(b->m_pUberFrame->isVisible());
  EXPECT_FALSE(b->m_pPauseButton->isVisible());
  EXPECT_FALSE(b->m_pGoldIcon->isVisible());
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::recv)));
  const float frozenAt = walkerX();
  until(3.7f);
  EXPECT_FLOAT_EQ(walkerX(), frozenAt) << "enemies wait during the cinematic";

  until(3.9f);
  EXPECT_EQ(b->m_nGunType, 7);
  EXPECT_EQ(b->m_nGunBeforeUber, 0);
  EXPECT_FALSE(b->m_pUberFrame->isVisible());
  ASSERT_NE(b->m_pFireButton, nullptr);
  EXPECT_TRUE(b->m_pPauseButton->isVisible());
  EXPECT_FALSE(b->m_pReloadButton->isVisible());
  EXPECT_FALSE(b->m_pWeaponMenu->isVisible());
  EXPECT_EQ(b->m_pGun->getPicture(), "playscene_ui/ubershot/weapon_minigun_white_new.png");
  EXPECT_EQ(b->m_pSight->getPicture(), "playscene_ui/ubershot/ubershot_aim.png");
  until(4.5f);
  EXPECT_GT(walkerX(), frozenAt) << "and walk on with the minigun";

  until(5.15f);
  // From this check to the one at 12.65 s the count drops by 6 in 7.5 s, 1.25 s a count on
  // average.
  EXPECT_EQ(b->m_nUberCount, 8);
  EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), 79);
  EXPECT_FALSE(b->m_bUberStarting);
  until(12.65f);
  EXPECT_EQ(b->m_nUberCount, 2);
  EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), 15);
  EXPECT_EQ(b->m_nGunType, 7);

  until(13.9f);
  EXPECT_EQ(b->m_nGunType, 0) << "the weapon held before comes back";
  EXPECT_TRUE(b->m_bBombing);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runRuberEndTick)));
  EXPECT_TRUE(b->m_pReloadButton->isVisible());
  EXPECT_TRUE(b->m_pWeaponMenu->isVisible());
  // The flag outlasts the minigun and the bombing, and a wave cannot end while it is set.
  EXPECT_TRUE(b->m_bUberShotOn);
  until(15.6f);
  EXPECT_FALSE(b->m_bBombing);
  EXPECT_TRUE(b->m_bUberShotOn);
  until(17.3f);
  EXPECT_TRUE(b->m_bUberShotOn);
  until(17.6f);
  EXPECT_FALSE(b->m_bUberShotOn) << "clear 2 s after the run";
}

TEST_F(UberTest, APlayEndingDuringTheCountdownShowsNoCinematic) {
  Play play;
  play.stageMode = false;
  HelloWorld *b = fullGauge(play);
  ASSERT_NE(b, nullptr);
  until(1.0f);
  // The countdown runs out between 2.2 and 2.3 s, so this halt falls inside it.
  b->m_bHalted = true;
  until(2.5f);
  EXPECT_FALSE(b->m_bUberShotOn);
  // The cinematic would have removed this button and shown the frame; runTick is off in both
  // cases, so it cannot tell them apart.
  EXPECT_NE(b->m_pFireButton, nullptr);
  EXPECT_FALSE(b->m_pUberFrame->isVisible());
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::recv)));
  until(5.0f);
  EXPECT_NE(b->m_nGunType, 7);
}

}  // namespace
