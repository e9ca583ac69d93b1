// The wave cycle: when a wave ends, the break and its alarms, the endless special-wave
// schedule, the final sack of a stage play, and a pause in the middle of it all.
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Takes plays through wave ends, either by calling endWave() directly, when only the schedule
// matters, or by emptying the field and stepping until the play notices. A natural end sets
// m_bWaveOver and stops runTick; a break and an alarm banner follow, and the alarm's end clears
// the flag and brings the HUD back. After the third wave of a stage play the sack drops instead.
// The pause tests lay the popup over different points of this chain.
class WaveCycleTest : public BattleFixture {
 protected:
  // The third draw settles the guide mission: 5 is a plain start, 19 gives the survive mission.
  static Play endless(std::vector<long> draws = {0, 0, 5}) {
    Play p;
    p.stageMode = false;
    p.draws = std::move(draws);
    return p;
  }
  // Takes an object off the field by its key without a shot; the play must then be stepped before
  // it sees the wave as over.
  void removeKey(int key) { eng::NotificationCenter::shared().post("removeCCNpc", eng::Payload::ofInt(key)); }
  // The picture of an alarm banner on the layer, or "".
  std::string alarmPicture() {
    for (eng::Node* c : battle()->getChildren())
      if (auto* s = dynamic_cast<eng::Sprite*>(c))
        if (s->getPicture().find("alphabet") != std::string::npos) return s->getPicture();
    return "";
  }
  size_t fireButtons() {
    size_t n = 0;
    // The conditional covers the whole && test, so a child counts once, and a HUD built twice
    // would show as 2.
    for (eng::Node* c : battle()->getChildren()) n += c->getTag() == 20 && dynamic_cast<eng::HoldButton*>(c) ? 1 : 0;
    return n;
  }
};

TEST_F(WaveCycleTest, EndlessSpecialWavesByRound) {
  putEndlessScript(Script(30, std::vector<Spawn>{{0, 30000, 1}}));
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  std::vector<int> kinds, levels;
  long colourDraw = 0;
  for (int round = 1; round <= 26; ++round) {
    // Rounds 4, 8, 12 and so on draw a colour. The draws run from 0 to 5 and the kinds come out as
    // 1, 2, 3, 1, 2, 3, so the draw wraps after three.
    if (round % 4 == 0) eng::random::script({colourDraw++});
    b->endWave();
    kinds.push_back(app().m_nStageSel[StageSel::kKind]);
    levels.push_back(b->m_nGameLevel);
  }
  // Kinds of waves 2 to 27: 1 red, 2 blue, 3 mini, 4 night, 5 mist.
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 5, 0, 0, 2, 0, 4, 0, 3, 0, 0, 5, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 0}));
  EXPECT_EQ(levels[2], 1);
  EXPECT_EQ(levels[3], 2) << "the 4th wave end raises the level before its alarm";
  // Six of the 26 rounds are multiples of 4, and each raises the level by one from 1.
  EXPECT_EQ(levels.back(), 7);
  EXPECT_EQ(b->m_nWave, 27);
  EXPECT_EQ(b->m_nWaveRound, 26);
}

TEST_F(WaveCycleTest, TheLastEndlessWaveEndsThePlay) {
  putEndlessScript(Script(10, std::vector<Spawn>{{0, 30000, 1}}));
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->m_nWaveCount, 10);
  // Puts the play on wave 10 of 10, so that the next wave end has no list to go to.
  b->m_nWave = 10;
  b->m_nWaveRound = 9;
  b->endWave();
  EXPECT_EQ(b->m_nWave, 11);
  EXPECT_EQ(b->m_nWaveRound, 9) << "nothing else happens";
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::createNewZomActionTick)));
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::createCrazyNewZomActionTick)));
}

TEST_F(WaveCycleTest, WhatHoldsAWaveOpen) {
  const struct {
    const char* what;
    void (*put)(HelloWorld*);
    bool ends;
  } cases[] = {
      {"empty field", [](HelloWorld*) {}, true},
      {"coins only",
       [](HelloWorld* b) {
         // Ordinary walkers are created and their kind is overwritten, which makes the field look
         // as if it held nothing but coins.
         for (int kind : {996, 999}) {
           b->createMonsterNormalXY(0, 130, 1);
           dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100000 + b->m_nKeyCounter))->m_nKind = kind;
         }
       },
       true},
      {"a crate", [](HelloWorld* b) { b->createBogup_1(0, 130, 991); }, false},
      {"the gold sack", [](HelloWorld* b) { b->createBogupBox(300, 130, 993); }, false},
      {"a walker", [](HelloWorld* b) { b->createMonsterNormalXY(0, 130, 1); }, false},
      {"the uber shot", [](HelloWorld* b) { b->m_bUberShotOn = true; }, false},
  };
  putStageScript(1, 2, {{{0, 30000, 1}}, {{0, 30000, 1}}, {{0, 30000, 1}}});
  for (const auto& c : cases) {
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    c.put(b);
    // Claims that the whole wave has spawned, so the outcome depends on what the case put on the
    // field; the scripted record is still 42 s away.
    b->m_nWaveSpawned = b->m_nWaveTotal;
    step();
    EXPECT_EQ(static_cast<bool>(b->m_bWaveOver), c.ends) << c.what;
    EXPECT_EQ(scheduled(ENG_TIMER(HelloWorld::runTick)), !c.ends) << c.what;
  }
}

TEST_F(WaveCycleTest, AStagePlayRunsThreeWavesWithBreaksAndEndsInTheSack) {
  putStageScript(1, 2, {{{0, 0, 1}}, {{0, 0, 1}}, {{0, 0, 1}}});
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const char* alarms[] = {"alphabet_morezombies.png", "alphabet_morezombies2.png"};
  for (int wave = 1; wave <= 3; ++wave) {
    ASSERT_TRUE(runUntil([&] { return !fieldObjects().empty(); }, 2.0f)) << wave;
    if (wave == 2) {
      tapItem(b->m_pPauseButton);
      ASSERT_TRUE(b->m_bPaused);
      runFor(3.0f);
      EXPECT_FALSE(b->m_bWaveOver);
      auto* menu = dynamic_cast<eng::Menu*>(b->m_pPauseOverlay->getChildByTag(9999));
      // The second item of the popup's menu resumes the play.
      tapItem(menu->getChildren()[1]);
      EXPECT_FALSE(b->m_bPaused);
    }
    removeKey(fieldObjects().front().key);
    step();
    ASSERT_TRUE(b->m_bWaveOver) << wave;
    // The script wave moves on as soon as the wave ends, while m_nWave waits for the alarm's end.
    // After the third wave they therefore stay at 4 and 3.
    EXPECT_EQ(b->m_nScriptWave, wave + 1);
    if (wave == 3) break;
    runFor(3.05f);
    EXPECT_TRUE(b->m_bWaveBreak) << wave;
    EXPECT_TRUE(b->m_bHudOff) << wave;
    runFor(1.0f);
    // The names include the extension, so the first alarm's name does not match inside the
    // second's.
    EXPECT_NE(alarmPicture().find(alarms[wave - 1]), std::string::npos) << wave << ": " << alarmPicture();
    ASSERT_TRUE(runUntil([&] { return !b->m_bWaveOver; }, 4.0f)) << wave;
    EXPECT_EQ(alarmPicture(), "");
    EXPECT_EQ(b->m_nWave, wave + 1);
    EXPECT_EQ(fireButtons(), 1u);
    // Bullet icons are told by their tag range; a second set left by the HUD's return would double
    // the count.
    size_t icons = 0;
    for (eng::Node* c : b->getChildren()) icons += c->getTag() >= 4000 && c->getTag() <= 4255 ? 1 : 0;
    EXPECT_EQ(icons, static_cast<size_t>(b->m_nMagazine[b->m_nGunType])) << "one icon set after the alarm";
    EXPECT_FALSE(b->m_bWaveBreak) << "the view came back";
  }
  EXPECT_EQ(b->m_nHeadMode, 1);
  EXPECT_TRUE(b->m_bFinalBoxDropped);
  EXPECT_EQ(objectsOfKind(MonsterKind::BogupBox).size(), 1u);
  runFor(6.0f);
  EXPECT_EQ(alarmPicture(), "") << "no third alarm";
  EXPECT_EQ(b->m_nScriptWave, 4);
  EXPECT_EQ(b->m_nWave, 3);
}

TEST_F(WaveCycleTest, APauseDuringABreakDoesNotBurstSpawn) {
  // The second wave's records scale to 1400 ms each and fall due 1.4, 2.8 and 4.2 s into it. Were
  // the 15 s under the popup counted, all three would be overdue at once.
  putEndlessScript({{{0, 0, 1}}, {{0, 1000, 1}, {0, 1000, 1}, {0, 1000, 1}}, {{0, 30000, 1}}});
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(runUntil([&] { return !fieldObjects().empty(); }, 1.0f));
  removeKey(fieldObjects().front().key);
  step();
  ASSERT_TRUE(b->m_bWaveOver);
  b->runPauseGame();
  ASSERT_TRUE(b->m_bPaused);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::recv))) << "the poll runs on under the popup";
  runFor(15.0f);  // the break and the alarm run out under the popup
  EXPECT_FALSE(b->m_bWaveOver);
  EXPECT_TRUE(fieldObjects().empty());
  auto* menu = dynamic_cast<eng::Menu*>(b->m_pPauseOverlay->getChildByTag(9999));
  tapItem(menu->getChildren()[1]);
  step(5);
  EXPECT_TRUE(fieldObjects().empty()) << "no record is overdue after the pause";
  EXPECT_EQ(fireButtons(), 1u) << "the alarm ended under the popup: the HUD comes back";
  // This passes 1.4 s but not 2.8 s, so exactly one record may be out.
  runFor(1.5f);
  EXPECT_EQ(fieldObjects().size(), 1u);
}

TEST_F(WaveCycleTest, APauseDuringTheAlarmKeepsTheHudOffUntilItEnds) {
  putEndlessScript({{{0, 0, 1}}, {{0, 30000, 1}}, {{0, 30000, 1}}});
  HelloWorld* b = enterAndSetUp(endless());
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(runUntil([&] { return !fieldObjects().empty(); }, 1.0f));
  removeKey(fieldObjects().front().key);
  // The banner is up about 4 s after a wave end, so this lands inside the alarm, and the resume
  // below must leave the HUD off.
  runFor(4.5f);  // into the alarm
  ASSERT_TRUE(b->m_bHudOff);
  ASSERT_TRUE(b->m_bWaveOver);
  b->runPauseGame();
  auto* menu = dynamic_cast<eng::Menu*>(b->m_pPauseOverlay->getChildByTag(9999));
  tapItem(menu->getChildren()[1]);
  EXPECT_TRUE(b->m_bHudOff);
  EXPECT_EQ(fireButtons(), 0u);
  ASSERT_TRUE(runUntil([&] { return !b->m_bWaveOver; }, 4.0f));
  EXPECT_FALSE(b->m_bHudOff);
  EXPECT_EQ(fireButtons(), 1u);
}

TEST_F(WaveCycleTest, TheSurviveMissionCountsWaveEnds) {
  putEndlessScript(Script(10, std::vector<Spawn>{{0, 30000, 1}}));
  HelloWorld* b = enterAndSetUp(endless({0, 0, 19}));
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->m_nGuideMission, 2);
  b->endWave();
  b->endWave();
  EXPECT_FALSE(b->m_bGuideMissionCleared);
  b->endWave();
  EXPECT_TRUE(b->m_bGuideMissionCleared);
  EXPECT_EQ(b->m_nGuideMissionProgress, 3);
  // A fourth wave end must not push the progress past the target of 3.
  b->endWave();
  EXPECT_EQ(b->m_nGuideMissionProgress, 3);
}

}  // namespace
