// The barricade: life, warning, the item-2 shield, shields of the uber shot and the
// warp, the view return and the fall.
#include "tests/battle/FireFixture.h"

namespace {

class Base : public FireFixture {
 protected:
  void hit(const std::string& text) {
    eng::NotificationCenter::shared().post("damage10BTG", eng::Payload::ofText(text));
  }
};

TEST_F(Base, LifeWarningShieldAndFall) {
  struct Row {
    const char* what;
    int item2, life;
    const char* damage;
    int lifeAfter;
    bool warning, shield, dead;
  };
  const Row rows[] = {
      {"61 turns the warning on", 0, 100, "61", 39, true, false, false},
      {"60 does not", 0, 100, "60", 40, false, false, false},
      {"item 2 restores from 10 %", 1, 20, "10", 100, false, true, false},
      {"item 2 saves a fatal single hit", 1, 50, "70", 100, false, true, false},
      // The fall ends the play, which takes the whole HUD down, the warning with it.
      {"no item: the barricade falls", 0, 50, "70", -20, false, false, true},
      {"a payload that is no number", 0, 100, "abc", 100, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    play.items[PlayItem::kItem2] = r.item2;
    start();
    layer->m_nLife = r.life;
    hit(r.damage);
    EXPECT_EQ(layer->m_nLife, r.lifeAfter);
    EXPECT_EQ(layer->m_pLifeBlink->isVisible(), r.warning);
    EXPECT_EQ(layer->m_bSuperMode, r.shield);
    EXPECT_EQ(layer->m_bBaseDead, r.dead);
    EXPECT_EQ(layer->m_nItem2Count, r.shield ? 0 : r.item2);
    EXPECT_TRUE(layer->m_pHitOverlay->isVisible());
    if (r.dead) {
      EXPECT_FALSE(layer->m_bSpawnOn);
      EXPECT_EQ(effectCount("play/EFF_Play_Base_Destroy_Voice"), 1u);
      EXPECT_FALSE(layer->m_pBgSprite->getChildByTag(HelloWorld::kTagFire0)->isVisible());
    }
  }
}

TEST_F(Base, ItemTwoRestoresOnce) {
  play.items[PlayItem::kItem2] = 1;
  start();
  layer->m_nLife = 20;
  hit("10");
  EXPECT_NE(layer->m_pBgSprite->getChildByTag(3512), nullptr);
  hit("50");  // ignored behind the shield
  EXPECT_EQ(layer->m_nLife, 100);
  runFor(4.1f);
  EXPECT_FALSE(layer->m_bSuperMode);
  EXPECT_EQ(layer->m_pBgSprite->getChildByTag(3512), nullptr);
  EXPECT_FLOAT_EQ(layer->m_pLifeBar->getPercentage(), 100);
  hit("90");
  EXPECT_EQ(layer->m_nLife, 10);
  EXPECT_FALSE(layer->m_bSuperMode);
}

TEST_F(Base, KindTwentyEightMissionKeepsOneLife) {
  play.items[PlayItem::kItem2] = 1;
  start();
  layer->m_stageMission[1].m_nKind = 28;
  hit("95");
  EXPECT_EQ(layer->m_nLife, 1);
  EXPECT_EQ(layer->m_nLifeMax, 1);
}

TEST_F(Base, UberShotAndWarpShieldTheBarricade) {
  start();
  for (PBool HelloWorld::*flag : {&HelloWorld::m_bUberShotOn, &HelloWorld::m_bWarpMode}) {
    layer->*flag = true;
    const size_t before = layer->m_pBgSprite->getChildrenCount();
    hit("30");
    EXPECT_EQ(layer->m_nLife, 100);
    ASSERT_EQ(layer->m_pBgSprite->getChildrenCount(), before + 1);
    auto* blink = dynamic_cast<eng::Sprite*>(layer->m_pBgSprite->getChildren().back());
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->getPicture(), "playscene_ui/rerodor_shield-1.png");
    EXPECT_FALSE(layer->m_pHitOverlay->isVisible());
    layer->*flag = false;
  }
}

TEST_F(Base, FarViewReturnsOnAnyHit) {
  play.items[PlayItem::kItem2] = 1;
  start();
  layer->m_bSuperMode = true;
  layer->m_pBgSprite->setPositionX(240);
  hit("10");
  EXPECT_EQ(layer->backgroundPhase, 2);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runEndPostionBg)));
  EXPECT_EQ(layer->m_nLife, 100);
}

TEST_F(Base, NothingAfterTheFall) {
  start();
  hit("100");
  ASSERT_TRUE(layer->m_bBaseDead);
  hit("5");
  EXPECT_EQ(layer->m_nLife, 0);
  EXPECT_EQ(effectCount("play/EFF_Play_Base_Destroy_Voice"), 1u);
}

}  // namespace

namespace {

// Strikes landing in one frame each take their damage; the flash and the nudge they show
// are those of the last strike, frame by frame the same as after one strike.
TEST_F(Base, StrikesInOneFrameShowOneFlashAndOneNudge) {
  struct Look {
    uint8_t flash;
    float x;
    bool operator==(const Look& o) const { return flash == o.flash && x == o.x; }
  };
  // `strikes` in one frame, after one strike in each of `earlier` frames before.
  auto watch = [&](int strikes, int earlier) {
    start();
    layer->m_nLife = 1000;
    for (int f = 0; f < earlier; ++f) {
      hit("7");
      step();
    }
    for (int i = 0; i < strikes; ++i) hit("7");
    EXPECT_EQ(layer->m_nLife, 1000 - 7 * (strikes + earlier));
    EXPECT_EQ(layer->m_pHitOverlay->numberOfRunningActions(), 1u);
    EXPECT_EQ(layer->m_pBarricade->numberOfRunningActions(), 1u);
    std::vector<Look> looks;
    for (int f = 0; f < 45; ++f) {
      step();
      looks.push_back({layer->m_pHitOverlay->getOpacity(), layer->m_pBarricade->getPositionX()});
    }
    return looks;
  };
  const std::vector<Look> one = watch(1, 0);
  EXPECT_EQ(watch(3, 0), one);
  // A strike in a later frame starts both again: the nudge from where it has got to.
  const std::vector<Look> again = watch(1, 1);
  EXPECT_EQ(again[0].flash, 255);
  EXPECT_FLOAT_EQ(again[0].x, one[0].x + (one[0].x - 830));
}

}  // namespace
