// Combos: the 3 s window, the shown number and captions, the combo missions,
// the best combo and the uber gauge segments of endless play.
#include "support/BattleFixture.h"

namespace {

// Posts hits as notices and follows the one chain they build in the battle layer. Each hit raises
// m_nComboCount, and ComboTick ends the chain when 3 s pass without another. The labels, the combo
// mission, the best combo and the uber gauge segments are all fed by that chain. The last tests
// skip the hits: they set the segment count and call the ring's end callback by hand.
class ComboTest : public BattleFixture {
 protected:
  // The layer handles the notice inside the post, so tests may read the counters without a step.
  // They all use the default key, so a chain counts hits and not different enemies.
  static void hitFor(int key = 1) {
    eng::NotificationCenter::shared().post("HitComboCCNpc",
                                           eng::Payload::ofText("[{ \"key\" : \"" + std::to_string(key) + "\" }] "));
  }
  static eng::LabelAtlas *number(HelloWorld *b) { return eng::childAs<eng::LabelAtlas>(b, 452); }
};

TEST_F(ComboTest, HitsWithinThreeSecondsChain) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  hitFor();
  EXPECT_EQ(b->m_nComboCount, 1);
  EXPECT_FALSE(number(b)->isVisible()) << "a chain of one shows nothing";
  // 2.9 s is just inside the window, so the second hit continues the chain and starts the window
  // afresh; the 3.1 s further down run past it.
  runFor(2.9f);
  hitFor();
  EXPECT_EQ(b->m_nComboCount, 2);
  // The shown number is the count less one: two hits show 1, eleven show 10.
  EXPECT_EQ(number(b)->getString(), "1");
  EXPECT_TRUE(number(b)->isVisible());
  EXPECT_TRUE(b->m_pComboLabel->isVisible());
  EXPECT_FALSE(b->m_pComboLabelBig->isVisible());
  runFor(3.1f);
  EXPECT_EQ(b->m_nComboCount, 0);
  EXPECT_FALSE(b->m_bComboOn);
  EXPECT_FALSE(number(b)->isVisible()) << "the captions went by their own 1.2 s";
  hitFor();
  EXPECT_EQ(b->m_nComboCount, 1);
  EXPECT_FALSE(number(b)->isVisible());
  EXPECT_EQ(b->m_nBestCombo, 2);
}

TEST_F(ComboTest, LongChainsUseTheBigCaptionAndKeepTheBest) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 11; ++i) hitFor();
  EXPECT_EQ(number(b)->getString(), "10");
  EXPECT_TRUE(b->m_pComboLabelBig->isVisible());
  EXPECT_FALSE(b->m_pComboLabel->isVisible());
  EXPECT_TRUE(eng::childAs<eng::LabelAtlas>(b, 451)->isVisible());
  bool bigRing = false;
  for (eng::Node *c : b->getChildren())
    if (auto *s = dynamic_cast<eng::Sprite *>(c)) bigRing |= s->getPicture() == "playscene_ui/eff_combo_ring_2.png";
  EXPECT_TRUE(bigRing);
  // The chain of 11 ends here, and the single hit after it must not lower the best combo.
  runFor(3.1f);
  hitFor();
  EXPECT_EQ(b->m_nBestCombo, 11);
}

TEST_F(ComboTest, TheComboMissionClearsOnTheHitThatShowsItsTarget) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  // The target is compared with the shown number, not with the count: ten hits give a progress of
  // 9, and the eleventh reaches 10 and clears the mission.
  b->m_stageMission[0].m_nKind = 5;
  b->m_stageMission[0].m_nTarget = 10;
  for (int i = 1; i <= 10; ++i) hitFor();
  EXPECT_EQ(b->m_stageMission[0].m_nCleared, 0);
  EXPECT_EQ(b->m_stageMission[0].m_nProgress, 9);
  hitFor();
  EXPECT_EQ(b->m_stageMission[0].m_nCleared, 1);
  EXPECT_EQ(b->m_stageMission[0].m_nProgress, 10);
  EXPECT_EQ(number(b)->getString(), "10");
}

TEST_F(ComboTest, GaugeSegmentEveryThirtyHitsInEndlessPlayOnly) {
  // 65 hits pass 30 and 60, which makes two segments. A gauge of -1 means that the row does not
  // check it; in stage play or during an uber shot no segment is earned.
  const struct {
    bool stage, uberOn;
    int segments;
    float gauge;
  } cases[] = {{false, false, 2, 26}, {true, false, 0, -1}, {false, true, 0, -1}};
  for (const auto &c : cases) {
    HelloWorld *b = quietPlay(playIn(c.stage));
    ASSERT_NE(b, nullptr);
    b->m_bUberShotOn = c.uberOn;
    for (int i = 1; i <= 29; ++i) hitFor();
    EXPECT_EQ(b->m_nUberRing, 0);
    hitFor();
    for (int i = 31; i <= 65; ++i) hitFor();
    EXPECT_EQ(b->m_nUberRing, c.segments) << c.stage << c.uberOn;
    runFor(0.55f);
    if (c.gauge >= 0) {
      EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), c.gauge);
    }
  }
}

TEST_F(ComboTest, AFreeComboCountsTheFirstHitAsARunningChain) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  b->m_bFreeCombo = true;
  hitFor();
  EXPECT_EQ(b->m_nComboCount, 1);
  EXPECT_EQ(b->m_nBestCombo, 1);
  EXPECT_TRUE(b->m_bComboOn);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::ComboTick)), 3.0f);
}

TEST_F(ComboTest, GaugeStepsByLevelAndAFullGaugeStartsTheCountdown) {
  HelloWorld *b = quietPlay(playIn(false));
  ASSERT_NE(b, nullptr);
  // The index is the number of segments, so 26 at index 2 is the same value that 65 hits reach in
  // the endless row above.
  const float expected[] = {0, 15, 26, 37, 47, 58, 68, 79};
  for (int ring = 0; ring < 8; ++ring) {
    b->m_nUberRing = ring;
    b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
    EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), expected[ring]) << ring;
    EXPECT_FALSE(b->m_bUberStarting);
  }
  b->m_nUberRing = 8;
  b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
  EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), 100);
  EXPECT_TRUE(b->m_bUberStarting);
  EXPECT_EQ(b->m_nUberComboStep, 35);
  ASSERT_NE(b->getChildByTag(1001), nullptr);
  b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
  EXPECT_EQ(b->m_nUberComboStep, 35) << "one countdown at a time";
}

TEST_F(ComboTest, TheFirstSegmentEverOpensItsGuidePage) {
  HelloWorld *b = quietPlay(playIn(false));
  ASSERT_NE(b, nullptr);
  // Setting the flag to 0 makes this the first segment ever; the callback must set it to 1 and
  // leave a save behind.
  app().m_nUserData[UserData::kGuideUberGauge] = 0;
  b->m_nUberRing = 1;
  b->sprRingUbershotImgEndCallBack_CLEAN_UP(nullptr);
  EXPECT_EQ(app().m_nUserData[UserData::kGuideUberGauge], 1);
  EXPECT_TRUE(saveExists("data\\GameData"));
}

}  // namespace
