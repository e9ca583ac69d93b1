// An endless play as a player plays it: the sight dragged by touch, the fire
// button held, the air button tapped; coins shot, a bombing run, and a chain of
// hits long enough for the uber shot.
#include <cmath>

#include "enemies/CCObjectMonster.h"
#include "engine/Random.h"
#include "support/BattleFixture.h"

namespace {

class EndlessTouchTest : public BattleFixture {
 protected:
  // Where a field point shows on the layer, where the sight lives.
  eng::Vec2 onLayer(const eng::Vec2 &field) const {
    return b->convertToNodeSpace(b->m_pBgSprite->convertToWorldSpace(field));
  }
  // A finger on free ground moves the sight by one and a half times its own way.
  bool dragSightTo(const eng::Vec2 &field) {
    eng::Vec2 finger(240, 160);
    touchDown(finger);
    for (int i = 0; i < 40; ++i) {
      const eng::Vec2 d = onLayer(field) - b->m_pSight->getPosition();
      if (std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f) break;
      auto part = [](float v) { return std::fmax(-20.0f, std::fmin(20.0f, v / 1.5f)); };
      finger = finger + eng::Vec2(part(d.x), part(d.y));
      touchMove(finger);
    }
    touchUp(finger);
    const eng::Vec2 d = onLayer(field) - b->m_pSight->getPosition();
    return std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f;
  }
  bool holdFireUntil(const std::function<bool()> &done, float limit) {
    const eng::Vec2 button = worldCentre(b->m_pFireButton);
    touchDown(button);
    const bool ok = runUntil(done, limit);
    touchUp(button);
    return ok;
  }
  // A still walker of kind `kind`; returns its key.
  int standing(int kind, int x, int y) {
    if (kind == 24)
      b->createMonsterBoss1(x, y, kind);
    else
      b->createMonsterNormalXY(x, y, kind);
    const int key = b->m_nKeyCounter;
    CCObjectMonster::findLive<CCObjectMonster>(b->m_pBgSprite, key)->pauseZombie();
    return key;
  }
  bool dead(int key) const {
    const FieldObject *o = objectByKey(key);
    return !o || o->dead;
  }
  // Shoots the first lying ten-gold coin; false when none is there.
  bool shootACoin() {
    const auto coins = objectsOfKind(996);
    for (const auto &c : coins) {
      if (c.dead) continue;
      // The bullet's line runs 20 to 40 right of the sight and 25 above it: the coin's body.
      if (!dragSightTo(c.pos + eng::Vec2(7, -8))) return false;
      const eng::Vec2 button = worldCentre(b->m_pFireButton);
      runUntil([&] { return b->m_bGunReady; }, 1.0f);
      touchDown(button);
      touchUp(button);
      return dead(c.key);
    }
    return false;
  }

  HelloWorld *b = nullptr;
};

TEST_F(EndlessTouchTest, CoinsAnAirRunAndAnUberShot) {
  // The wave's one record comes due at 65.5 s (its delay scaled by 1.4), after the
  // gauge is full: till then only what the test puts walks.
  putEndlessScript({{{0, 46810, 1}}});
  Play play;
  play.stageMode = false;
  play.equipped = {2};
  play.items[PlayItem::kItem9] = 1;  // triple air support
  // No guide mission; every kill drops its coin, and a shot crate gives ammunition.
  play.draws = std::vector<long>(20000, 5);
  b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(runUntil([&] { return b->m_nPlayState == 2; }, 5.0f));
  ASSERT_EQ(b->m_nGunType, 2);
  // The walkers here drop the smallest coin, whatever the sample table pays.
  GameApp::shared()->GetZombieInfo(5)->nExtra = 10;
  b->createBogup_1(0, 150, 991);  // a supply crate floats down meanwhile

  // A walker falls to a held trigger and leaves a coin; the coin is shot.
  const int walker = standing(5, 150, 120);
  ASSERT_TRUE(dragSightTo(objectByKey(walker)->pos + eng::Vec2(-15, 0)));
  ASSERT_TRUE(holdFireUntil([&] { return dead(walker); }, 2.0f));
  runFor(0.5f);  // the coin's jump
  EXPECT_EQ(b->m_nPlayGold, 0);
  ASSERT_TRUE(shootACoin());
  runFor(0.5f);
  EXPECT_EQ(b->m_nPlayGold, 10);

  // The air button calls a run: it kills a walker, whose coin is shot, and breaks
  // the landed crate, which pays three magazines.
  runFor(2.0f);
  const int target = standing(5, 350, 100);
  const int pool = b->m_nMainAmmo;
  tapItem(b->m_pAirButton);
  EXPECT_TRUE(b->m_bBombing);
  EXPECT_EQ(b->m_nAirTripleLeft, 2);
  runFor(1.7f);
  EXPECT_FALSE(b->m_bBombing);
  EXPECT_TRUE(dead(target));
  EXPECT_TRUE(objectsOfKind(991).empty() || objectsOfKind(991)[0].dead);
  runFor(1.0f);  // the capsule
  EXPECT_EQ(b->m_nMainAmmo, pool + 3 * b->m_nMagazine[2]);
  ASSERT_TRUE(shootACoin());
  runFor(0.5f);
  EXPECT_EQ(b->m_nPlayGold, 20);

  // A long chain of hits on a boss fills the eight gauge segments.
  const int boss = standing(24, 150, 150);
  // Hit points for the whole chain, whatever the sample table gives the boss.
  CCObjectMonster::findLive<CCObjectMonster>(b->m_pBgSprite, boss)->m_nHp = 100000;
  ASSERT_TRUE(dragSightTo(objectByKey(boss)->pos + eng::Vec2(-40, -25)));
  ASSERT_TRUE(holdFireUntil([&] { return b->m_nUberRing == 8; }, 60.0f));
  EXPECT_FALSE(dead(boss));
  EXPECT_EQ(b->m_nBestCombo, 240);

  // The countdown and the cinematic, then the minigun.
  ASSERT_TRUE(runUntil([&] { return b->m_nGunType == 7; }, 5.0f));
  EXPECT_TRUE(b->m_bUberShotOn);
  EXPECT_EQ(b->m_nUberRing, 0);
  EXPECT_EQ(b->m_nGunBeforeUber, 2);
  EXPECT_EQ(b->m_pSight->getPicture(), "playscene_ui/ubershot/ubershot_aim.png");

  // Ten seconds on, the weapon comes back and the closing run kills the boss; kills
  // of the uber shot drop no coins.
  ASSERT_TRUE(runUntil([&] { return b->m_nGunType != 7; }, 12.0f));
  EXPECT_EQ(b->m_nGunType, 2);
  EXPECT_NE(b->m_pSight->getPicture(), "playscene_ui/ubershot/ubershot_aim.png");
  EXPECT_TRUE(b->m_bBombing);
  ASSERT_TRUE(runUntil([&] { return !b->m_bBombing; }, 2.0f));
  EXPECT_TRUE(dead(boss));
  runFor(1.2f);
  EXPECT_TRUE(objectsOfKind(996).empty());
  EXPECT_TRUE(b->m_bUberShotOn);
  runFor(1.0f);
  EXPECT_FALSE(b->m_bUberShotOn);
  EXPECT_EQ(b->m_nPlayGold, 20);
  EXPECT_LT(eng::random::drawsTaken(), play.draws.size()) << "every draw was scripted";
}

}  // namespace
