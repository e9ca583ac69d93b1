// The stage select's 63-slot table: defaults, the copy from the lists and the hand-over.
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace {

class StageTableTest : public StageFixture {};

// A code is ten times the zero-based world plus the stage, so 35 means stage 5 of world 4. With
// nine stages to a world, the multiples of ten 10, 70 and 0 fit no stage, and -3 lies below the
// range.
TEST_F(StageTableTest, ASavedCodeThatNamesNoStageOpensWorldOneOnStageOne) {
  for (int saved : {10, 70, 0, -3}) {
    app().m_nStageSel[StageSel::kCode] = saved;
    StageTable t;
    t.fillDefaults(app());
    EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 1) << saved;
    EXPECT_EQ(app().m_nStageSel[StageSel::kShownWorld], 1) << saved;
    EXPECT_EQ(t.slot[0].nSelected, 1) << saved;
  }
  app().m_nStageSel[StageSel::kCode] = 35;
  StageTable t;
  t.fillDefaults(app());
  EXPECT_EQ(app().m_nStageSel[StageSel::kShownWorld], 4);
  EXPECT_EQ(t.slot[StageSlotOf(35)].nSelected, 1);
  EXPECT_EQ(t.slot[0].nOpen, 1);
  EXPECT_EQ(t.slot[0].nStarValue, 100);
  EXPECT_EQ(t.slot[0].nValue3, 10);
  EXPECT_EQ(t.slot[1].nOpen, 0);
}

TEST_F(StageTableTest, EntriesAreCopiedByTheirPlaceAndOnlyNinePerWorld) {
  setLists({0, 12});
  auto& w2 = app().m_vtStage[1];
  w2[0].nStage = 7;  // out of order: the place decides
  w2[0].nKind = 3;
  w2[0].nCost = 2;
  w2[0].nValue1 = 11, w2[0].nValue2 = 22, w2[0].nValue3 = 33;
  StageTable t;
  app().m_nStageSel[StageSel::kCode] = 1;
  t.fillDefaults(app());
  t.copyFrom(app());
  // Slot 9 is 1 * 9 + 0, place 0 of the second world; the nWorld expected there counts from zero.
  const ST_STAGE_SLOT& s = t.slot[9];
  EXPECT_EQ(s.nOpen, 1);
  EXPECT_EQ(s.nWorld, 1);
  EXPECT_EQ(s.nKind, 3);
  EXPECT_EQ(s.nCost, 2);
  EXPECT_EQ(s.nStar, 2);
  EXPECT_EQ(s.nStarValue, 1000);
  EXPECT_EQ(s.nValue1 + s.nValue2 + s.nValue3, 66);
  for (int i = 9; i < 18; ++i) EXPECT_EQ(t.slot[i].nOpen, 1) << i;
  EXPECT_EQ(t.slot[18].nOpen, 0);  // the tenth entry does not spill into world 3
  EXPECT_EQ(t.slot[0].nOpen, 1);   // an empty world 1 keeps the defaults
  EXPECT_EQ(t.slot[0].nStarValue, 100);
}

TEST_F(StageTableTest, HandOverGivesTheBattleTheSelectedSlotOrStageOneForNoStage) {
  setLists({9, 4});
  app().m_vtStage[1][3].nValue1 = 5;
  app().m_vtStage[1][3].nValue2 = 6;
  app().m_vtStage[1][3].nValue3 = 7;
  StageTable t;
  app().m_nStageSel[StageSel::kCode] = 14;
  t.fillDefaults(app());
  t.copyFrom(app());
  t.handOver(app(), 3);
  // Code 14 is world 2, stage 4, so the values come from the entry at place 3, which holds 5, 6
  // and 7. nValue2 goes out ahead of nValue1, hence 6 before 5, and the closing 3 is the argument
  // given to handOver.
  const int expect[] = {2, 4, 1003, 6, 5, 7, 3};
  for (int i = StageSel::kBattleWorld; i <= StageSel::kKind; ++i) EXPECT_EQ(app().m_nStageSel[i], expect[i]) << i;

  app().m_nStageSel[StageSel::kCode] = 0;  // a world in which nothing was chosen
  // The battle entries still hold stage 4 from the first call, so reading 1 shows that they are
  // written again.
  t.handOver(app(), 0);
  EXPECT_EQ(app().m_nStageSel[StageSel::kBattleStage], 1);
  EXPECT_EQ(app().m_nStageSel[StageSel::kStarValue], t.slot[0].nStarValue);
}

}  // namespace
