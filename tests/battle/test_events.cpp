// The battle's reactions to the battlefield objects' reports.
#include "enemies/BandThrower.h"
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Posts the reports that field objects send, such as a removal, a mud throw, a lightning or an
// escort's arrival, and checks how the battle layer answers. A report goes out through the shared
// notification center by name, and its effect is read from the layer's counters, nodes and sounds.
// The stage script keeps its records far off, so the objects on the field are those a test
// creates.
class EventsTest : public BattleFixture {
 protected:
  // The base set-up runs first; the script then gives three waves whose single record lies at
  // 30000.
  void SetUp() override {
    BattleFixture::SetUp();
    putStageScript(1, 2, {{{0, 30000, 1}}, {{0, 30000, 1}}, {{0, 30000, 1}}});
  }
  HelloWorld* playing() { return enterAndSetUp(Play{}); }
  static void post(const char* name, const eng::Payload& p) { eng::NotificationCenter::shared().post(name, p); }
  static void throwAt(const char* name, int band, int key) {
    const DuckAttackInfo info{240, 160, band, key};
    post(name, eng::Payload::ofRecord(&info));
  }
  // Blots carry no tag of their own here, so they are recognised by the folder of their picture.
  std::vector<eng::Node*> blots() {
    std::vector<eng::Node*> out;
    for (eng::Node* c : battle()->getChildren())
      if (auto* s = dynamic_cast<eng::Sprite*>(c))
        if (s->getPicture().find("zom12/eff/") != std::string::npos) out.push_back(c);
    return out;
  }
};

TEST_F(EventsTest, ARemovalCountsOnceAndAGoneKeyChangesNothing) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->createMonsterNormalXY(0, 130, 1);
  const int key = b->m_nKeyCounter;
  const int alive = b->m_nWaveAlive, removed = b->m_nWaveRemoved;
  // The same key is reported twice and then one 50 higher that was never created; both counters
  // may move by one only.
  for (int i = 0; i < 2; ++i) post("removeCCNpc", eng::Payload::ofInt(key));
  post("removeCCNpc", eng::Payload::ofInt(key + 50));
  EXPECT_EQ(objectByKey(key), nullptr);
  EXPECT_EQ(b->m_nWaveAlive, alive - 1);
  EXPECT_EQ(b->m_nWaveRemoved, removed + 1);
}

TEST_F(EventsTest, MudBlotsByBandAndGoneAfterSevenSeconds) {
  // In these rows the mud lands when the band equals the background phase, as 2 at phase 2, or
  // when it is 3 or -1; band 1 at phase 0 leaves nothing.
  const struct {
    int band, phase;
    size_t blots;
  } cases[] = {{0, 0, 6}, {1, 0, 0}, {2, 2, 6}, {0, 1, 0}, {3, 1, 6}, {-1, 2, 6}};
  for (const auto& c : cases) {
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    b->createMonsterSwimDuck(0, 190, 10);
    const int key = b->m_nKeyCounter;
    b->backgroundPhase = c.phase;
    // Scripted after the thrower is created, so that its creation takes none of these draws.
    eng::random::script({1, 2, 10, 20});  // first blot: +10 right, 40 down
    throwAt("AttMudNpc", c.band, key);
    ASSERT_EQ(blots().size(), c.blots) << c.band << " at phase " << c.phase;
    EXPECT_EQ(BandThrower::findLive(b->m_pBgSprite, key)->m_bAttacked, c.blots != 0);
    // A miss leaves nothing to time, so the seven-second check is for hits only.
    if (c.blots == 0) continue;
    EXPECT_EQ(blots().front()->getPosition(), eng::Vec2(160, 80));
    runFor(6.9f);
    EXPECT_EQ(blots().size(), 6u);
    runFor(0.2f);
    EXPECT_TRUE(blots().empty());
  }
}

TEST_F(EventsTest, LightningBlocksFiringUnlessGuarded) {
  const struct {
    const char* what;
    int guard;
    bool hudOn;
    bool blocked, newFireButton;
  } cases[] = {
      {"unguarded", 0, true, true, true},
      {"guarded", 1, true, false, false},
      {"unguarded, HUD off", 0, false, true, false},
  };
  for (const auto& c : cases) {
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    b->m_nLightningGuard = c.guard;
    // With the HUD off there is no fire button before or after, yet the firing is still blocked.
    if (!c.hudOn) b->disableAllUISystem();
    eng::Node* before = b->m_pFireButton;
    if (before) before->retain();  // keeps its address from being reused by the new one
    throwAt("AttDuckNpc", 0, 0);
    EXPECT_EQ(static_cast<bool>(b->m_bFireBlocked), c.blocked) << c.what;
    EXPECT_EQ(b->m_pFireButton != before, c.newFireButton) << c.what;
    EXPECT_EQ(b->m_pFireButton != nullptr, c.hudOn) << c.what;
    if (before) before->release();
    EXPECT_TRUE(b->m_pLightning->isVisible());
    EXPECT_EQ(effectCount("zombie/EFF_Zom_Att_Duck"), 1u);
    // Clears the recorded sounds so that the next case again counts exactly one.
    audio().clearCalls();
    // The flash is gone by 2.1 s, while the block is checked half a second later.
    runFor(2.1f);
    EXPECT_FALSE(b->m_pLightning->isVisible()) << c.what;
    runFor(0.5f);
    EXPECT_FALSE(b->m_bFireBlocked) << c.what;
    EXPECT_EQ(b->getPosition(), eng::Vec2(0, 0)) << c.what;
  }
}

TEST_F(EventsTest, ALightningDuringAShakeResetsTheLayerAndKeepsTheBlock) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  throwAt("AttDuckNpc", 0, 0);
  // Waits until the shake has moved the layer off its origin, so the second strike falls in the
  // middle of it.
  runUntil([&] { return b->getPositionY() != 0; }, 1.0f);
  ASSERT_NE(b->getPositionY(), 0);
  throwAt("AttDuckNpc", 0, 0);
  // Checked with no frame in between: the second strike itself puts the layer back.
  EXPECT_EQ(b->getPosition(), eng::Vec2(0, 0));
  EXPECT_TRUE(b->m_bFireBlocked);
  EXPECT_TRUE(b->m_pLightning->isVisible());
}

TEST_F(EventsTest, EscortArrivalsClearTheirMissionsOnce) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->m_stageMission[0].m_nKind = 7;
  b->m_stageMission[1].m_nKind = 11;
  for (auto& s : b->m_stageMission) {
    // With a target of 1 the first arrival clears a mission, and the second tests that it is not
    // cleared again.
    s.m_nTarget = 1;
    s.m_nProgress = s.m_nCleared = 0;
  }
  for (const char* escort : {"32", "32", "33", "33", "5"}) post("BodyGuardFinshCCNpc", eng::Payload::ofText(escort));
  EXPECT_EQ(b->m_stageMission[0].m_nCleared, 1);
  EXPECT_EQ(b->m_stageMission[1].m_nCleared, 1);
  // Progress still counts the second arrival, but the win sound comes once for each mission, two
  // in all; escort "5" adds nothing.
  EXPECT_EQ(b->m_stageMission[0].m_nProgress, 2);
  EXPECT_EQ(effectCount("ui/EFF_UI_Challenge_WIN"), 2u);
  for (int tag : {1663, 1763})
    EXPECT_EQ(dynamic_cast<eng::LabelAtlas*>(b->getChildByTag(tag))->getString(), "1") << tag;
}

}  // namespace
