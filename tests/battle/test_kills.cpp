// The kill record: score with head-shot and bonus shares, counts, missions, the
// thief who steals the pictures, the gold by kind and draw, and the stage gauge.
#include "tests/battle/FireFixture.h"

namespace {

class Kills : public FireFixture {
 protected:
  // The payload carries the address of the parameter k, which dies when this method returns, so
  // the record must be used up during the post. The layer has to be listening already, hence
  // start() comes first in each test.
  void kill(DieMonsterInfo k) {
    eng::NotificationCenter::shared().post("DieMonsterSelfCCNpc", eng::Payload::ofRecord(&k));
  }
  // The fields are filled by position: bonus, head, x, y, a zero, score, type and gun type. The
  // point (300, 120) is what the last-kill checks expect to find.
  static DieMonsterInfo record(int score, int head = 0, int bonus = 0, int type = 5) {
    return DieMonsterInfo{bonus, head, 300, 120, 0, score, type, 0};
  }
  std::string scoreLabel() { return eng::childAs<eng::LabelAtlas>(layer, HelloWorld::kTagScoreLabel)->getString(); }
};

// A head shot adds a tenth (100 to 110) and a bonus multiplies. With both, 242 equals 200 with a
// tenth added twice (200, 220, 242), and the head-shot counter stays at 0. An uber shot leaves 30
// % of the score. The sack, type 888, scores in full but does not raise the kill count.
TEST_F(Kills, ScoreShares) {
  struct Row {
    const char* what;
    int score, head, bonus, type;
    bool uber;
    int points, headshots, kills;
  };
  const Row rows[] = {
      {"plain kill", 100, 0, 0, 5, false, 100, 0, 1},
      {"head shot", 100, 1, 0, 5, false, 110, 1, 1},
      {"bonus 2 and head shot", 100, 1, 2, 5, false, 242, 0, 1},
      {"bonus 3", 100, 0, 3, 5, false, 300, 0, 1},
      {"uber shot", 100, 0, 0, 5, true, 30, 0, 1},
      {"gold sack is no kill", 100, 0, 0, 888, false, 100, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    play.stageMode = false;
    // Each row begins a new play, since the expected totals count from zero.
    start();
    layer->m_bUberShotOn = r.uber;
    kill(record(r.score, r.head, r.bonus, r.type));
    EXPECT_EQ(layer->m_nKillScore, r.points);
    EXPECT_EQ(layer->m_nHeadshotCount, r.headshots);
    EXPECT_EQ(layer->m_nKillCount, r.kills);
    EXPECT_EQ(layer->m_nLastKillX, 300);
    EXPECT_EQ(layer->m_nLastKillY, 120);
  }
}

// The label shows more than m_nKillScore: 4900 + 100 for the kill, 3 head shots and a best combo
// of 20 make 5023, written with a dot for the thousands.
TEST_F(Kills, StageTotalAddsHeadShotsAndBestCombo) {
  start();
  layer->m_nKillScore = 4900;
  layer->m_nHeadshotCount = 3;
  layer->m_nBestCombo = 20;
  layer->scorePlus(100);
  EXPECT_EQ(scoreLabel(), "5.023");
}

TEST_F(Kills, PicturesRiseAndGo) {
  start();
  // One kill for each form of the picture: a head shot, a bonus, and the bare score in digits.
  kill(record(100, 1));
  kill(record(100, 0, 3));
  kill(record(40));
  std::vector<std::string> shown;
  for (eng::Node* n : layer->m_pBgSprite->getChildren()) {
    // Monsters are children of the same node and may share this drawing order, so tags from
    // kTagBase up are left out.
    if (n->getZOrder() != 1101 || n->getTag() >= CCObjectMonster::kTagBase) continue;
    if (auto* s = dynamic_cast<eng::Sprite*>(n)) shown.push_back(s->getPicture());
    if (auto* d = dynamic_cast<eng::LabelAtlas*>(n)) shown.push_back(d->getString());
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"playscene_ui/alphabet/headx2.png", "playscene_ui/alphabet/bonusx3.png", "40"}));
  runFor(1.6f);
  for (eng::Node* n : layer->m_pBgSprite->getChildren()) EXPECT_NE(n->getZOrder(), 1101);
}

// With a live type 8 on the field the kill still counts but earns no points, and its digits stay
// longer: they are still there after 1.6 s, when ordinary ones are gone.
TEST_F(Kills, LiveThiefStealsTheScore) {
  start();
  ProbeObject* thief = put(8, 500, 150);
  kill(record(100));
  EXPECT_EQ(layer->m_nKillScore, 0);
  EXPECT_EQ(layer->m_nKillCount, 1);
  runFor(1.6f);
  bool flying = false;
  for (eng::Node* n : layer->m_pBgSprite->getChildren())
    if (n->getZOrder() == 1101 && dynamic_cast<eng::LabelAtlas*>(n)) flying = true;
  EXPECT_TRUE(flying);
  runFor(1.6f);
  // The thief remains a child of the field, so the flag alone must be enough to end the stealing.
  thief->m_bDead = true;
  kill(record(100));
  EXPECT_EQ(layer->m_nKillScore, 100);
}

// For kind 5 the remainder of the draw must be below 15: 14 and 114 drop, 15 does not. A modulus
// of 0 or -3 must not be used as a divisor; 14 still drops and 115 still fails. For kind 8 the
// results follow the last digit: 8, 9 and 18 drop, 7 and 14 do not.
TEST_F(Kills, GoldDropByKindAndDraw) {
  struct Row {
    int type;
    long draw;
    int modulus;
    bool drops;
  };
  const Row rows[] = {{5, 14, 100, true},  {5, 15, 100, false}, {5, 114, 100, true}, {5, 14, 0, true},
                      {5, 115, -3, false}, {8, 8, 100, true},   {8, 9, 100, true},   {8, 7, 100, false},
                      {8, 18, 100, true},  {8, 14, 100, false}};
  for (const Row& r : rows)
    EXPECT_EQ(HelloWorld::killDropsGold(r.type, r.draw, r.modulus), r.drops) << r.type << " " << r.draw;
}

TEST_F(Kills, RainsStartHereAndTheUberShotDropsNothing) {
  start();
  // A scripted draw makes drawsTaken() a count of the random numbers used by the kills below.
  eng::random::script({3});
  kill(record(100, 0, 0, 888));
  EXPECT_TRUE(layer->m_bAutoCollectGold);
  EXPECT_EQ(layer->m_nSackX, 300);
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::bogup_boxDropGoldTick)), 0.08f);
  kill(record(100, 0, 0, 24));
  EXPECT_EQ(layer->m_nBossDropKind, 24);
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::bossDropGoldTick)), 0.08f);
  kill(record(100, 0, 0, 25));
  EXPECT_EQ(layer->m_vtBossRains.size(), 2u) << "a second boss rains beside the first";
  // The sack and both bosses start their rains without the drop draw that an ordinary kill makes.
  EXPECT_EQ(eng::random::drawsTaken(), 0u);
  layer->m_bUberShotOn = true;
  kill(record(100));
  EXPECT_EQ(eng::random::drawsTaken(), 0u);
  layer->m_bUberShotOn = false;
  kill(record(100));
  EXPECT_GE(eng::random::drawsTaken(), 1u) << "the drop draw, then the coin's own";
}

TEST_F(Kills, StageMissionsCountKills) {
  start();
  // The slots are overwritten after start(), as set-up gives the stage its own missions.
  layer->m_stageMission[0].m_nKind = 30;
  layer->m_stageMission[0].m_nTarget = 2;
  layer->m_stageMission[1].m_nKind = 7;
  layer->m_stageMission[1].m_nTarget = 1;
  kill(record(10));
  EXPECT_EQ(layer->m_stageMission[0].m_nProgress, 1);
  EXPECT_EQ(layer->m_stageMission[0].m_nCleared, 0);
  kill(record(10, 0, 0, 32));
  EXPECT_EQ(layer->m_stageMission[0].m_nProgress, 2);
  EXPECT_EQ(layer->m_stageMission[0].m_nCleared, 1);
  // Kind 7 is not counted up by kills: after these two the slot is marked as failed and its
  // progress is still 0.
  EXPECT_TRUE(layer->m_bMissionFail[1]);
  EXPECT_EQ(layer->m_stageMission[1].m_nProgress, 0);
}

TEST_F(Kills, StageGaugeFillsTowardsTheTopStar) {
  start();
  ST_STAR_INFO* star = app().GetStageStarInfo(1, 2);
  ASSERT_NE(star, nullptr);
  // The threshold is read when points are added, so changing the record during play takes effect
  // at once. 250 of 1000 fills 25 %, and the next 800 pass the threshold at 1050.
  star->nStarScore[5] = 1000;
  layer->scorePlus(250);
  EXPECT_FLOAT_EQ(layer->m_pUberGauge->getPercentage(), 25);
  layer->scorePlus(800);
  EXPECT_TRUE(layer->m_bStageGaugeFull);
  EXPECT_EQ(layer->m_pUberGaugeFront->getPicture(), "playscene_ui/combo_g/playuicombo1_1_stage.png");
  star->nStarScore[5] = 0;  // no threshold: the gauge is left alone
  // The full flag is lowered so that it cannot be what keeps the gauge still; only the zero
  // threshold is left to do that.
  layer->m_bStageGaugeFull = false;
  layer->scorePlus(10);
  EXPECT_EQ(layer->m_nKillScore, 1060);
}

// The handler must check the payload's type before reading it as a record. A text is logged and
// changes no counter.
TEST_F(Kills, AKillWithoutARecordIsIgnored) {
  start();
  eng::NotificationCenter::shared().post("DieMonsterSelfCCNpc", eng::Payload::ofText("oops"));
  EXPECT_EQ(layer->m_nKillCount, 0);
  EXPECT_TRUE(logContains("no kill record"));
}

}  // namespace
