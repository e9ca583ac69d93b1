/*
 * Tests how the game starts and how Android's calls reach it: the renderer call that builds
 * everything, background and foreground changes, and the natives used by the activity and billing.
 * rendererInit creates the global GameApp, sets the screen geometry and starts the first scene.
 * Requests made through the natives take effect on a later frame, so the tests look both before
 * and after step(). The time source is fixed, which makes the random seed predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/GameAppStartup.h"
#include "app/Natives.h"
#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Jni.h"
#include "support/EngineFixture.h"

namespace {

class StartupTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Without registered methods the start-up gets the bridge's fallback values, whichever tests
    // ran before.
    eng::jni::clearMethods();
    eng::platform::setTimeSource([] { return time_t{1700000000}; });
  }
  void TearDown() override {
    // rendererInit creates this object and the test has to free it. Deleting null does nothing,
    // which covers the tests that build no game.
    delete g_pGameApp;
    EngineFixture::TearDown();
  }
  // Returns the size of the list when the call is absent, so a caller has to check for that before
  // comparing two positions.
  size_t callIndex(const std::string& call) const {
    const auto& calls = audioCalls();
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  }
  // Scenes are told apart by the tag of their first child; -1 stands for no running scene or an
  // empty one.
  int runningLayerTag() {
    eng::Scene* s = director().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren()[0]->getTag() : -1;
  }
};

TEST_F(StartupTest, FirstRendererCallBuildsTheGameWithItsStartValues) {
  startup::rendererInit(1280, 720);
  ASSERT_NE(g_pGameApp, nullptr);
  GameApp& app = *g_pGameApp;
  EXPECT_EQ(GameApp::shared(), g_pGameApp);
  EXPECT_STREQ(APPLICATION_JAVAPACKAGE_NAME, "com/orv/game/kr/quarvelmain/TavJniMethod");
  EXPECT_STREQ(APPLICATION_JAVAPACKAGE_NAME1, "com/orv/game/kr/quarvelmain/Quarvel");

  // Geometry: 480 x 320 filled and cropped, never letter-boxed.
  EXPECT_EQ(director().getFrameSize(), eng::Size(1280, 720));
  EXPECT_EQ(director().getWinSize(), eng::Size(480, 320));
  // The larger of 1280 / 480 = 2.67 and 720 / 320 = 2.25 is used as the scale. The width then fits
  // exactly and 720 / 2.67 leaves 270 of the 320 units in view.
  EXPECT_EQ(director().getVisibleSize(), eng::Size(480, 270));
  EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 2.0f);
  EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);

  EXPECT_TRUE(app.m_bWide);
  EXPECT_EQ(app.m_nTicket, 10);
  EXPECT_EQ(app.m_nTicketTimer, 0);
  EXPECT_EQ(app.m_nTicketExtra, 0);
  EXPECT_EQ(app.m_nRankResetTimer, 604800);
  EXPECT_EQ(app.m_nUserData[UserData::kDropModulus], 100);
  EXPECT_EQ(app.m_nTestWeapon, 99);
  EXPECT_FALSE(app.m_bWeaponTest);
  EXPECT_FALSE(app.m_bStageMode);
  EXPECT_EQ(app.m_nStageSel[StageSel::kKind], 0);
  EXPECT_EQ(app.m_nChargeReturn, 0);
  for (int i = UserData::kTutorialStep1; i <= UserData::kGuideStage3_3; ++i) EXPECT_EQ(app.m_nUserData[i], 0) << i;
  // No save file: the defaults come in and are written at once.
  EXPECT_EQ(app.m_nUserData[UserData::kGold], 10000);
  EXPECT_EQ(app.m_nUserData[UserData::kMedals], 2000);
  EXPECT_TRUE(app.m_bBgmOn);
  EXPECT_TRUE(eng::files::exists(writableDir() + "data\\GameData"));

  // Effects are preloaded before the volumes, which start at 0 (the flags were still off).
  const size_t music = callIndex("setMusicVolume 0.000000");
  // Proves that the call was made at all. Otherwise its index would be the list size, and the
  // order check below would pass for any preload.
  ASSERT_LT(music, audioCalls().size());
  EXPECT_LT(callIndex("setEffectsVolume 0.000000"), audioCalls().size());
  const auto firstPreload = std::find_if(audioCalls().begin(), audioCalls().end(),
                                         [](const std::string& c) { return c.rfind("preloadEffect", 0) == 0; });
  ASSERT_NE(firstPreload, audioCalls().end());
  EXPECT_LT(static_cast<size_t>(firstPreload - audioCalls().begin()), music);

  EXPECT_EQ(eng::random::lastSeed(), 1700000000);
  step();
  EXPECT_EQ(runningLayerTag(), 0);  // the logo scene
}

TEST_F(StartupTest, SecondRendererCallKeepsTheGameAndRestoresGl) {
  startup::rendererInit(960, 640);
  GameApp* first = g_pGameApp;
  eng::Scene* scene = director().getRunningScene();
  clearNotices();
  // The different size must be ignored: a second call keeps game, scene and the 960 x 640 frame,
  // and just posts the foreground notice.
  startup::rendererInit(800, 480);
  EXPECT_EQ(g_pGameApp, first);
  EXPECT_EQ(director().getRunningScene(), scene);
  EXPECT_EQ(director().getFrameSize(), eng::Size(960, 640));
  EXPECT_EQ(noticeCount("event_come_to_foreground"), 1u);
}

TEST_F(StartupTest, NoViewLogsAndBuildsNothing) {
  // A size of 0 x 0 stands for a missing view. The start-up must stop before creating the game,
  // leaving both the global and the running scene null.
  startup::rendererInit(0, 0);
  EXPECT_EQ(g_pGameApp, nullptr);
  EXPECT_TRUE(logContains("no GL view"));
  EXPECT_EQ(director().getRunningScene(), nullptr);
}

TEST_F(StartupTest, BackgroundAndForegroundPostAndPauseMusic) {
  startup::rendererInit(960, 640);
  audio().clearCalls();
  clearNotices();
  natives::enterBackground();
  EXPECT_EQ(noticeNames(), std::vector<std::string>{"pauseGameScene"});
  EXPECT_FALSE(director().isAnimating());
  EXPECT_EQ(audioCalls(), (std::vector<std::string>{"pauseMusic", "pauseAllEffects"}));

  audio().clearCalls();
  natives::enterForeground();
  EXPECT_TRUE(director().isAnimating());
  // Coming back pauses the music once more instead of resuming it, while the animation does
  // restart.
  EXPECT_EQ(audioCalls(), std::vector<std::string>{"pauseMusic"});
  // The notices were not cleared in between, so the pause from entering the background is still
  // first in the list.
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"pauseGameScene", "resumeGameScene"}));
}

TEST_F(StartupTest, ActivityNativesActOnTheNextFrame) {
  startup::rendererInit(960, 640);
  step();
  natives::callRankingScene();
  // The request alone changes nothing; the logo stays until the frames below have run.
  EXPECT_EQ(runningLayerTag(), 0);
  step(2);
  EXPECT_EQ(runningLayerTag(), 2);  // the lobby

  natives::exitGame();
  EXPECT_FALSE(director().hasEnded());
  step();
  EXPECT_TRUE(director().hasEnded());
}

TEST_F(StartupTest, BillingResultsFromAnotherThreadLandOnTheFrameThread) {
  startup::rendererInit(960, 640);
  std::thread java([] {
    natives::resultInAppPayment(0, "fail");
    natives::resultInAppConsume(true, "receipt-7");
  });
  // Joining first means both calls have finished, so the zeros checked next show that the results
  // are waiting for a frame and not that the thread was slow.
  java.join();
  EXPECT_EQ(g_pGameApp->m_nPaymentState, 0);
  EXPECT_EQ(g_pGameApp->m_bConsumeOk, 0);
  step();
  EXPECT_EQ(g_pGameApp->m_nPaymentState, 2);
  EXPECT_EQ(g_pGameApp->m_bConsumeOk, 1);
  EXPECT_EQ(g_pGameApp->m_strConsumeResult, "receipt-7");
}

TEST_F(StartupTest, SetRandSeedsWithTheTime) {
  // Works without rendererInit, since it needs only the time source set by the fixture.
  SetRand();
  EXPECT_EQ(eng::random::lastSeed(), 1700000000);
}

}  // namespace
