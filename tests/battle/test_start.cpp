// Start of play: the road into play, the play timers, the resume.
#include "enemies/CCObjectMonster.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "support/BattleFixture.h"

namespace {

class StartTest : public BattleFixture {};

// Marks a row whose play state is left open: the comparison is skipped for it, so -1 must stay
// outside the states that a row expects.
constexpr int kAny = -1;

// The rows that expect play state 2 have neither a doctor page nor a guide mission, so play begins
// at once. The endless rows steer the choice by the last of three draws: 9, 19 and 29 leave 0, 1
// and 2 when divided by 9, and lead to guide mission 1, guide mission 2 and a plain start.
TEST_F(StartTest, TheRoadIntoPlay) {
  const struct {
    const char* what;
    Play play;
    std::vector<int> seen;  // user-data entries set before the play
    bool tutorial;
    // The page that is up right after the set-up, 0 for none. Each tutorial step already seen
    // moves a new player's page on by one: none seen gives 20000, steps 1 and 2 seen give 20002.
    int doctorPage;
    int guideMission;
    int playState;
    int wave;
  } cases[] = {
      {"new player", [] { Play p; p.tutorialDone = false; p.worldOneStages = 1; return p; }(), {}, true, 20000, 0, kAny, 1},
      {"new player, step 1 seen", [] { Play p; p.tutorialDone = false; p.worldOneStages = 1; return p; }(), {UserData::kTutorialStep1}, true, 20001, 0, kAny, 1},
      {"new player, steps 1-2 seen", [] { Play p; p.tutorialDone = false; p.worldOneStages = 1; return p; }(), {UserData::kTutorialStep1, UserData::kTutorialStep2}, true, 20002, 0, kAny, 1},
      {"first play of a veteran", [] { Play p; p.tutorialDone = false; p.worldOneStages = 3; return p; }(), {}, false, 0, 0, 2, 1},
      {"new player, linked", [] { Play p; p.tutorialDone = false; p.worldOneStages = 1; p.linked = true; return p; }(), {}, false, 0, 0, 2, 1},
      {"stage 2-3", [] { Play p; p.world = 2; p.stage = 3; return p; }(), {}, false, 109, 0, kAny, 1},
      {"stage 3-3", [] { Play p; p.world = 3; p.stage = 3; return p; }(), {}, false, 110, 0, kAny, 1},
      {"stage 2-3, weapon test", [] { Play p; p.world = 2; p.stage = 3; p.weaponTest = true; p.testWeapon = 1; return p; }(), {}, false, 0, 0, 2, 1},
      {"stage 1-2", Play{}, {}, false, 0, 0, 2, 1},
      {"endless, draw 0 of 9", [] { Play p; p.stageMode = false; p.draws = {0, 0, 9}; return p; }(), {}, false, 1, 1, kAny, 1},
      {"endless, draw 1 of 9", [] { Play p; p.stageMode = false; p.draws = {0, 0, 19}; return p; }(), {}, false, 2, 2, kAny, 1},
      {"endless, draw 2 of 9", [] { Play p; p.stageMode = false; p.draws = {0, 0, 29}; return p; }(), {}, false, 0, 0, 2, 1},
      // A warp play starts in its interlude; the jump comes at the interlude's last alarm.
      {"endless, warp 11, new player", [] { Play p; p.stageMode = false; p.items[PlayItem::kWarp11] = 1; p.tutorialDone = false; p.worldOneStages = 1; return p; }(), {}, false, 0, 0, kAny, 1},
      {"endless, warp 17", [] { Play p; p.stageMode = false; p.items[PlayItem::kWarp17] = 1; return p; }(), {}, false, 0, 0, kAny, 1},
      {"stage play ignores warps", [] { Play p; p.items[PlayItem::kWarp11] = 1; return p; }(), {}, false, 0, 0, 2, 1},
  };
  for (const auto& c : cases) {
    // User data is held by the app and not by the battle, so entries set for one row would reach
    // the next. All three steps are cleared first, and only then are the row's own entries set.
    for (int entry : {UserData::kTutorialStep1, UserData::kTutorialStep2, UserData::kTutorialStep3}) app().m_nUserData[entry] = 0;
    for (int entry : c.seen) app().m_nUserData[entry] = 1;
    HelloWorld* b = enterAndSetUp(c.play);
    ASSERT_NE(b, nullptr) << c.what;
    EXPECT_EQ(static_cast<bool>(b->m_bTutorial), c.tutorial) << c.what;
    EXPECT_EQ(b->m_nDoctorPage, c.doctorPage) << c.what;
    EXPECT_EQ(b->m_nGuideMission, c.guideMission) << c.what;
    EXPECT_EQ(static_cast<bool>(b->m_bGuideMissionOn), c.guideMission != 0) << c.what;
    if (c.guideMission) {
      EXPECT_EQ(b->m_nGuideMissionTarget, 3) << c.what;
      EXPECT_EQ(b->m_nGuideMissionProgress, 0) << c.what;
    }
    if (c.playState != kAny) {
      EXPECT_EQ(b->m_nPlayState, c.playState) << c.what;
    }
    EXPECT_EQ(b->m_nWave, c.wave) << c.what;
    // A warp item counts in endless mode only: the stage row holds kWarp11 and still expects the
    // mode to be off.
    EXPECT_EQ(static_cast<bool>(b->m_bWarpMode), !c.play.stageMode && (c.play.items[PlayItem::kWarp11] || c.play.items[PlayItem::kWarp17])) << c.what;
  }
}

TEST_F(StartTest, FlagsAndCountersOfTheStart) {
  Play play;
  play.tutorialDone = false;
  play.worldOneStages = 2;
  play.guidesSeen = false;
  // Starts from 4 rather than 0, so the check below sees the count go up by one and not merely
  // become 1.
  app().m_nUserData[UserData::kPlaysStarted] = 4;
  enterAndSetUp(play);
  EXPECT_EQ(app().m_nUserData[UserData::kPlaysStarted], 5);
  EXPECT_EQ(app().m_nUserData[UserData::kTutorialDone], 1);
  EXPECT_FALSE(mainSave().empty());
  EXPECT_EQ(app().m_nUserData[UserData::kGuideSwatCar], 0);

  // The same play goes in again with guidesSeen still false. Being linked is the one change made
  // to it, and it must bring every guide flag to 1, where the first entry left kGuideSwatCar at 0.
  play.linked = true;
  enterAndSetUp(play);
  for (int flag : UserData::kGuideFlags) EXPECT_EQ(app().m_nUserData[flag], 1) << flag;
}

TEST_F(StartTest, StageThreeThreeStopsTheMusicBeforeItsPage) {
  Play play;
  play.world = 3;
  play.stage = 3;
  enterAndSetUp(play);
  // Looked up while the page is still open, so the stop cannot come from closing it.
  EXPECT_NE(std::find(audioCalls().begin(), audioCalls().end(), "stopMusic"), audioCalls().end());
  closeGuide();
  EXPECT_EQ(app().m_nUserData[UserData::kGuideStage3_3], 1);
}

TEST_F(StartTest, EveryStartSchedulesThePlayTimers) {
  const struct {
    const char* what;
    Play play;
  } cases[] = {
      {"stage", Play{}},
      {"endless", [] { Play p; p.stageMode = false; p.draws = {0, 0, 5}; return p; }()},
      {"guide mission", [] { Play p; p.stageMode = false; p.draws = {0, 0, 9}; return p; }()},
  };
  // Waves that outlast the test, so no wave end stops the run timer.
  putStageScript(1, 2, {{{0, 30000, 1}}});
  // The endless rows take their waves from a separate script, which needs the same long delay as
  // the stage script.
  putEndlessScript({{{0, 30000, 1}}});
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(c.play);
    // A guide mission's banner starts the run timer when it has gone.
    if (b && b->m_bGuideMissionOn) runUntil([&] { return scheduled(ENG_TIMER(HelloWorld::runTick)); }, 5.0f);
    // 0.01 s is shorter than a frame at 60 frames a second (about 0.0167 s), so the run and gun
    // timers are due on every frame, while TimeTick and SelfTick are due once a second.
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.01f) << c.what;
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::TimeTick)), 1.0f) << c.what;
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::SelfTick)), 1.0f) << c.what;
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::gunRotateTick)), 0.01f) << c.what;
    // recv stands in only while the run timer is stopped. One frame passes before the check that
    // it is gone.
    step();
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::recv))) << c.what;
  }
}

TEST_F(StartTest, TheRunTimerStartsOnlyInPlayAndNothingFrozen) {
  putStageScript(1, 2, {{{0, 30000, 1}}});
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const struct {
    const char* what;
    void (*freeze)(HelloWorld*);
  } cases[] = {
      {"not playing", [](HelloWorld* h) { h->m_nPlayState = 1; }},
      {"paused", [](HelloWorld* h) { h->m_bPaused = true; }},
      {"doctor page", [](HelloWorld* h) { h->m_bDoctorShown = true; }},
      {"barricade down", [](HelloWorld* h) { h->m_bBaseDead = true; }},
      {"halted", [](HelloWorld* h) { h->m_bHalted = true; }},
  };
  for (const auto& c : cases) {
    // Stopping the run timer puts recv in its place at 0.1 s. This has to come first in each row,
    // because the row before it ends with the run timer started, and the check that it is not
    // scheduled would fail.
    b->stopRunTick();
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::recv)), 0.1f);
    c.freeze(b);
    EXPECT_FALSE(b->startRunTick()) << c.what;
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick))) << c.what;
    // All rows share one battle, so every freeze is undone here. The start that follows must
    // succeed, which shows that the refusal came from the row's freeze alone.
    b->m_nPlayState = 2;
    b->m_bPaused = b->m_bDoctorShown = b->m_bBaseDead = b->m_bHalted = false;
    EXPECT_TRUE(b->startRunTick());
    step();
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::recv))) << "the run timer polls itself";
  }
}

TEST_F(StartTest, PlayTimeCountsOnlyWhileThePlayRuns) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  // The extra 0.05 s lets the third full second arrive despite frame rounding; a play time from
  // 2.95 to 3.05 passes.
  runFor(3.05f);
  EXPECT_NEAR(b->m_fPlayTime, 3.0f, 0.05f);
  // The flags are tried one at a time, each against its own reading taken just before. The times
  // must be equal, so a single second counted during the 2 s would fail.
  for (PBool* flag : {&b->m_bPaused, &b->m_bHalted, &b->m_bWarpMode, &b->m_bDoctorShown}) {
    const float before = b->m_fPlayTime;
    *flag = true;
    runFor(2.0f);
    EXPECT_FLOAT_EQ(b->m_fPlayTime, before);
    *flag = false;
  }
}

TEST_F(StartTest, ResumeGoesBackToPlayUnlessSomethingHoldsIt) {
  const struct {
    const char* what;
    void (*hold)(HelloWorld*);
    bool resumes;
    // Stands for the enemies as well: the living one in range is let go just when the run timer
    // starts. In the row before play the pause is lifted, but play state 0 is not 2, so the timer
    // and the enemies stay still.
    bool runTick;
  } cases[] = {
      {"plain pause", [](HelloWorld*) {}, true, true},
      {"doctor page", [](HelloWorld* h) { h->m_bDoctorShown = true; }, false, false},
      {"warp", [](HelloWorld* h) { h->m_bWarpMode = true; }, false, false},
      {"barricade down", [](HelloWorld* h) { h->m_bBaseDead = true; }, false, false},
      {"before play", [](HelloWorld* h) { h->m_nPlayState = 0; }, true, false},
  };
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    b->createMonsterNormalXY(0, 130, 1);
    b->createMonsterNormalXY(0, 155, 1);
    b->createMonsterNormalXY(0, 190, 1);
    // An enemy's tag is 100000 plus its key, and the keys of a new battle count up from 1, so the
    // three just made have the tags 100001 to 100003.
    auto* inRange = dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100001));
    auto* dead = dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100002));
    auto* outOfRange = dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100003));
    ASSERT_TRUE(inRange && dead && outOfRange);
    dead->m_bDead = true;
    // Three enemies exist, but with the counter lowered to 2 the resume reaches keys 1 and 2 only.
    // Key 3 must stay paused, which shows where the walk over the keys ends.
    b->m_nKeyCounter = 2;
    for (auto* e : {inRange, dead, outOfRange}) e->pauseZombie();
    b->m_bPaused = true;
    // The pause is imitated by hand, with the run timer taken off, so a run timer found after the
    // callback was started by it.
    b->unschedule(ENG_TIMER(HelloWorld::runTick));
    c.hold(b);
    auto& sched = director().getScheduler();
    // Drops the calls logged during the set-up, so the one button sound counted below belongs to
    // the callback.
    audio().clearCalls();
    b->pause_PlayCallback(nullptr);
    EXPECT_EQ(effectCount("ui/EFF_UI_Button_OK"), 1u) << c.what;
    EXPECT_EQ(!b->m_bPaused, c.resumes) << c.what;
    EXPECT_EQ(scheduled(ENG_TIMER(HelloWorld::runTick)), c.runTick) << c.what;
    EXPECT_EQ(!sched.isTargetPaused(inRange), c.runTick) << c.what;
    EXPECT_TRUE(sched.isTargetPaused(dead)) << c.what;
    EXPECT_TRUE(sched.isTargetPaused(outOfRange)) << c.what;
    // Touches are on after the callback in every row, also where the pause itself stays.
    EXPECT_TRUE(b->isTouchEnabled());
  }
}

}  // namespace

namespace {

class PollTest : public BattleFixture {};

TEST_F(PollTest, TheGameSocketIsPolledEveryTickAndEveryTenthWhileTheRunTimerStops) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  connectGameServer();
  ASSERT_TRUE(g_pGameSock->ConnectionCheck());
  // Builds an answer whose first byte ends up in m_nTicket. Each answer below carries a new
  // number, so a value left by an earlier one cannot satisfy the wait.
  auto ticketFrame = [](uint8_t n) {
    return frame(2, 1, [n](CPacket& p) {
      p.SPacket<uint8_t>(n);
      p.SPacket<uint16_t>(100);
    });
  };
  // The run timer is still going here, so this answer is read by the run tick; the next one, after
  // stopRunTick, has to come in through recv.
  answer(ticketFrame(3));
  ASSERT_TRUE(runUntil([&] { return app().m_nTicket == 3; }, 1.0f));

  b->stopRunTick();
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::recv)), 0.1f);
  answer(ticketFrame(4));
  EXPECT_TRUE(runUntil([&] { return app().m_nTicket == 4; }, 1.0f));

  // Create sets the message id, and the first byte written is read back as the sub id. Of the two
  // bytes 1 and 9, only the 9 is therefore left as the body.
  CPacket out;
  out.Create(4);
  out.SPacket<uint8_t>(1);
  out.SPacket<uint8_t>(9);
  g_pGameSock->OnSendMsg(&out);
  const auto sent = sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 4);
  EXPECT_EQ(sent[0].sub, 1);
  EXPECT_EQ(sent[0].body, std::string(1, '\x09'));
}

TEST_F(PollTest, ASilentServerBringsTheDisconnectPopupDuringPlay) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  connectGameServer();
  // Sets the socket's mark for a missing answer directly, so the test does not have to wait for
  // one; the very next frame must bring the popup.
  g_pGameSock->m_bNoAnswer = 1;
  step();
  EXPECT_NE(b->getChildByTag(500000001), nullptr);
  EXPECT_NE(b->getChildByTag(500000004), nullptr);
}

}  // namespace
