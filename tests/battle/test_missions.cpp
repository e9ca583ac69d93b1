// Stage missions: the table, the briefing and its start button, progress by kill kind,
// the board, the clear effect and the result stamp; the guide missions of endless plays.
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

class MissionsTest : public BattleFixture {
 protected:
  // The briefing is left open, so a test that needs a running play must call passBriefing()
  // itself.
  static Play stage(int world, int number) {
    Play p;
    p.world = world;
    p.stage = number;
    p.passBriefing = false;
    return p;
  }
  // A missing node and one that is not a sprite both give an empty string, so the checks that
  // search for a name fail with a message instead of a crash.
  std::string pictureOf(int tag) {
    auto* s = dynamic_cast<eng::Sprite*>(battle()->getChildByTag(tag));
    return s ? s->getPicture() : "";
  }
  std::string label(int tag) {
    auto* l = dynamic_cast<eng::LabelAtlas*>(battle()->getChildByTag(tag));
    return l ? l->getString() : "";
  }
  size_t clearEffects() const { return effectCount("ui/EFF_UI_Challenge_WIN"); }
  // Filled by position like the kill record elsewhere: bonus 0, then the head shot, the point
  // (100, 100), a zero, the score 10, the type and the gun type.
  static DieMonsterInfo kill(int type, int gunType = 1, int headshot = 0) {
    return DieMonsterInfo{0, headshot, 100, 100, 0, 10, type, gunType};
  }
};

// The first four rows are inside the table, the others are fallbacks. A stage number of 0 or 10
// gives kind 10 twice in world 2 and kind 3 twice in worlds 5 and 6; worlds 0 and 8 also give kind
// 3.
TEST_F(MissionsTest, TableEdgeRows) {
  const struct {
    int world, stage;
    HelloWorld::StageMissionRow row;
  } cases[] = {
      {2, 5, {30, 120, 5, 150}}, {4, 3, {30, 100, 28, 1}}, {1, 1, {1, 30, 30, 36}}, {7, 9, {22, 1, 24, 1}},
      {2, 0, {10, 1, 10, 1}},    {2, 10, {10, 1, 10, 1}},  {5, 0, {3, 1, 3, 1}},   {6, 10, {3, 1, 3, 1}},
      {0, 3, {3, 1, 3, 1}},      {8, 1, {3, 1, 3, 1}},
  };
  for (const auto& c : cases) {
    const auto r = HelloWorld::stageMissionRow(c.world, c.stage);
    // Comparing the four numbers as one vector prints the whole row when any of them differs.
    EXPECT_EQ(std::vector<int>({r.kind1, r.target1, r.kind2, r.target2}),
              std::vector<int>({c.row.kind1, c.row.target1, c.row.kind2, c.row.target2}))
        << c.world << "-" << c.stage;
  }
}

TEST_F(MissionsTest, BriefingShowsTheStageAndWaitsForItsButton) {
  const struct {
    int world, stage;
    const char* title;
    bool lifeOne;
  } cases[] = {
      {2, 5, "title/2-5_title.png", false},
      {4, 3, "title/3-9_title.png", true},  // kind 28 in slot 2
      {6, 4, "title/3-9_title.png", false},  // every world above 2 shows the 3-9 title
  };
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(stage(c.world, c.stage));
    ASSERT_NE(b, nullptr);
    for (int tag : {1650, 1651, 1652, 1653, 1654}) EXPECT_NE(b->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(pictureOf(1651).find(c.title), std::string::npos) << pictureOf(1651);
    // The two document pictures are named by the kinds in the row: 4-3 has kinds 30 and 28, so it
    // shows doc/30_doc.png and doc/28_doc.png.
    const auto row = HelloWorld::stageMissionRow(c.world, c.stage);
    EXPECT_NE(pictureOf(1652).find("doc/" + std::to_string(row.kind1) + "_doc.png"), std::string::npos);
    EXPECT_NE(pictureOf(1654).find("doc/" + std::to_string(row.kind2) + "_doc.png"), std::string::npos);
    // A mission of kind 28 in either slot would be easy to lose here: it cuts both the life and
    // its maximum to 1, so the life bar still counts as full.
    EXPECT_EQ(b->m_nLife == 1 && b->m_nLifeMax == 1, c.lifeOne) << c.world << "-" << c.stage;
    ASSERT_FALSE(musicPlayed().empty());
    EXPECT_EQ(musicPlayed().back(), "sound/mission_bg.ogg");
    runFor(5.0f);
    EXPECT_EQ(b->m_nPlayState, 0) << "the briefing has no time-out";
  }
  // The loop leaves the last case, 6-4, waiting at its briefing, and the button is tried on that
  // one.
  HelloWorld* b = battle();
  auto* menu = dynamic_cast<eng::Menu*>(b->getChildByTag(1653));
  ASSERT_NE(menu, nullptr);
  tapItem(menu->getChildren().front());
  // All five briefing nodes must go at once, before the wave banner has run out.
  for (int tag : {1650, 1651, 1652, 1653, 1654}) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_EQ(effectCount("play/EFF_Play_Wave_Normal"), 1u);
  runFor(2.0f);
  EXPECT_EQ(b->m_nPlayState, 0) << "the banner runs 2.1 s";
  runFor(0.2f);
  EXPECT_EQ(b->m_nPlayState, 2);
  EXPECT_FALSE(b->m_bHudOff);
  EXPECT_NE(b->getChildByTag(1660), nullptr) << "the board comes with the play";
}

// Kinds 1, 2 and 13 look at the gun type of the kill or at the weapon in hand: 0 or hand 9, 3 or
// hand 12, 6 or hand 8. Kinds 15 and 23 count a head shot, and kind 31 refuses a kill without one.
// Kind 30 takes even the sack, 888. Kinds 3, 7 and 25 do not move with the kills tried here.
TEST_F(MissionsTest, KillKindsCount) {
  const struct {
    int kind;
    DieMonsterInfo info;
    int hand;
    bool counts;
  } cases[] = {
      {1, kill(5, 0), 3, true},   {1, kill(5, 3), 9, true},   {1, kill(5, 3), 3, false},
      {2, kill(5, 3), 1, true},   {2, kill(5, 1), 12, true},  {2, kill(5, 1), 1, false},
      {8, kill(8), 1, true},      {8, kill(34), 1, false},    {9, kill(10), 1, true},
      {13, kill(5, 6), 1, true},  {13, kill(5, 1), 8, true},  {14, kill(12), 1, true},
      {15, kill(5, 1, 1), 1, true}, {23, kill(5, 1, 1), 1, true}, {31, kill(5, 1, 0), 1, false},
      {18, kill(35), 1, true},    {19, kill(28), 1, true},    {20, kill(71), 1, true},
      {21, kill(11), 1, true},    {22, kill(24), 1, true},    {24, kill(25), 1, true},
      {30, kill(888), 1, true},   {25, kill(5), 1, false},    {7, kill(32), 1, false},
      {3, kill(5), 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HelloWorld::stageMissionKillCounts(c.kind, c.info, c.hand), c.counts) << c.kind << " hand " << c.hand;
}

TEST_F(MissionsTest, ProgressClearsOncePerSlotAndTheBoardStopsAtTheTarget) {
  HelloWorld* b = enterAndSetUp(stage(1, 1 + 1));
  ASSERT_TRUE(passBriefing());
  // The stage's own missions are replaced by known ones, and progress and cleared flags are reset,
  // so that the counts below start from zero.
  b->m_stageMission[0].m_nKind = 30;
  b->m_stageMission[0].m_nTarget = 36;
  b->m_stageMission[1].m_nKind = 8;
  b->m_stageMission[1].m_nTarget = 2;
  for (auto& s : b->m_stageMission) s.m_nProgress = s.m_nCleared = 0;
  for (int i = 1; i <= 35; ++i) b->stageMissionKill(kill(5));
  // Tag 1663 is the first slot's progress and 1661 its target; 1763 is the progress of the second
  // slot.
  EXPECT_EQ(label(1663), "35");
  EXPECT_EQ(label(1661), "36");
  EXPECT_EQ(clearEffects(), 0u);
  b->stageMissionKill(kill(8));  // the 36th kill, a thief: both kinds move
  EXPECT_EQ(b->m_stageMission[0].m_nCleared, 1);
  EXPECT_EQ(clearEffects(), 1u);
  // The second thief brings slot 2 to its target of 2. Slot 1 moves on to 37 but is already
  // cleared, so only one more effect is played.
  b->stageMissionKill(kill(8));
  EXPECT_EQ(b->m_stageMission[0].m_nProgress, 37) << "progress passes the target";
  EXPECT_EQ(label(1663), "36") << "the board does not";
  EXPECT_EQ(b->m_stageMission[1].m_nCleared, 1);
  EXPECT_EQ(clearEffects(), 2u);
  // With both slots cleared the board shows the two-star picture.
  EXPECT_NE(pictureOf(1860).find("star2.png"), std::string::npos);

  // A combo slot keeps showing its target once cleared; the gold slot caps at its target.
  b->m_stageMission[0].m_nKind = 4;
  b->m_stageMission[0].m_nTarget = 100;
  b->m_stageMission[0].m_nProgress = b->m_stageMission[0].m_nCleared = 0;
  b->m_stageMission[1].m_nKind = 29;
  b->m_stageMission[1].m_nTarget = 500;
  b->m_stageMission[1].m_nProgress = b->m_stageMission[1].m_nCleared = 0;
  // The combo value replaces the progress and is not added to it: after 100 and then 1 the
  // progress is 1. The slot stays cleared, which is why the board still reads 100.
  b->stageMissionCombo(100);
  b->stageMissionCombo(1);
  EXPECT_EQ(b->m_stageMission[0].m_nProgress, 1);
  EXPECT_EQ(label(1663), "100");
  b->stageMissionGold(480);
  EXPECT_EQ(b->m_stageMission[1].m_nCleared, 0);
  b->stageMissionGold(580);
  EXPECT_EQ(b->m_stageMission[1].m_nCleared, 1);
  EXPECT_EQ(label(1763), "500");
  // Two effects from the kill missions and one from each of the replaced slots.
  EXPECT_EQ(clearEffects(), 4u);
}

// Stage number 0 of world 2 falls back to kind 10 with target 1 in both slots. The second call
// must not play the effect again for a cleared slot, so two calls give two effects in all.
TEST_F(MissionsTest, BothSlotsOfTheSackKindClearTogether) {
  HelloWorld* b = enterAndSetUp(stage(2, 0));
  ASSERT_TRUE(passBriefing());
  EXPECT_EQ(b->m_stageMission[0].m_nKind, 10);
  EXPECT_EQ(b->m_stageMission[1].m_nKind, 10);
  b->stageMissionFinalSack();
  b->stageMissionFinalSack();
  EXPECT_EQ(b->m_stageMission[0].m_nCleared + b->m_stageMission[1].m_nCleared, 2);
  EXPECT_EQ(clearEffects(), 2u);
  EXPECT_NE(pictureOf(1860).find("star2.png"), std::string::npos);
  EXPECT_EQ(label(1663), "1");
  EXPECT_EQ(label(1763), "1");
}

TEST_F(MissionsTest, TheResultStampNeedsBothSlots) {
  const struct {
    int cleared1, cleared2;
    const char* stamp;
  } cases[] = {{1, 1, "mission_success.png"}, {1, 0, "mission_fail.png"}, {0, 1, "mission_fail.png"}, {0, 0, "mission_fail.png"}};
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(stage(1, 2));
    ASSERT_TRUE(passBriefing());
    // The launcher sound is counted further down, so anything played while entering has to be
    // dropped first.
    audio().clearCalls();
    b->m_stageMission[0].m_nCleared = c.cleared1;
    b->m_stageMission[1].m_nCleared = c.cleared2;
    // Showing the result ends the play and takes the controls away before the stamp has landed.
    b->showMissionResult();
    EXPECT_TRUE(b->m_bHalted);
    EXPECT_TRUE(b->m_bHudOff);
    EXPECT_NE(pictureOf(1655).find(c.stamp), std::string::npos) << pictureOf(1655);
    // Long enough for the stamp to reach its normal size, where it lands with one launcher sound.
    runFor(0.4f);
    EXPECT_FLOAT_EQ(b->getChildByTag(1655)->getScale(), 1.0f);
    EXPECT_EQ(effectCount("weapon/shoot/EFF_Weapon_Att_Launcher"), 1u);
  }
  // The last case is still on screen. The result has its button under the same tag as the
  // briefing, 1653.
  HelloWorld* b = battle();
  auto* menu = dynamic_cast<eng::Menu*>(b->getChildByTag(1653));
  ASSERT_NE(menu, nullptr);
  tapItem(menu->getChildren().front());
  for (int tag = 1650; tag <= 1654; ++tag) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  // The stamp is gone; the stage result that follows puts its menu under the same tag.
  eng::Node* after = b->getChildByTag(1655);
  EXPECT_TRUE(after == nullptr || dynamic_cast<eng::Menu*>(after) != nullptr) << pictureOf(1655);
}

// The run timer must not start while the doctor's banner is up. The checks at 4.3 s and 4.5 s
// bracket the moment when the panel goes and the play begins.
TEST_F(MissionsTest, AGuideMissionBannerStartsThePlay) {
  putEndlessScript({{{0, 30000, 1}}, {{0, 30000, 1}}});
  Play play;
  play.stageMode = false;
  // The third draw picks the mission: 19 % 9 = 1.
  play.draws = {0, 0, 19};  // draw 1 of 9: survive three waves
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->m_pDoctorPanel, nullptr);
  EXPECT_EQ(b->getChildByTag(1660), nullptr) << "no board in an endless play";
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  runFor(4.3f);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  runFor(0.2f);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_EQ(b->m_nPlayState, 2);
  EXPECT_EQ(b->m_pDoctorPanel, nullptr);
}

}  // namespace
