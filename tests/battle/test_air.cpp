// Air support: the button and its item, the message to the server, and the
// bombing run step by step.
#include <algorithm>
#include <cmath>

#include "enemies/CCObjectMonster.h"
#include "engine/Random.h"
#include "support/BattleFixture.h"

namespace {

class AirTest : public BattleFixture {
 protected:
  // A still walker at (x, y); returns its key.
  int walkerAt(HelloWorld *b, int x, int y) {
    b->createMonsterNormalXY(x, y, 5);
    const int key = b->m_nKeyCounter;
    CCObjectMonster::findLive<CCObjectMonster>(b->m_pBgSprite, key)->pauseZombie();
    return key;
  }
  bool hit(int key) const {
    const FieldObject *o = objectByKey(key);
    return !o || o->dead;
  }
  std::vector<float> blastsX(HelloWorld *b) const {
    std::vector<float> xs;
    for (eng::Node *c : b->m_pBgSprite->getChildren())
      if (c->getZOrder() >= 10000000 - 6) xs.push_back(c->getPositionX());
    return xs;
  }
  // Drags the sight toward a layer point as a finger would: it follows at one and a half
  // times the drag and stops at its reach.
  void dragSight(HelloWorld *b, eng::Vec2 to) {
    eng::Vec2 finger(240, 160);
    touchDown(finger);
    for (int i = 0; i < 60; ++i) {
      const eng::Vec2 at = b->m_pSight->getPosition();
      const float dx = std::clamp((to.x - at.x) / 1.5f, -20.0f, 20.0f);
      const float dy = std::clamp((to.y - at.y) / 1.5f, -20.0f, 20.0f);
      if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) break;
      const eng::Vec2 before = at;
      finger = finger + eng::Vec2(dx, dy);
      touchMove(finger);
      if (b->m_pSight->getPosition() == before) break;  // at its reach
    }
    touchUp(finger);
  }
  std::string buttonPicture(HelloWorld *b) const {
    return static_cast<eng::Sprite *>(b->m_pAirButton->getNormalImage())->getPicture();
  }
};

TEST_F(AirTest, TheLineSweepsLeftAndSparesGold) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  const int right = walkerAt(b, 820, 150);
  const int near = walkerAt(b, 790, 130);
  const int left = walkerAt(b, 50, 90);
  b->createBogupBox(600, 150, 888);
  const int sack = b->m_nKeyCounter;
  b->runGoldDrop(800100, 700, 150);
  const int coin = b->m_nKeyCounter;
  runFor(0.5f);  // the sack lands

  b->startBombing();
  b->unschedule(ENG_TIMER(HelloWorld::bumbTick));  // steps by hand
  const struct {
    int step, line;
    std::vector<int> hitNow;
  } steps[] = {{1, 800, {right}}, {2, 750, {near}}, {3, 700, {}}, {15, 100, {left}}};
  int done = 0;
  for (const auto &s : steps) {
    while (done < s.step - 1) {
      b->bumbStep();
      ++done;
    }
    runFor(0.9f);  // earlier blasts end
    const size_t live = liveCount();
    eng::random::resetCount();
    b->bumbStep();
    ++done;
    EXPECT_EQ(b->m_nBombStep, s.step);
    EXPECT_EQ(b->m_nBomberX, s.line);
    EXPECT_EQ(blastsX(b), std::vector<float>(4, static_cast<float>(s.line))) << "step " << s.step;
    for (int key : s.hitNow) EXPECT_TRUE(hit(key)) << "step " << s.step << " key " << key;
    if (s.hitNow.empty()) {
      EXPECT_EQ(eng::random::drawsTaken(), live) << "one draw per live object";
    }
  }
  for (int key : {right, near, left}) EXPECT_TRUE(hit(key)) << key;
  EXPECT_FALSE(hit(sack));
  EXPECT_FALSE(hit(coin));
  EXPECT_TRUE(b->m_bBombing);
  b->bumbStep();
  EXPECT_FALSE(b->m_bBombing);
  EXPECT_FALSE(hit(coin)) << "coins are only collected while the sack's gold flies home";

  // A crate is bombed too, and pays out.
  b->createBogup_1(0, 150, 991);
  const int crate = b->m_nKeyCounter;
  runFor(3.0f);  // it lands
  ASSERT_FALSE(hit(crate));
  clearNotices();
  b->startBombing();
  b->unschedule(ENG_TIMER(HelloWorld::bumbTick));
  for (int i = 0; i < 15; ++i) b->bumbStep();
  EXPECT_TRUE(hit(crate));
  runFor(0.5f);
  EXPECT_EQ(noticeCount("Bogup1"), 1u);
}

// Stands in for a kill handler that puts something on the field while the bombs fall.
struct DropOnDeath : eng::Ref {
  HelloWorld *layer = nullptr;
  int key = 0;
  void onDeath(const eng::Payload &) {
    if (key) return;
    layer->createMonsterNormalXY(830, 100, 5);
    key = layer->m_nKeyCounter;
    CCObjectMonster::findLive<CCObjectMonster>(layer->m_pBgSprite, key)->pauseZombie();
  }
};

TEST_F(AirTest, WhatAHitCreatesWaitsForTheNextStep) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  walkerAt(b, 820, 150);
  DropOnDeath drop;
  drop.layer = b;
  eng::NotificationCenter::shared().addObserver(&drop, ENG_NOTICE(DropOnDeath::onDeath), "DieMonsterSelfCCNpc");
  b->startBombing();
  b->unschedule(ENG_TIMER(HelloWorld::bumbTick));
  b->bumbStep();
  ASSERT_NE(drop.key, 0);
  EXPECT_FALSE(hit(drop.key)) << "made during step 1, right of its line";
  b->bumbStep();
  EXPECT_TRUE(hit(drop.key));
  eng::NotificationCenter::shared().removeAllObservers(&drop);
}

TEST_F(AirTest, TheRunEndsAfterSixteenStepsAndCollectsCoinsOfTheSack) {
  HelloWorld *b = quietPlay(playIn(false));
  ASSERT_NE(b, nullptr);
  b->runGoldDrop(800100, 400, 150);
  const int coin = b->m_nKeyCounter;
  runFor(0.5f);
  b->m_bAutoCollectGold = true;
  b->m_bUberShotOn = true;
  b->m_nPlayState = 2;
  b->startBombing();
  runFor(1.55f);
  EXPECT_TRUE(b->m_bBombing);
  EXPECT_FALSE(hit(coin));
  runFor(0.1f);
  EXPECT_FALSE(b->m_bBombing);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bumbTick)));
  EXPECT_TRUE(hit(coin));
  runFor(0.5f);
  EXPECT_EQ(b->m_nPlayGold, 100);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.02f);
  EXPECT_TRUE(b->m_bUberShotOn);
  runFor(1.6f);
  EXPECT_FALSE(b->m_bUberShotOn) << "the flag clears 2 s after the run";
}

TEST_F(AirTest, ARunStartedWhileHaltedEndsAtItsFirstTick) {
  HelloWorld *b = quietPlay();
  ASSERT_NE(b, nullptr);
  const int w = walkerAt(b, 820, 150);
  b->m_bHalted = true;
  b->startBombing();
  runFor(0.15f);
  EXPECT_FALSE(b->m_bBombing);
  EXPECT_EQ(b->m_nBombStep, 0);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::bumbTick)));
  EXPECT_TRUE(blastsX(b).empty());
  EXPECT_FALSE(hit(w));
}

TEST_F(AirTest, TripleItemTellsTheServerOnceAndCountsDownOnTheButton) {
  Play play;
  play.items[PlayItem::kItem9] = 1;
  HelloWorld *b = quietPlay(play);
  ASSERT_NE(b, nullptr);
  connectGameServer();
  sentMessages(20);
  EXPECT_EQ(buttonPicture(b), "playscene_ui/air_support_3_button_normal.png");
  const struct {
    int left;
    const char *picture;
    bool shown;
  } uses[] = {{2, "playscene_ui/air_support_2_button_normal.png", true},
              {1, "playscene_ui/air_support_1_button_normal.png", true},
              {0, "playscene_ui/air_support_3_button_normal.png", false}};
  for (const auto &u : uses) {
    tapItem(b->m_pAirButton);
    EXPECT_EQ(b->m_nAirTripleLeft, u.left);
    EXPECT_EQ(buttonPicture(b), u.picture);
    EXPECT_EQ(static_cast<eng::Sprite *>(b->m_pAirButton->getSelectedImage())->getPicture(),
              std::string(u.picture).replace(std::string(u.picture).find("normal"), 6, "push"));
    EXPECT_EQ(b->m_pAirButton->isVisible(), u.shown);
    EXPECT_TRUE(b->m_bBombing);
    runFor(2.0f);
  }
  const auto sent = sentMessages();
  int itemUses = 0;
  for (const auto &m : sent)
    if (m.id == 4 && m.sub == 1) {
      ++itemUses;
      EXPECT_EQ(m.body, std::string(1, '\x09'));
    }
  EXPECT_EQ(itemUses, 1);
  b->BumbCallback(nullptr);  // nothing left: no run, no message
  EXPECT_FALSE(b->m_bBombing);
}

// A player's call: walkers come in, the button is touched, the run clears the field.
TEST_F(AirTest, TouchingTheButtonClearsTheWalkersOfAnEndlessPlay) {
  putEndlessScript({{{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, {{0, 30000, 1}}});  // a next wave: the play goes on
  Play play = playIn(false);
  play.items[PlayItem::kItem9] = 1;
  play.draws = {5, 5, 5, 5};  // no guide mission
  HelloWorld *b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(runUntil([&] { return objectsOfKind(5).size() == 3; }, 5.0f));
  runFor(2.0f);
  tapItem(b->m_pAirButton);
  ASSERT_TRUE(b->m_bBombing);
  runFor(1.7f);
  EXPECT_FALSE(b->m_bBombing);
  for (const auto &w : objectsOfKind(5)) EXPECT_TRUE(w.dead) << w.key;
  EXPECT_EQ(b->m_nAirTripleLeft, 2);
}

TEST_F(AirTest, SingleItemIsUsedUpAtOnce) {
  Play play;
  play.items[PlayItem::kItem3] = 2;
  HelloWorld *b = quietPlay(play);
  ASSERT_NE(b, nullptr);
  connectGameServer();
  sentMessages(20);
  ASSERT_TRUE(b->m_pAirButton->isVisible());
  tapItem(b->m_pAirButton);
  EXPECT_EQ(b->m_nAirSingle, 0);
  EXPECT_FALSE(b->m_pAirButton->isVisible());
  EXPECT_TRUE(b->m_bBombing);
  const auto sent = sentMessages();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 4);
  EXPECT_EQ(sent[0].sub, 1);
  EXPECT_EQ(sent[0].body, std::string(1, '\x03'));
}

// The last wave ended by the bombs: the gold sack falls where the run's last kill was,
// the walker that had just come on at the spawn edge, left of the sight's reach; a shot
// from the reach's left end still takes it, so the play can end.
TEST_F(AirTest, TheSackOfALastWaveBombedAtTheSpawnEdgeIsShotFromTheSightsLeftEnd) {
  Play play;
  play.items[PlayItem::kItem3] = 1;
  HelloWorld *b = quietPlay(play);
  ASSERT_NE(b, nullptr);
  walkerAt(b, 600, 130);
  walkerAt(b, 0, 190);
  b->m_nScriptWave = 3;
  b->m_nWaveSpawned = b->m_nWaveTotal;  // every record of the last wave is out
  tapItem(b->m_pAirButton);
  ASSERT_TRUE(b->m_bBombing);
  ASSERT_TRUE(runUntil([&] { return !objectsOfKind(MonsterKind::BogupBox).empty(); }, 3.0f));
  ASSERT_TRUE(runUntil([&] { return !b->m_bBombing; }, 1.0f));
  runFor(2.0f);  // it lands and the view is back at its left end
  const auto sacks = objectsOfKind(MonsterKind::BogupBox);
  ASSERT_EQ(sacks.size(), 1u);
  const eng::Vec2 sack = sacks.front().pos;
  EXPECT_LT(sack.x, 40) << "left of the sight's reach";

  dragSight(b, sack);
  EXPECT_FLOAT_EQ(b->m_pSight->getPositionX(), 40);
  touchDown(worldCentre(b->m_pFireButton));
  EXPECT_TRUE(runUntil([&] { return b->m_bAutoCollectGold; }, 3.0f)) << "the sack is hit";
  touchUp(worldCentre(b->m_pFireButton));
}

}  // namespace
