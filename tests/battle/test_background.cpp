// The battlefield view: warning plumes, gun angle, the view following the enemies,
// the tilt pan and the endless background change.
#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Plays a stage of quiet waves, puts walkers, life, sight or tilt into a chosen state, lets the
// layer tick and reads the view back. The field picture m_pBgSprite carries enemies and plumes as
// children, and its x is the view: 480 shows the left end, 0 the right end. Enemies and the tilt
// both move that x, so the tests drive one of them at a time. Phase, tilt direction and timers
// tell what the layer decided; the position after some seconds tells where it ended.
class BackgroundTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // The script is put in before a test enters the battle, so a stage play here starts with these
    // three waves of one record each.
    putStageScript(1, 2, {{{0, 30000, 1}}, {{0, 30000, 1}}, {{0, 30000, 1}}});
  }
  HelloWorld* playing() { return enterAndSetUp(Play{}); }
  // A walker of the wave standing at x on the field.
  CCObjectMonster* walkerAt(HelloWorld* b, float x) {
    // The new object is found by its tag, 100000 plus its key. m_nKeyCounter holds the key given
    // last, so the lookup must follow the creation directly, before anything else is spawned.
    b->createMonsterNormalXY(0, 130, 1);
    auto* obj = dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100000 + b->m_nKeyCounter));
    if (obj) {
      // Both its actions and its timers are stopped before it is placed; otherwise the walker
      // could leave x while the view is still moving.
      obj->stopAllActions();
      obj->unscheduleAllSelectors();
      obj->setPositionX(x);
    }
    return obj;
  }
  // Counts by visibility, because a hidden plume stays a child of the field. The three tags must
  // exist, as each lookup is used at once.
  int plumesShown(HelloWorld* b) {
    int n = 0;
    for (int tag : {286, 287, 288}) n += b->m_pBgSprite->getChildByTag(tag)->isVisible() ? 1 : 0;
    return n;
  }
};

TEST_F(BackgroundTest, ThreeSmokePlumesStandOverTheBarricade) {
  const struct {
    int tag;
    eng::Vec2 at;
  } plumes[] = {{286, {750, 170}}, {287, {880, 170}}, {288, {820, 200}}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  for (const auto& p : plumes) {
    SCOPED_TRACE(p.tag);
    auto* e = dynamic_cast<eng::ParticleEmitter*>(b->m_pBgSprite->getChildByTag(p.tag));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getPosition(), p.at);
    EXPECT_EQ(e->getZOrder(), 3);
    EXPECT_EQ(e->texture, "fire.png");
    EXPECT_EQ(e->totalParticles, 30);
    EXPECT_FLOAT_EQ(e->emissionRate, 30);
    EXPECT_LT(e->duration, 0) << "endless";
    EXPECT_EQ(e->gravity, eng::Vec2(0, 20));
    EXPECT_FLOAT_EQ(e->angle, 50);
    EXPECT_FLOAT_EQ(e->angleVar, 10);
    EXPECT_FLOAT_EQ(e->speed, 70);
    EXPECT_FLOAT_EQ(e->speedVar, 30);
    EXPECT_FLOAT_EQ(e->radialAccel, 0);
    EXPECT_FLOAT_EQ(e->tangentialAccel, 0);
    EXPECT_FLOAT_EQ(e->life, 1);
    EXPECT_FLOAT_EQ(e->lifeVar, 1);
    EXPECT_FLOAT_EQ(e->startSize, 5);
    EXPECT_FLOAT_EQ(e->startSizeVar, 0);
    EXPECT_FLOAT_EQ(e->endSize, 35);
    EXPECT_FLOAT_EQ(e->endSizeVar, 10);
    EXPECT_FLOAT_EQ(e->startSpin, 0);
    EXPECT_FLOAT_EQ(e->endSpin, 0);
    EXPECT_FLOAT_EQ(e->startColor.r, 0.12f);
    EXPECT_FLOAT_EQ(e->startColor.g, 0.11f);
    EXPECT_FLOAT_EQ(e->startColor.b, 0.11f);
    EXPECT_FLOAT_EQ(e->startColor.a, 1.0f);
    EXPECT_FLOAT_EQ(e->startColorVar.r, 0);
    EXPECT_FLOAT_EQ(e->startColorVar.a, 0.45f);
    EXPECT_FLOAT_EQ(e->endColor.r, 0.35f);
    EXPECT_FLOAT_EQ(e->endColor.g, 0.31f);
    EXPECT_FLOAT_EQ(e->endColor.b, 0.27f);
    EXPECT_FLOAT_EQ(e->endColor.a, 0.11f);
    EXPECT_FLOAT_EQ(e->endColorVar.a, 0.25f);
    EXPECT_FALSE(e->additive);
    EXPECT_EQ(e->blendFunc.src, eng::BlendFactor::OneMinusDstColor);
    EXPECT_EQ(e->blendFunc.dst, eng::BlendFactor::OneMinusSrcAlpha);
    EXPECT_EQ(e->posVar, eng::Vec2(5, 0));
    EXPECT_TRUE(e->autoRemoveOnFinish);
  }
  // A particle lives at most 1 + 1 = 2 s, so 3 s outlasts the first ones. As autoRemoveOnFinish is
  // set, an emitter that had finished would be gone from the field by now.
  runFor(3.0f);
  for (const auto& p : plumes) EXPECT_NE(b->m_pBgSprite->getChildByTag(p.tag), nullptr) << "an endless plume stays";
}

TEST_F(BackgroundTest, PlumesFollowTheBarricadeLife) {
  // With a maximum of 100 the life reads as a percentage. The pairs stand on both sides of each
  // limit: 81 shows no plume and 80 one, 61 one and 60 two, 41 two and 40 three. At 0 or below all
  // are hidden again, although the life is lowest.
  const struct {
    int life, plumes;
  } cases[] = {{100, 0}, {81, 0}, {80, 1}, {61, 1}, {60, 2}, {41, 2}, {40, 3}, {1, 3}, {0, 0}, {-5, 0}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  for (const auto& c : cases) {
    b->m_nLifeMax = 100;
    b->m_nLife = c.life;
    step();
    EXPECT_EQ(plumesShown(b), c.plumes) << c.life;
  }
}

TEST_F(BackgroundTest, GunAngleFollowsTheSight) {
  // The angle goes in steps of 10 and does not slide with the sight: 250 and 280 both give 10,
  // while 281 already gives 20. In the same way 380 still gives 50 and 381 gives 60.
  const struct {
    float x;
    float angle;
  } cases[] = {{100, 0}, {249, 0}, {250, 10}, {280, 10}, {281, 20}, {331, 40}, {361, 50}, {380, 50}, {381, 60}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  for (const auto& c : cases) {
    b->m_pSight->setPositionX(c.x);
    step();
    EXPECT_FLOAT_EQ(b->m_pGun->getRotation(), c.angle) << c.x;
  }
}

TEST_F(BackgroundTest, TheViewFollowsTheEnemiesAndComesBack) {
  // The phase depends on how far the walker has come: 300 leaves the view at 480, 371 to 600 moves
  // it to 240, and from 601 it goes to 0. The last row starts from phase 0, so a far walker skips
  // the middle stop.
  const struct {
    float x;
    int phase;
    float viewX;
  } cases[] = {{300, 0, 480}, {371, 1, 240}, {600, 1, 240}, {601, 2, 0}};
  for (const auto& c : cases) {
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    walkerAt(b, c.x);
    step();
    EXPECT_EQ(b->backgroundPhase, c.phase) << c.x << ": in the same tick";
    // The phase is chosen within one tick, but the field needs time to travel, so its position is
    // read only after 2 s.
    runFor(2.0f);
    EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), c.viewX) << c.x;
  }
  // The view returns for a new wave and clears the break flags.
  HelloWorld* b = battle();
  b->m_bWaveBreak = true;
  b->m_bViewResetting = true;
  // The last row left a walker at 601, which could send the view off again. With the field
  // emptied, the return can end at 480.
  b->m_pBgSprite->removeAllChildren();
  b->backgroundPhase = 0;
  b->schedule(ENG_TIMER(HelloWorld::runFirstMoveBg), 0.0f);
  runFor(2.0f);
  EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), 480);
  EXPECT_FALSE(b->m_bWaveBreak);
  EXPECT_FALSE(b->m_bViewResetting);
}

TEST_F(BackgroundTest, AGoldSackFarOnSendsTheReturningViewStraightOn) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->createBogupBox(650, 130, 993);
  auto* sack = dynamic_cast<CCObjectMonster*>(b->m_pBgSprite->getChildByTag(100000 + b->m_nKeyCounter));
  ASSERT_NE(sack, nullptr);
  sack->stopAllActions();
  // 650 lies past the 600 limit of the previous test, so the sack calls for phase 2 and not for
  // the middle stop at 240.
  sack->setPositionX(650);
  b->m_pBgSprite->setPositionX(300);
  b->m_bViewResetting = true;
  b->schedule(ENG_TIMER(HelloWorld::runFirstMoveBg), 0.0f);
  // The view first has to finish its return to 480; the extra step gives the layer the tick in
  // which it picks the phase.
  runUntil([&] { return b->m_pBgSprite->getPositionX() >= 480; }, 2.0f);
  step();
  EXPECT_EQ(b->backgroundPhase, 2);
  runFor(2.0f);
  EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), 0);
}

TEST_F(BackgroundTest, TiltStartsAndStopsThePan) {
  // A pan starts only beyond 0.2 either way: 0.21 starts direction 2, while 0.2 and -0.2 stop it.
  // The directions differ in how they turn round: from 2, one report of -0.3 goes straight to 1,
  // but from 1 the first 0.3 only stops the pan and the second starts direction 2. The order of
  // the rows therefore matters.
  const struct {
    float a;
    int dir;
  } steps[] = {{-0.25f, 1}, {-0.18f, 0}, {0.25f, 2}, {0.2f, 0}, {0.21f, 2}, {-0.3f, 1}, {0.3f, 0}, {0.3f, 2}, {-0.2f, 0}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  for (const auto& s : steps) {
    director().queueAcceleration(s.a, 0, 0);
    step();
    EXPECT_EQ(b->m_nTiltDir, s.dir) << s.a;
    EXPECT_EQ(scheduled(ENG_TIMER(HelloWorld::moveBg)), s.dir != 0) << s.a;
    if (s.dir != 0) {
      EXPECT_FLOAT_EQ(b->m_fTiltSpeed, 6.0f);
      EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::moveBg)), 0.015f);
    }
  }
  // A report the device did not time changes nothing.
  director().queueAcceleration(eng::Acceleration{0.5f, 0, 0, 0});
  step();
  EXPECT_EQ(b->m_nTiltDir, 0);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::moveBg)));
  director().queueAcceleration(eng::Acceleration{-0.5f, 0, 0, 3.25});
  step();
  EXPECT_EQ(b->m_nTiltDir, 1) << "the device's own time stamp is enough";
  // 0.1 is within the 0.2 limit and would stop the pan if it were timed, so the direction staying
  // 1 shows that the whole report is dropped.
  director().queueAcceleration(eng::Acceleration{0.1f, 0, 0, 0});
  step();
  EXPECT_EQ(b->m_nTiltDir, 1) << "an untimed report does not stop the pan either";
  // A pan to the left stops at the end of the field.
  director().queueAcceleration(-0.5f, 0, 0);
  runFor(2.0f);
  EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), 480);
}

TEST_F(BackgroundTest, BeforeThePlayAPanTurnsBackAtTheEnd) {
  Play play;
  // Without passing the briefing the play stays in state 0, where the pan follows other rules than
  // in the tilt test above.
  play.passBriefing = false;
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->m_nPlayState, 0);
  // A tilt of 0.5 starts direction 2. No opposite report follows, so the direction 1 found a
  // second later comes from the pan turning by itself, now at speed 1.0 and not 6.0.
  director().queueAcceleration(0.5f, 0, 0);
  runFor(1.0f);
  EXPECT_EQ(b->m_nTiltDir, 1) << "turned at the end";
  EXPECT_FLOAT_EQ(b->m_fTiltSpeed, 1.0f);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::moveBg)));
  EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), 480);
}

TEST_F(BackgroundTest, TheScopeEndsOfThePanNeverHold) {
  // With weapon 5 in hand the pan's own ends lie outside the clamp (-480 and 960), so
  // the step never stops by itself; the field stays clamped to 0-480.
  const struct {
    float a;
    float viewX;
  } cases[] = {{-0.5f, 480}, {0.5f, 0}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->m_nGunType = 5;
  for (const auto& c : cases) {
    director().queueAcceleration(c.a, 0, 0);
    runFor(3.0f);
    EXPECT_FLOAT_EQ(b->m_pBgSprite->getPositionX(), c.viewX) << c.a;
    EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::moveBg))) << c.a;
    // The pan must be stopped before the next row: from direction 1, a report of 0.5 would only
    // stop it and not start direction 2.
    director().queueAcceleration(0, 0, 0);
    step();
    director().queueAcceleration(0, 0, 0);
    step();
  }
}

TEST_F(BackgroundTest, TheBackgroundChangeNeverRepeatsThePicture) {
  // The order matters: a picture's place in this list is the background number that the draws and
  // `expected` refer to.
  const char* const pictures[] = {"bg_night001.jpg", "bg_subway.jpg", "bg_bridge.jpg",
                                  "bg_airport.jpg",  "bg_mongsland.jpg", "bg_sewer.jpg"};
  Play play;
  play.stageMode = false;
  play.draws = {0, 3, 5};  // tip, background 3, plain start
  putEndlessScript({{{0, 30000, 1}}});
  HelloWorld* b = enterAndSetUp(play);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->m_pBgSprite->getPicture().find(pictures[3]), std::string::npos);
  // 3 is shown: 4; 9 % 6 = 3 is free; 3 is shown again: 4; 10 % 6 = 4 is shown: 5.
  const long draws[] = {3, 9, 3, 10};
  const int expected[] = {4, 3, 4, 5};
  for (int i = 0; i < 4; ++i) {
    // The draw is scripted anew in each round, just before the change that uses it. The picture
    // left by one round is the one the next must avoid, so the rounds cannot be reordered.
    eng::random::script({draws[i]});
    b->schedule(ENG_TIMER(HelloWorld::settingSprBGTick), 2.0f);
    runFor(4.2f);
    EXPECT_NE(b->m_pBgSprite->getPicture().find(pictures[expected[i]]), std::string::npos)
        << i << ": " << b->m_pBgSprite->getPicture();
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::settingSprBGTick)));
  }
}

TEST_F(BackgroundTest, NightAndMistWeather) {
  // Layer tags hang on the battle layer and keep their place when the view moves; field tags hang
  // on m_pBgSprite and move with it. Kind 4 has both sorts, kind 5 only the second.
  const struct {
    int kind;
    std::vector<int> layerTags, fieldTags;
  } cases[] = {{4, {780, 293}, {294, 295}}, {5, {}, {781, 782}}, {0, {}, {}}};
  for (const auto& c : cases) {
    Play play;
    play.stageKind = c.kind;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    for (int tag : c.layerTags) EXPECT_NE(b->getChildByTag(tag), nullptr) << c.kind << " " << tag;
    for (int tag : c.fieldTags) EXPECT_NE(b->m_pBgSprite->getChildByTag(tag), nullptr) << c.kind << " " << tag;
    // Kind 0 has empty lists, so the two loops above check nothing for it; the absence of the
    // layer's nodes needs its own check.
    if (c.kind == 0)
      for (int tag : {780, 293}) EXPECT_EQ(b->getChildByTag(tag), nullptr);
  }
}

}  // namespace
