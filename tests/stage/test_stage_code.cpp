// Stage codes and the next stage to open, as the stage select, the save file and the
// server link share them.
#include <gtest/gtest.h>

#include <vector>

#include "core/StageCode.h"

namespace {

void fill(StageLists& lists, const std::vector<int>& sizes) {
  for (auto& l : lists) l.clear();
  for (size_t w = 0; w < sizes.size(); ++w) lists[w].resize(static_cast<size_t>(sizes[w]));
}

TEST(StageCode, OnlyCodesOneToSixtyNineNotEndingInZeroNameAStage) {
  const struct {
    int code;
    bool valid;
  } cases[] = {{0, false}, {1, true}, {9, true}, {10, false}, {11, true}, {69, true}, {70, false}, {-5, false},
               {255, false}, {60, false}};
  for (const auto& c : cases) EXPECT_EQ(IsValidStageCode(c.code), c.valid) << c.code;
  EXPECT_EQ(StageWorldOf(69), 7);
  EXPECT_EQ(StageNumberOf(69), 9);
  EXPECT_EQ(StageSlotOf(1), 0);
  EXPECT_EQ(StageSlotOf(69), 62);
  EXPECT_EQ(StageCodeOf(3, 5), 25);
}

TEST(StageCode, NextStageToOpenFollowsTheFirstIncompleteWorld) {
  const struct {
    std::vector<int> sizes;
    int next;
  } cases[] = {
      {{}, 1},                      // no list at all
      {{1}, 2},                     // a new player
      {{8}, 9},
      {{9}, 11},                    // world 1 complete: stage 2-1
      {{9, 3}, 14},
      {{9, 9, 9, 9, 9, 9, 8}, 69},
      {{9, 9, 9, 9, 9, 9, 9}, 1},   // everything open
      {{12}, 11},                   // a list of more than nine counts as complete
      {{2, 5}, 3},                  // the first incomplete world decides
  };
  StageLists lists;
  for (const auto& c : cases) {
    fill(lists, c.sizes);
    EXPECT_EQ(NextStageToOpen(lists), c.next) << ::testing::PrintToString(c.sizes);
  }
}

TEST(StageCode, AppendingOpensTheNextStageWithItsStarValue) {
  StageLists lists;
  StarLists stars;
  stars[1].resize(2);
  stars[1][1].nStageValue = 77;
  const struct {
    std::vector<int> sizes;
    int opened;
    int world, stageNumber, starValue;
  } cases[] = {
      {{9, 1}, 12, 1, 1, 77},
      {{9, 2}, 13, 1, 2, 0},  // no star record at that place
      {{9, 9, 9, 9, 9, 9, 9}, 0, -1, 0, 0},
  };
  for (const auto& c : cases) {
    fill(lists, c.sizes);
    EXPECT_EQ(AppendOpenStage(lists, stars), c.opened);
    if (c.world < 0) {
      for (auto& l : lists) EXPECT_EQ(l.size(), 9u);
      continue;
    }
    const ST_STAGE_INFO& s = lists[c.world].back();
    EXPECT_EQ(s.nOpen, 1);
    EXPECT_EQ(s.nCost, 1);
    EXPECT_EQ(s.nStage, c.stageNumber);
    EXPECT_EQ(s.nStarValue, c.starValue);
    EXPECT_EQ(s.nScore, 0);
  }
}

}  // namespace
