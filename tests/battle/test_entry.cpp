// The battle entry: loading screen, tips and when each mode runs its set-up.
#include "support/BattleFixture.h"

namespace {

// Checks what a battle shows on entry and when its first step runs: at once in a stage play, after
// a two-second loading screen in an endless one. The tests enter without completing the set-up, so
// the loading nodes and waveModeStartTick can be seen before and after it.
class EntryTest : public BattleFixture {};

TEST(EntryTips, DrawsMapToTipTexts) {
  // Indexed by the draw modulo 7. It is 127 plus the remainder, except that 128 gives way to 129
  // and 132 to 133, so draw 8 gives 129.
  const int expected[7] = {127, 129, 129, 130, 131, 133, 133};
  for (int draw = 0; draw < 70; ++draw) {
    const int tip = HelloWorld::tipTextForDraw(draw);
    EXPECT_EQ(tip, expected[draw % 7]) << draw;
    EXPECT_NE(tip, 128);
    EXPECT_NE(tip, 132);
  }
}

TEST_F(EntryTest, StagePlaySetsUpInTheEntryFrame) {
  HelloWorld* b = enter(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTag(), kTagBattleLayer);
  EXPECT_TRUE(b->m_bFirstStepDone);
  for (int tag : {HelloWorld::kTagTip, HelloWorld::kTagLoadingPicture, HelloWorld::kTagSpinner})
    EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::waveModeStartTick)));
}

TEST_F(EntryTest, EndlessPlayShowsTheTipForTwoSecondsAndSetsUpOnce) {
  Play play;
  play.stageMode = false;
  play.draws = {4};  // tip 131
  HelloWorld* b = enter(play);
  ASSERT_NE(b, nullptr);
  auto* tip = dynamic_cast<eng::Label*>(b->getChildByTag(HelloWorld::kTagTip));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getString(), app().GetTextData(131));
  EXPECT_EQ(tip->getFontName(), "Arial");
  EXPECT_EQ(tip->getFontSize(), 16);
  // The label's centre lies half its height above the visible edge, so its lower side rests on
  // that edge.
  EXPECT_FLOAT_EQ(tip->getPositionY(), b->m_visibleOrigin.y + tip->getContentSize().height / 2);
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::waveModeStartTick)), 2.0f);
  auto* spinner = b->getChildByTag(HelloWorld::kTagSpinner);
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->getScale(), 0.5f);
  EXPECT_EQ(spinner->getZOrder(), 1000004);

  // The two runs, 1.9 s and then 0.2 s, fall on either side of the two-second timer.
  runFor(1.9f);
  EXPECT_FALSE(b->m_bFirstStepDone);
  EXPECT_NE(b->getChildByTag(HelloWorld::kTagTip), nullptr);
  EXPECT_GT(spinner->getRotation(), 0.0f);
  runFor(0.2f);
  EXPECT_TRUE(b->m_bFirstStepDone);
  for (int tag : {HelloWorld::kTagTip, HelloWorld::kTagLoadingPicture, HelloWorld::kTagSpinner})
    EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  // Time for two more intervals, in which a timer left running would log a second set-up.
  runFor(4.0f);
  size_t setUps = 0;
  for (const auto& line : logLines()) setUps += line == "HelloWorld::runFirstStep - 1";
  EXPECT_EQ(setUps, 1u);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::waveModeStartTick)));
}

TEST_F(EntryTest, TheBattleReceivesTheGameServersAnswers) {
  enter(Play{});
  EXPECT_EQ(FindSceneLayer<BattleAnswers>(kTagBattleLayer), battle());
}

}  // namespace
