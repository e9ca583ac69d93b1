// Stage story pages: paging by timer and touch, the end in the briefing, the ending story.
#include "support/BattleFixture.h"

namespace {

// storyUp goes by this child alone, so a story counts as over once it is removed, whatever
// m_nStoryPage holds.
constexpr int kBack = 90000010;
constexpr int kText = 90000011;

class StoryTest : public BattleFixture {
 protected:
  HelloWorld* enterStage(int world, int stage) {
    Play play;
    play.world = world;
    play.stage = stage;
    return enterAndSetUp(play);
  }
  // The tests search the sprite's description for the name of the page. With no text child, or one
  // that is not a sprite, the result is empty and the search fails without a crash.
  std::string shownText(HelloWorld* b) {
    auto* text = dynamic_cast<eng::Sprite*>(b->getChildByTag(kText));
    return text ? text->describe() : "";
  }
  bool storyUp(HelloWorld* b) { return b->getChildByTag(kBack) != nullptr; }
};

TEST_F(StoryTest, OpenersShowTheFirstPageWithTheHudOff) {
  const struct {
    // The index is the m_nStoryPage of the story's first page, and the numbers run on from story
    // to story: 2-1 starts at 10 and 2-9 at 13, which leaves 10 to 12 for the three pages of 2-1.
    int world, stage, index;
    const char* text;
  } cases[] = {{1, 1, 1, "Intro_1_1"}, {1, 9, 7, "Intro_9_1"},   {2, 1, 10, "Intro_2_1_1"}, {2, 9, 13, "Intro_2_9_1"},
               {3, 1, 16, "Intro_3_1_1"}, {3, 9, 19, "Intro_3_9_1"}, {4, 1, 22, "Intro_4_1_1"}, {5, 1, 23, "Intro_5_1_1"},
               {6, 1, 24, "Intro_6_1_1"}, {7, 1, 26, "Intro_7_1_1"}};
  for (const auto& c : cases) {
    HelloWorld* b = enterStage(c.world, c.stage);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nStoryPage, c.index) << c.world << "-" << c.stage;
    EXPECT_TRUE(storyUp(b)) << c.world << "-" << c.stage;
    EXPECT_NE(shownText(b).find(c.text), std::string::npos) << shownText(b);
    EXPECT_TRUE(b->m_bHudOff);
    EXPECT_NE(b->m_nPlayState, 2);
    newScene();
    step();
  }
}

TEST_F(StoryTest, StoriesTurnByTimerAndTouch) {
  const struct {
    const char* what;
    int world, stage;
    std::vector<float> touchesAt;  // seconds after the opening
    // A page turns by itself after about 10.5 s, so the three pages of 2-1 end near 31.5 s. A
    // touch turns at once and starts the time anew: touched at 11.0 s on page 2, the story ends at
    // 21.5 s.
    float endsAt;                  // -1: still up at 60 s
    std::vector<std::pair<float, const char*>> shown;
  } cases[] = {
      {"5-1 ends on one touch", 5, 1, {1.0f}, 1.0f, {}},
      {"1-1 waits after page 2", 1, 1, {}, -1, {{5.0f, "Intro_1_1"}, {11.0f, "Intro_1_2"}, {59.0f, "Intro_1_2"}}},
      {"1-1 touch after a timer turn shows the next page", 1, 1, {12.0f}, -1,
       {{12.5f, "Intro_1_3"}, {23.0f, "Intro_1_4"}, {45.0f, "Intro_1_4"}}},
      {"2-1 reaches the briefing by itself", 2, 1, {}, 31.5f, {{11.0f, "Intro_2_1_2"}, {21.5f, "Intro_2_1_3"}}},
      {"2-1 touch after a timer turn goes on", 2, 1, {11.0f}, 21.5f, {{11.5f, "Intro_2_1_3"}}},
      {"6-1 two touches", 6, 1, {1.0f, 2.0f}, 2.0f, {{1.5f, "Intro_6_1_2"}}},
  };
  for (const auto& c : cases) {
    HelloWorld* b = enterStage(c.world, c.stage);
    ASSERT_NE(b, nullptr);
    float t = 0;
    size_t touch = 0, shown = 0;
    float endedAt = -1;
    while (t < 60.0f) {
      // At most one touch is given per frame, ahead of the page and end checks, so a story closed
      // by a touch is noticed at the same value of t.
      if (touch < c.touchesAt.size() && t >= c.touchesAt[touch]) {
        b->storyPageTouched();
        ++touch;
      }
      if (shown < c.shown.size() && t >= c.shown[shown].first) {
        EXPECT_NE(shownText(b).find(c.shown[shown].second), std::string::npos)
            << c.what << " at " << t << ": " << shownText(b);
        ++shown;
      }
      // Keeps the first moment without a story. If none comes, the -1 left here fails the
      // comparison with endsAt.
      if (endedAt < 0 && !storyUp(b)) endedAt = t;
      step();
      t += kFrame;
    }
    if (c.endsAt < 0) {
      EXPECT_TRUE(storyUp(b)) << c.what;
    } else {
      EXPECT_NEAR(endedAt, c.endsAt, 0.1f) << c.what;
      EXPECT_EQ(b->m_nStoryPage, 0) << c.what;
      EXPECT_EQ(b->getChildByTag(kText), nullptr) << c.what;
      EXPECT_TRUE(passBriefing()) << c.what << ": the story ends in the briefing";
      EXPECT_EQ(b->m_nPlayState, 2) << c.what;  // the briefing led into the play
    }
    newScene();
    step();
  }
}

// The player's own touch, lifted anywhere on the screen, turns the page.
TEST_F(StoryTest, ALiftedTouchTurnsThePage) {
  HelloWorld* b = enterStage(6, 1);
  ASSERT_NE(b, nullptr);
  // This second and the 0.5 s after the touch stay far short of a timer turn, so only the touch
  // can bring the second page.
  runFor(1.0f);
  ASSERT_NE(shownText(b).find("Intro_6_1_1"), std::string::npos) << shownText(b);
  touchDown(eng::Vec2(100, 100));
  touchUp(eng::Vec2(100, 100));
  runFor(0.5f);
  EXPECT_NE(shownText(b).find("Intro_6_1_2"), std::string::npos) << shownText(b);
}

TEST_F(StoryTest, TouchIndicesOutsideTheStoriesDoNothing) {
  HelloWorld* b = enterStage(2, 1);
  ASSERT_NE(b, nullptr);
  // 0 is the index left when a story is over, and 28 and 40 lie above the highest opener, 26. They
  // are forced while 2-1 is up, so a touch that acted would show in the index or the page.
  for (int index : {0, 28, 40}) {
    b->m_nStoryPage = index;
    b->storyPageTouched();
    EXPECT_EQ(b->m_nStoryPage, index);
    EXPECT_NE(shownText(b).find("Intro_2_1_1"), std::string::npos);
  }
}

TEST_F(StoryTest, TheEndingRunsByItselfIntoTheStageEnd) {
  HelloWorld* b = enterStage(7, 2);
  ASSERT_NE(b, nullptr);
  b->stage_end_doc();
  // The ending leaves the index at 0, for which storyPageTouched does nothing, so the touch below
  // must not shorten the times that follow.
  EXPECT_EQ(b->m_nStoryPage, 0);
  EXPECT_NE(shownText(b).find("Intro_end_1"), std::string::npos);
  b->storyPageTouched();  // no touch paging in the ending
  runFor(10.6f);
  EXPECT_NE(shownText(b).find("Intro_end_2"), std::string::npos);
  // This reaches 15.6 s with the story still up; 0.6 s later, at 16.2 s, it must be gone.
  runFor(5.0f);
  EXPECT_TRUE(storyUp(b));
  runFor(0.6f);
  EXPECT_FALSE(storyUp(b));
  EXPECT_EQ(b->getChildByTag(kText), nullptr);
  EXPECT_NE(std::find(audioCalls().begin(), audioCalls().end(), "stopMusic"), audioCalls().end());
}

}  // namespace
