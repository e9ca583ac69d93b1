// The spawn timeline: when each record spawns, lanes and offsets, the held record of a
// first encounter, and what freezes the clock.
#include <map>

#include "support/BattleFixture.h"

namespace {

class SpawnTest : public BattleFixture {
 protected:
  // Puts records (delays as held in memory, already scaled) into the wave being
  // played and takes the wave's counts from them.
  void playWave(HelloWorld* b, const std::vector<ST_WAVE_INFO>& records) {
    auto& list = app().m_bStageMode ? b->m_vtStageWave[b->m_nWave - 1] : b->m_vtEndlessWave[b->m_nWave - 1];
    list = records;
    b->m_nWaveSpawned = 0;
    b->getMonsterCountData();
  }
  // Steps frame by frame and returns the frame (counted from 1) at which each key appeared.
  std::map<int, int> spawnFrames(int frames) {
    std::map<int, int> seen;
    for (int f = 1; f <= frames; ++f) {
      step();
      for (const auto& o : fieldObjects())
        if (!seen.count(o.key)) seen[o.key] = f;
    }
    return seen;
  }
};

TEST_F(SpawnTest, DelaysCountWholeMillisecondsOfEachTick) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  playWave(b, {{1, 1400, 1}, {2, 0, 1}, {3, 2800, 1}});
  const auto frames = spawnFrames(300);
  // 16 ms a tick at 60 frames a second: 1400 ms after 88 ticks, 0 on the next, 2800 after 175 more.
  EXPECT_EQ(frames, (std::map<int, int>{{1, 88}, {2, 89}, {3, 264}}));
  EXPECT_EQ(b->m_nWaveSpawned, 3);
  EXPECT_EQ(b->m_nWaveNext, 3);
}

TEST(SpawnLanes, LanesGiveRows) {
  const int ys[] = {90, 130, 155, 190, 210, 0, 0, 0};
  const int lanes[] = {0, 1, 2, 3, 4, 5, 7, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(HelloWorld::laneY(lanes[i]), ys[i]) << lanes[i];
}

TEST_F(SpawnTest, TypesSpawnAtTheirRowOffsets) {
  const struct {
    int type;
    int y;  // -1: nothing on the field
  } cases[] = {{1, 130},  {3, 130},   {6, 220},  {8, 130},  {10, 190}, {11, 130}, {12, 190},
               {24, 130}, {50, 130},  {61, 130}, {72, 130}, {991, 130}, {994, -1}, {995, -1}};
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    playWave(b, {{1, 0, static_cast<uint16_t>(c.type)}});
    step();
    EXPECT_EQ(b->m_nWaveNext, 1) << c.type;  // an empty field then ends the wave at once
    const auto objects = fieldObjects();
    if (c.y < 0) {
      EXPECT_TRUE(objects.empty()) << c.type;
      continue;
    }
    ASSERT_EQ(objects.size(), 1u) << c.type;
    EXPECT_EQ(objects[0].pos.y, c.y) << c.type;
    EXPECT_EQ(objects[0].pos.x, c.type == 991 ? 270 : 0) << c.type;  // a crate drops where the view looks
    EXPECT_EQ(objects[0].key, 1) << c.type;
  }
}

TEST_F(SpawnTest, AnEmptyRecordStillCountsAndMovesTheMarker) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const float start = b->m_pWaveMarker->getPositionX();
  playWave(b, {{7, 0, 1}, {0, 0, 994}, {0, 0, 1}});
  step(2);
  EXPECT_EQ(b->m_nWaveSpawned, 2);
  EXPECT_EQ(fieldObjects().size(), 1u);
  EXPECT_EQ(fieldObjects()[0].pos.y, 0);  // lane 7
  step();
  EXPECT_FLOAT_EQ(b->m_pWaveMarker->getPositionX(), start + 2 * 116 / 3);
  EXPECT_EQ(b->m_nWaveSpawned, 3);
}

TEST_F(SpawnTest, FirstSwatCarIsHeldForItsPageAndSpawnedRightAfter) {
  const struct {
    const char* what;
    bool otherGuidesOpen;
    int carFrame, walkerFrame;
  } cases[] = {
      // The guide's end brings the run tick back at 0.02 s: the held car comes at its
      // first tick, and the wave clock, counting whole milliseconds, loses less per tick.
      {"other guides open: borrowed delay", true, 90, 258},
      {"all guides seen: full delay again", false, 174, 260},
  };
  for (const auto& c : cases) {
    Play play;
    play.guidesSeen = !c.otherGuidesOpen;
    app().m_nUserData[UserData::kGuideSwatCar] = 0;
    HelloWorld* b = enter(play);
    ASSERT_NE(b, nullptr);
    passBriefing();
    app().m_nUserData[UserData::kGuideSwatCar] = 0;
    // The start of play reopens the stage 2-3 and 3-3 pages' flags in every play.
    EXPECT_EQ(app().m_nUserData[UserData::kGuideStage2_3], 0);
    if (!c.otherGuidesOpen) app().m_nUserData[UserData::kGuideStage2_3] = app().m_nUserData[UserData::kGuideStage3_3] = 1;
    playWave(b, {{1, 1400, 6}, {1, 1400, 1}});
    step(87);
    EXPECT_TRUE(fieldObjects().empty());
    step();
    EXPECT_EQ(app().m_nUserData[UserData::kGuideSwatCar], 1) << c.what;
    EXPECT_EQ(b->m_nDoctorPage, 4) << c.what;
    EXPECT_EQ(b->m_nHeldType, 6) << c.what;
    EXPECT_EQ(b->m_nWaveSpawned, 0) << c.what;
    EXPECT_FALSE(mainSave().empty());
    closeGuide();
    const auto frames = spawnFrames(300);
    EXPECT_EQ(frames, (std::map<int, int>{{1, c.carFrame - 88}, {2, c.walkerFrame - 88}})) << c.what;
    ASSERT_NE(objectByKey(1), nullptr);
    EXPECT_EQ(objectByKey(1)->pos.y, 220) << c.what;
    EXPECT_EQ(b->m_nHeldType, 0);
  }
}

TEST_F(SpawnTest, EveryFirstEncounterHasItsPage) {
  const struct {
    int type, flag, page;
  } cases[] = {{8, UserData::kGuideThief, 3},
               {6, UserData::kGuideSwatCar, 4},
               {10, UserData::kGuideDuck, 5},
               {11, UserData::kGuideKite, 6},
               {991, UserData::kGuideSupplyCrate, 7}};
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    app().m_nUserData[c.flag] = 0;
    playWave(b, {{1, 0, static_cast<uint16_t>(c.type)}});
    step();
    EXPECT_EQ(b->m_nDoctorPage, c.page) << c.type;
    EXPECT_EQ(app().m_nUserData[c.flag], 1) << c.type;
    EXPECT_TRUE(fieldObjects().empty()) << c.type;
    closeGuide();
    step(2);  // the first run tick after the guide, at 0.02 s
    EXPECT_EQ(fieldObjects().size(), 1u) << c.type;
  }
}

TEST_F(SpawnTest, OnlyTheFirstCrateOfAnEndlessPlayIsTheSecondKind) {
  for (bool stage : {true, false}) {
    Play play;
    play.stageMode = stage;
    play.draws = {0, 0, 5};
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    playWave(b, {{1, 0, 991}, {1, 0, 991}});
    step();
    EXPECT_EQ(b->m_nFirstCrate, stage ? 0 : 1);
    step();
    EXPECT_EQ(b->m_nFirstCrate, stage ? 0 : 1);
    EXPECT_EQ(b->m_nWaveSpawned, 2);
  }
}

TEST_F(SpawnTest, TheClockStandsWhileSpawningIsHeld) {
  const struct {
    const char* what;
    void (*hold)(HelloWorld*, bool);
  } cases[] = {
      {"paused", [](HelloWorld* h, bool on) { h->m_bPaused = on; }},
      {"spawning off", [](HelloWorld* h, bool on) { h->m_bSpawnOn = !on; }},
      {"uber sequence", [](HelloWorld* h, bool on) { h->m_bUberStarting = on; }},
  };
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    playWave(b, {{1, 0, 1}, {1, 1400, 1}});
    step();
    ASSERT_EQ(fieldObjects().size(), 1u);
    c.hold(b, true);
    step(600);
    EXPECT_EQ(fieldObjects().size(), 1u) << c.what;
    c.hold(b, false);
    step(87);
    EXPECT_EQ(fieldObjects().size(), 1u) << c.what;
    step();
    EXPECT_EQ(fieldObjects().size(), 2u) << c.what;
  }
}

TEST_F(SpawnTest, TheTimeAfterAWavesLastRecordIsNotSpentOnTheNext) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  playWave(b, {{1, 0, 1}});
  step(300);
  b->m_nWave = 2;
  playWave(b, {{1, 1400, 1}});
  step(87);
  EXPECT_EQ(fieldObjects().size(), 1u);
  step();
  EXPECT_EQ(fieldObjects().size(), 2u);
}

TEST_F(SpawnTest, ASecondPlayStartsFromACleanTimeline) {
  HelloWorld* first = enterAndSetUp(Play{});
  ASSERT_NE(first, nullptr);
  app().m_nUserData[UserData::kGuideSwatCar] = 0;
  playWave(first, {{1, 0, 6}, {1, 5000, 1}});
  step();
  closeGuide();
  step(40);
  ASSERT_NE(first->m_nTimelineElapsed, 0);
  newScene();
  step();
  HelloWorld* second = enterAndSetUp(Play{});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_nTimelineElapsed, 0);
  EXPECT_EQ(second->m_nTimelineDelay, 0);
  EXPECT_EQ(second->m_nHeldType, 0);
  playWave(second, {{1, 1400, 1}});
  EXPECT_EQ(spawnFrames(100), (std::map<int, int>{{1, 88}}));
}

TEST_F(SpawnTest, AnEmptyWaveEndsWithoutMovingTheMarker) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const eng::Vec2 marker = b->m_pWaveMarker->getPosition();
  playWave(b, {});
  b->m_nWave = 5;  // past the stage lists
  step(10);
  EXPECT_EQ(b->m_pWaveMarker->getPosition(), marker);
  EXPECT_EQ(b->m_nWaveSpawned, 0);
}

}  // namespace
