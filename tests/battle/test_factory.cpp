// The enemy factory: what each script type puts on the battlefield (class, place, z,
// tag, walk time, goal), the order of the set-up calls, keys across creators, mini
// waves, crates, the gold sack and the bonus walkers.
#include <string>
#include <vector>

#include "enemies/CCObjectMonster.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "engine/Random.h"
#include "support/BattleFixture.h"

namespace {

class FactoryTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(fieldObjects().empty());
  }
  // Every draw 0 from here: plain skins, no walk-time jitter.
  static void quietDraws(long value = 0) { eng::random::script(std::vector<long>(256, value)); }
  CCObjectMonster* byKey(int key) const {
    return dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(CCObjectMonster::tagForKey(key)));
  }
  float rowWalk(int id) { return static_cast<float>(app().GetZombieInfo(id)->nWalkTime); }

  HelloWorld* b = nullptr;
};

// Script type -> object, at lane y 130 and game level 2.
TEST_F(FactoryTest, EveryScriptTypeMakesItsClassOnItsCourse) {
  const struct {
    int type;
    const char* cls;
    int y;      // start and goal y
    int goalX;  // start x is 0
    bool divides;
    bool stepAtKey = true;  // the SWAT units work out their walk when they start
  } cases[] = {
      {1, "CCObjectMonsterNormalZom", 130, 750, true},    {13, "CCObjectMonsterNormalZom", 130, 750, true},
      {50, "CCObjectMonsterTypeA", 130, 750, true},       {51, "CCObjectMonsterTypeB", 130, 750, true},
      {52, "CCObjectMonsterTypeC", 130, 750, true},       {53, "CCObjectMonsterTypeD", 130, 750, true},
      {35, "CCObjectMonsterTypeE", 130, 750, true},       {72, "CCObjectMonsterGirl", 130, 750, true},
      {71, "CCObjectMonsterCrazy", 130, 750, true},       {61, "CCObjectMonsterSwat1", 130, 600, false, false},
      {62, "CCObjectMonsterSwat1", 130, 600, false, false}, {6, "CCObjectMonsterSwatCar", 220, 620, false, false},
      {8, "CCObjectMonsterThief", 130, 750, false},       {34, "CCObjectMonsterGoldThief", 130, 750, false},
      {32, "CCObjectMonsterDona", 130, 950, false},       {33, "CCObjectMonsterRay", 130, 950, false},
      {10, "CCObjectMonsterSwimDuck", 190, 1000, false},  {12, "CCObjectMonsterWaterSki", 190, 1000, false},
      {11, "CCObjectMonsterFlyKite", 130, 750, true},     {3, "CCobjectMonsterFlyZom", 130, 750, true},
      {9, "CCObjectMonsterGassZom", 130, 750, true},      {29, "CCObjectMonsterFasterZom", 130, 750, true},
      {30, "CCObjectMonsterWorkManZom", 130, 750, true},  {31, "CCObjectMonsterCartZom", 130, 750, true},
      {63, "CCObjectMonsterSaharaZom", 130, 650, true},   {26, "CCObjectMonsterMiniBoss1", 130, 750, true},
      {27, "CCObjectMonsterMiniBoss2", 130, 750, true},   {24, "CCObjectMonsterBoss1", 130, 750, true},
      {25, "CCObjectMonsterBoss2", 130, 750, true},       {28, "CCObjectMonsterBoss3", 130, 750, true},
  };
  b->m_nGameLevel = 2;
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cls + std::string(" type ") + std::to_string(c.type));
    quietDraws();
    const size_t bossVoices = effectCount("play/EFF_Play_Boss_Normal_Voice");
    b->spawnScriptType(c.type, HelloWorld::laneY(1));
    CCObjectMonster* m = byKey(++key);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(b->m_nKeyCounter, key);
    EXPECT_STREQ(m->className(), c.cls);
    EXPECT_EQ(m->getParent(), b->m_pBgSprite);
    EXPECT_EQ(m->getZOrder(), 1101 - c.y);
    EXPECT_EQ(m->getTag(), 100000 + key);
    EXPECT_EQ(m->m_nKey, key);
    EXPECT_EQ(m->m_nStartX, 0);
    EXPECT_EQ(m->m_nStartY, c.y);
    EXPECT_EQ(m->m_nEndX, c.goalX);
    EXPECT_EQ(m->m_nEndY, c.y);
    const float walk = rowWalk(c.type) / (c.divides ? 1.5f : 1.0f);
    EXPECT_FLOAT_EQ(m->m_fWalkTime, walk);
    // The key came after the row and the course: the step is goal over walk time.
    if (c.stepAtKey) EXPECT_FLOAT_EQ(m->m_fStep, static_cast<float>(c.goalX) / walk);
    EXPECT_GT(m->numberOfRunningActions() + m->m_pBody->numberOfRunningActions(), 0u) << "started";
    EXPECT_EQ(effectCount("play/EFF_Play_Boss_Normal_Voice") - bossVoices, c.type == 24 ? 1u : 0u);
  }
}

// The level and modes come after the row, so they act on the row's values.
TEST_F(FactoryTest, LevelAndModesFollowTheRow) {
  app().m_nStageSel[StageSel::kKind] = 1;  // a red wave
  b->m_nGameLevel = 3;
  b->m_nHeadMode = 0;
  quietDraws();
  b->createMonsterNormalXY(0, 130, 1);
  const CCObjectMonster* m = byKey(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_nHp, CCObjectMonsterNormalZom::hpForLevel(app().GetZombieInfo(1)->nHp, 3));
  EXPECT_EQ(m->m_nColourMode, 1);
  EXPECT_EQ(m->m_nHpMode, static_cast<int>(b->m_nHpMode));
}

TEST_F(FactoryTest, AnUnknownIdTakesTheFirstRowWithALogLine) {
  const ST_ZOMBIE_INFO first = app().m_vtZombieInfo.front();
  b->m_nGameLevel = 1;
  quietDraws();
  b->createMonsterNormalXY(0, 130, 4242);
  const CCObjectMonster* m = byKey(1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_nHp, static_cast<int>(first.nHp));
  EXPECT_FLOAT_EQ(m->m_fWalkTime, static_cast<float>(first.nWalkTime));
  EXPECT_TRUE(logContains("enemy id 4242 is not in the table"));
}

// Mini wave: most classes 15 lower, the swimmers 30 lower, the kite 15 higher; crates stay.
TEST_F(FactoryTest, MiniWaveShiftsTheRowAndItsZ) {
  app().m_nStageSel[StageSel::kKind] = 3;
  const struct {
    int type;
    int y;
  } cases[] = {{1, 115}, {53, 115}, {6, 205}, {10, 160}, {12, 160}, {11, 145}, {991, 130}};
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    quietDraws();
    b->spawnScriptType(c.type, 130);
    const CCObjectMonster* m = byKey(++key);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nStartY, c.y);
    EXPECT_EQ(m->getZOrder(), 1101 - c.y);
  }
}

TEST_F(FactoryTest, CratesDropWhereTheViewLooks) {
  const struct {
    int phase;
    bool stage;
    const char* cls;
    int x;
  } cases[] = {{0, true, "CCObjectBogup_1", 270},
               {1, true, "CCObjectBogup_1", 520},
               {2, true, "CCObjectBogup_1", 720},
               {2, false, "CCObjectBogup_2", 720},    // the first crate of an endless play
               {0, false, "CCObjectBogup_1", 270}};  // and the later ones
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cls << " phase " << c.phase);
    app().m_bStageMode = c.stage;
    b->backgroundPhase = c.phase;
    quietDraws();
    b->spawnScriptType(991, 155);
    const CCObjectMonster* m = byKey(++key);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->className(), c.cls);
    EXPECT_EQ(m->m_nStartX, c.x);
    EXPECT_EQ(m->m_nEndX, c.x);
    EXPECT_EQ(m->m_nStartY, 155);
    EXPECT_EQ(m->m_nEndY, 155);
    EXPECT_EQ(m->getZOrder(), 1101 - 155);
    EXPECT_FLOAT_EQ(m->m_fWalkTime, rowWalk(991)) << "no division at any level";
  }
  // The friend target drops like a crate and counts as an extra object of the wave.
  const int total = b->m_nWaveTotal;
  b->backgroundPhase = 1;
  b->createFriend(0, 150, 993);
  const CCObjectMonster* f = byKey(++key);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->className(), "CCObjectFirend");
  EXPECT_EQ(f->m_nStartX, 520);
  EXPECT_EQ(b->m_nWaveTotal, total + 1);
}

// Keys run on across creators; an empty crate takes none, an empty table still takes one.
TEST_F(FactoryTest, KeysAreContinuousAcrossCreators) {
  quietDraws();
  b->createMonsterNormalXY(0, 90, 1);
  b->createBogup_1(0, 130, 991);
  b->createBogup_3(0, 130, 994);
  b->createBogupBox(400, 150, 993);
  b->m_bWarpMode = true;
  b->spawnWarpWalker();
  b->createMonsterBoss1(0, 155, 24);
  std::vector<int> keys;
  for (const auto& o : fieldObjects()) keys.push_back(o.key);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b->m_nKeyCounter, 5);

  app().m_vtZombieInfo.clear();
  b->createMonsterTypeA(0, 90, 50);
  EXPECT_EQ(b->m_nKeyCounter, 6) << "the key is used";
  EXPECT_EQ(fieldObjects().size(), 5u) << "nothing made";
  b->m_bWarpMode = false;
  b->spawnWarpWalker();
  EXPECT_EQ(fieldObjects().size(), 5u);
}

// The sack is an extra object of the wave and hops once by the four draws.
TEST_F(FactoryTest, GoldSackCountsAsExtraAndJumpsByTheDraws) {
  const struct {
    long draw;  // every draw
    eng::Vec2 landing;
  } cases[] = {{7, {407, 162}}, {4, {392, 147}}, {10, {400, 155}}};
  int key = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    const int total = b->m_nWaveTotal, spawned = b->m_nWaveSpawned, alive = b->m_nWaveAlive;
    quietDraws(c.draw);
    b->createBogupBox(400, 150, 993);
    const CCObjectMonster* sack = byKey(++key);
    ASSERT_NE(sack, nullptr);
    EXPECT_STREQ(sack->className(), "CCObjectBogupBox");
    EXPECT_EQ(sack->getZOrder(), 1101 - 150);
    EXPECT_EQ(sack->m_nHp, 1);
    EXPECT_EQ(b->m_nWaveTotal, total + 1);
    EXPECT_EQ(b->m_nWaveSpawned, spawned + 1);
    EXPECT_EQ(b->m_nWaveAlive, alive + 1);
    runFor(0.4f);
    EXPECT_NEAR(sack->getPositionX(), c.landing.x, 0.01f);
    EXPECT_NEAR(sack->getPositionY(), c.landing.y, 0.01f);
  }
}

TEST_F(FactoryTest, BonusWalkersOfTheWarpAndTheUberShot) {
  b->m_nGameLevel = 2;
  const int total = b->m_nWaveTotal;
  // Warp: walker D, y 120 + draw % 50, the table's walk time / 1.5.
  b->m_bWarpMode = true;
  eng::random::script({67, 0, 0, 0, 0, 0});
  b->spawnWarpWalker();
  const CCObjectMonster* d = byKey(1);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->className(), "CCObjectMonsterTypeD");
  EXPECT_EQ(d->m_nStartY, 137);
  EXPECT_EQ(d->getZOrder(), 981 - 17);
  EXPECT_EQ(d->m_nEndX, 750);
  EXPECT_FLOAT_EQ(d->m_fWalkTime, rowWalk(53) / 1.5f);

  // Uber shot: one draw thrown away, plain walker of id 5, walk / 1.6 / 1.4, level 1 hit points.
  b->m_bWarpMode = false;
  b->m_bSpawnOn = true;
  eng::random::script({3, 999, 0, 0, 0, 0});
  b->spawnWarpWalker();
  const CCObjectMonster* w = byKey(2);
  ASSERT_NE(w, nullptr);
  EXPECT_STREQ(w->className(), "CCObjectMonsterNormalZom");
  EXPECT_EQ(w->m_nStartY, 123);
  EXPECT_EQ(w->m_nSkin, 0) << "the skin draw comes after the thrown-away draw";
  EXPECT_FLOAT_EQ(w->m_fWalkTime, rowWalk(5) / 1.6f / 1.4f);
  EXPECT_EQ(w->m_nHp, static_cast<int>(app().GetZombieInfo(5)->nHp));
  EXPECT_EQ(b->m_nWaveTotal, total + 2);

  // Nothing while paused (not even a draw) or, for the uber shot, while spawning is off.
  b->m_bPaused = true;
  eng::random::script({1});
  b->spawnWarpWalker();
  EXPECT_EQ(eng::random::drawsTaken(), 0u);
  b->m_bPaused = false;
  b->m_bSpawnOn = false;
  eng::random::script({1, 1});
  b->spawnWarpWalker();
  EXPECT_EQ(eng::random::drawsTaken(), 1u);
  EXPECT_EQ(b->m_nKeyCounter, 2);
}

TEST_F(FactoryTest, UberTickPollsAndStopsOnceHalted) {
  b->m_bWarpMode = true;
  b->schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
  b->schedule(ENG_TIMER(HelloWorld::runUberTick), 0.1f);
  quietDraws();
  runFor(0.25f);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::recv))) << "the tick polls itself";
  EXPECT_EQ(objectsOfKind(53).size(), 2u);
  b->m_bHalted = true;
  runFor(0.2f);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runUberTick)));
  EXPECT_EQ(objectsOfKind(53).size(), 2u);
}

}  // namespace
