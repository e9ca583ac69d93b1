// The loader of the play's wave script and the new-wave banner's end.
#include "support/BattleFixture.h"

namespace {

// Writes scripts into the test's asset folder, enters a play and checks the lists and counters the
// loader leaves behind. enter() stops before the briefing, so the lists can be read before
// anything spawns; enterAndSetUp() or passBriefing() goes on to the running play. The banner's end
// callback, called directly here, takes the wave's size from its list, resets the counters and
// restarts the run timer. With a warp item in use it makes the jump instead.
class WavesTest : public BattleFixture {
 protected:
  static std::vector<int> delays(const std::vector<ST_WAVE_INFO>& list) {
    std::vector<int> out;
    for (const auto& r : list) out.push_back(r.delay);
    return out;
  }
  // The items are indexed by PlayItem, and the default takes none, so no warp is started.
  static Play endless(std::array<int, 7> items = {}) {
    Play p;
    p.stageMode = false;
    p.items = items;
    p.draws = {0, 0, 5};  // tip, background, plain start
    return p;
  }
};

TEST_F(WavesTest, StageScriptIsReadWithScaledDelays) {
  Play play;
  play.world = 2;
  play.stage = 5;
  // Delays are multiplied by 1.4, cut to whole numbers and kept in 16 bits: 3 gives 4.2 and so 4,
  // 46812 gives 65536 and wraps to 0, and 50000 gives 70000 - 65536 = 4464.
  const uint16_t raw[] = {0, 1, 3, 1000, 2000, 46810, 46811, 46812, 50000, 65535};
  std::vector<Spawn> group;
  for (uint16_t d : raw) group.push_back({1, d, 1});
  group[0].lane = 7;
  putStageScript(2, 5, {group});
  HelloWorld* b = enter(play);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(delays(b->m_vtStageWave[0]),
            (std::vector<int>{0, 1, 4, 1400, 2800, 65534, 65535, 0, 4464, 26213}));
  EXPECT_EQ(b->m_nWaveTotal, 10);
  // The alive count starts at the full wave size, before a single enemy is on the field.
  EXPECT_EQ(b->m_nWaveAlive, 10);
  EXPECT_EQ(b->m_nWaveNext, 0);
  EXPECT_EQ(b->m_nWaveCount, 0);
  passBriefing();
  step();
  ASSERT_EQ(fieldObjects().size(), 1u);
  EXPECT_EQ(fieldObjects()[0].pos.y, 0);  // lane 7
}

TEST_F(WavesTest, AStageScriptKeepsThreeGroupsAndACutFileItsWholeRecords) {
  putStageScript(1, 2, {{{0, 100, 1}}, {{0, 100, 1}, {1, 100, 1}}, {{0, 100, 1}}, {{0, 100, 1}, {0, 1, 1}}});
  HelloWorld* b = enter(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_vtStageWave[0].size(), 1u);
  EXPECT_EQ(b->m_vtStageWave[1].size(), 2u);
  EXPECT_EQ(b->m_vtStageWave[2].size(), 1u);

  std::vector<uint8_t> cut = scriptBytes({{{0, 100, 1}, {1, 200, 1}, {2, 300, 1}}});
  // Three records make 2 + 2 + 15 = 19 bytes. Cutting two leaves the third with 3 of its 5 bytes,
  // so it is dropped whole.
  cut.resize(cut.size() - 2);
  putScriptBytes("stage1_2.dat", cut);
  b = enter(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(delays(b->m_vtStageWave[0]), (std::vector<int>{140, 280}));
  EXPECT_EQ(b->m_nWaveTotal, 2);
  passBriefing();
  // The two kept records fall due at 140 and 140 + 280 = 420 ms, both within this second.
  runFor(1.0f);
  EXPECT_EQ(fieldObjects().size(), 2u);
}

TEST_F(WavesTest, AMissingScriptIsLoggedAndThePlayRunsEmpty) {
  HelloWorld* b = enter(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(logContains("File Data ERROR - data/stage/stage1_2.dat"));
  EXPECT_EQ(b->m_nWaveTotal, 0);
  runFor(2.0f);
  EXPECT_TRUE(fieldObjects().empty());
}

TEST_F(WavesTest, EndlessWavesTakeTheSizeOfTheListBeingPlayed) {
  putEndlessScript({{{0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}});
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_nWaveCount, 3);
  EXPECT_EQ(b->m_nWaveTotal, 1);
  const struct {
    // The waves are taken out of order, ending back at 1, to show that the size follows m_nWave
    // and not the number of calls.
    int wave, total;
  } cases[] = {{2, 3}, {3, 0}, {1, 1}};
  for (const auto& c : cases) {
    b->m_nWave = c.wave;
    b->m_bWaveOver = true;
    b->returnspr_New_zom_Action_EndBack(nullptr);
    EXPECT_EQ(b->m_nWaveTotal, c.total) << c.wave;
    EXPECT_EQ(b->m_nWaveAlive, c.total) << c.wave;
    EXPECT_EQ(b->m_nWaveSpawned, 0);
    EXPECT_FALSE(b->m_bWaveOver);
  }
  // Read once: the lists hold each group once whatever the banner ends asked for.
  EXPECT_EQ(b->m_vtEndlessWave[1].size(), 3u);
}

TEST_F(WavesTest, AnEmptyFirstGroupDoesNotReadTheScriptAgain) {
  putStageScript(1, 2, {{}, {{0, 0, 1}, {0, 0, 1}}});
  HelloWorld* b = enter(Play{});
  ASSERT_NE(b, nullptr);
  // The reader appends, so a reload would grow the second list from 2 to 4 and then 6. An empty
  // first list must not be taken as a sign that nothing was loaded.
  b->getMonsterCountData();
  b->getMonsterCountData();
  EXPECT_EQ(b->m_vtStageWave[1].size(), 2u);
}

TEST_F(WavesTest, TheBannerEndTakesTheNextWaveAndStartsTheRunTimer) {
  putStageScript(1, 2, {{{0, 0, 1}}, {{0, 0, 1}, {0, 0, 1}}});
  HelloWorld* b = enter(Play{});
  ASSERT_NE(b, nullptr);
  passBriefing();
  // Lets the first wave's one walker out; it stays on the field and makes up the 3 counted at the
  // end, with the second wave's two.
  step();
  b->stopRunTick();
  b->m_bWaveOver = true;
  b->m_bHudOff = true;
  b->m_nWave = 2;
  b->m_nScriptWave = 2;
  auto* banner = eng::Sprite::create("playscene_ui/new_wave.png");
  // The banner needs a parent here, since the check below is that the callback detaches it.
  b->addChild(banner);
  b->returnspr_New_zom_Action_EndBack(banner);
  EXPECT_EQ(banner->getParent(), nullptr);
  EXPECT_EQ(b->m_nWaveTotal, 2);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.01f);
  EXPECT_FALSE(b->m_bWaveOver);
  EXPECT_FALSE(b->m_bHudOff);
  step(2);
  EXPECT_EQ(fieldObjects().size(), 3u);
}

TEST_F(WavesTest, WarpItemsJumpAnEndlessPlayAhead) {
  std::vector<std::vector<Spawn>> script(20, std::vector<Spawn>{{0, 0, 1}});
  // Lists count from 0, so index 10 is wave 11. Its two records set it apart from the others: a
  // total of 2 after the first warp shows that the right list was taken.
  script[10] = {{0, 0, 1}, {0, 0, 1}};
  putEndlessScript(script);
  const struct {
    int item, stockEntry;
    int wave, level, score, ring;
    float gauge;
    const char* label;
  } cases[] = {{PlayItem::kWarp11, UserData::kItem7Count, 11, 4, 200000, 2, 26.0f, "11"},
               {PlayItem::kWarp17, UserData::kItem8Count, 17, 6, 400000, 4, 47.0f, "17"}};
  for (const auto& c : cases) {
    std::array<int, 7> items{};
    items[c.item] = 1;
    // A stock of 3 must read 2 after the jump, so a warp costs exactly one item.
    app().m_nUserData[c.stockEntry] = 3;
    HelloWorld* b = enterAndSetUp(endless(items));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->m_bWarpMode);
    // The interlude's last alarm ends in the jump.
    b->returnspr_New_zom_Action_EndBack(nullptr);
    step();
    EXPECT_EQ(b->m_nWave, c.wave);
    EXPECT_EQ(b->m_nWaveShown, c.wave);
    EXPECT_EQ(b->m_nWaveRound, c.wave);
    EXPECT_EQ(b->m_nGameLevel, c.level);
    EXPECT_EQ(b->m_nKillScore, c.score);
    EXPECT_EQ(b->m_nUberRing, c.ring);
    EXPECT_FLOAT_EQ(b->m_pUberGauge->getPercentage(), c.gauge);
    EXPECT_EQ(app().m_nUserData[c.stockEntry], 2);
    EXPECT_EQ(b->m_nWarp11 + b->m_nWarp17, 0);
    EXPECT_EQ(b->m_nFirstCrate, 1);
    EXPECT_EQ(b->m_nPlayState, 2);
    EXPECT_TRUE(b->m_bSpawnOn);
    EXPECT_EQ(b->m_nWaveTotal, c.wave == 11 ? 2 : 1);
    auto* label = dynamic_cast<eng::LabelAtlas*>(b->getChildByTag(HelloWorld::kTagWaveLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.label);
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::TimeTick)), 1.0f);
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.01f);
  }
}

TEST_F(WavesTest, TheSampleScriptsLoadForEveryStage) {
  for (const char* name : {"Unlimit.dat", "stage1_1.dat", "stage4_5.dat", "stage7_9.dat"}) {
    // With an error code the copy does not throw on failure, so the assertion can name the script.
    std::error_code ec;
    std::filesystem::copy_file(std::string(kBuildDir) + "/assets/data/stage/" + name,
                               assetRoot() + "data/stage/" + name, ec);
    ASSERT_FALSE(ec) << name;
  }
  // Each pair here needs its script among the files copied above; without one the play would load
  // empty and the total would be 0.
  for (const auto& [world, stage] : {std::pair{1, 1}, std::pair{4, 5}, std::pair{7, 9}}) {
    Play play;
    play.world = world;
    play.stage = stage;
    HelloWorld* b = enter(play);
    ASSERT_NE(b, nullptr);
    EXPECT_GT(b->m_nWaveTotal, 0) << world << "-" << stage;
  }
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  EXPECT_GT(b->m_nWaveCount, 0);
  EXPECT_GT(b->m_nWaveTotal, 0);
}

}  // namespace
