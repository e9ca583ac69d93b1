// Fire control: magazines and pools, the shot interval, weapon 7, the scatter of the
// impact effect, the dark stage's flashes, the sounds, and a kill by touch.
#include "enemies/CCObjectMonsterNormalZom.h"
#include "tests/battle/FireFixture.h"

namespace {

class Fire : public FireFixture {
 protected:
  void pull() { layer->valueChanged(nullptr, eng::HoldEvent::Pressed); }
  std::string ammoText() { return eng::childAs<eng::LabelAtlas>(layer, HelloWorld::kTagAmmoLabel)->getString(); }
  float ammoScale() { return layer->getChildByTag(HelloWorld::kTagAmmoLabel)->getScale(); }
  int shownIcons() {
    int n = 0;
    for (eng::Node* c : layer->getChildren())
      if (c->getTag() >= 4000 && c->getTag() < 4256 && c->isVisible()) ++n;
    return n;
  }
};

TEST_F(Fire, MagazinesPoolsAndTheInterval) {
  struct Row {
    const char* what;
    int weapon, loaded, pool, pulls;
    float gap;
    int bullets, poolAfter;
    bool noBulletNotice, reloadSlide;
  };
  const Row rows[] = {
      {"main weapon, one spare round", 0, 30, 1, 2, 0.2f, 29, 0, true, false},
      {"secondary weapon reloads without a pool", 3, 2, 0, 3, 0.2f, 0, 0, false, true},
      {"weapon 7 refills at once and fires", 7, 0, 0, 1, 0.2f, 99, 0, false, false},
      {"a second pull inside the interval", 0, 30, 90, 2, 0.0f, 29, 89, false, false},
      {"special weapon draws on its own pool", 6, 30, 5, 2, 0.2f, 28, 3, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    start();
    layer->m_nGunType = r.weapon;
    layer->m_nBullets[r.weapon] = r.loaded;
    layer->m_nMainAmmo = r.weapon == 6 ? 90 : r.pool;
    layer->m_nSpecialAmmo = r.weapon == 6 ? r.pool : 0;
    audio().clearCalls();
    for (int i = 0; i < r.pulls; ++i) {
      pull();
      runFor(r.gap);
    }
    EXPECT_EQ(layer->m_nBullets[r.weapon], r.bullets);
    EXPECT_EQ(r.weapon == 6 ? layer->m_nSpecialAmmo : layer->m_nMainAmmo, r.weapon == 6 ? r.poolAfter : r.poolAfter);
    EXPECT_EQ(layer->m_pNoBulletEffect->isVisible(), r.noBulletNotice);
    EXPECT_EQ(layer->getChildByTag(666) != nullptr, r.reloadSlide);
    EXPECT_EQ(played("weapon/EFF_Weapon_Reload"), r.reloadSlide ? 1u : 0u);
    EXPECT_FALSE(layer->m_bReloading && !r.reloadSlide);
  }
}

TEST_F(Fire, SecondaryReloadEndsWithAFullMagazine) {
  setWeapons({{3, {10, 0.1f, 0.7f, 2, 3, 0}}});
  start();
  layer->m_nGunType = 3;
  layer->m_nBullets[3] = 0;
  pull();
  EXPECT_TRUE(layer->m_bReloading);
  runFor(0.8f);
  EXPECT_FALSE(layer->m_bReloading);
  EXPECT_EQ(layer->m_nBullets[3], 2);
}

TEST_F(Fire, PoolLabelKeepsItsThousandsScale) {
  start();
  const struct {
    int pool;
    const char* text;
    float scale;
  } rows[] = {{1002, "1.001", 0.6f}, {1000, "999", 1.0f}};
  for (const auto& r : rows) {
    layer->m_nMainAmmo = r.pool;
    layer->m_bGunReady = true;
    pull();
    EXPECT_EQ(ammoText(), r.text);
    EXPECT_FLOAT_EQ(ammoScale(), r.scale);
  }
}

TEST_F(Fire, RefusedPullsChangeNothing) {
  start();
  PBool HelloWorld::*flags[] = {&HelloWorld::m_bFireBlocked, &HelloWorld::m_bBaseDead,  &HelloWorld::m_bPaused,
                                &HelloWorld::m_bLightning, &HelloWorld::m_bReloading, &HelloWorld::m_bHudOff};
  for (auto flag : flags) {
    layer->*flag = true;
    audio().clearCalls();
    pull();
    EXPECT_EQ(layer->m_nBullets[0], 30);
    EXPECT_TRUE(audioCalls().empty());
    layer->*flag = false;
  }
}

// Only the impact effect scatters, by the band of the fire button's repeat count.
TEST_F(Fire, ImpactScattersWithScriptedDraws) {
  struct Row {
    int repeat;
    std::vector<long> draws;  // case dx, case dy, then magnitudes and signs
    eng::Vec2 offset;
  };
  const Row rows[] = {
      {-1, {0, 0, 1, 0}, {0, 0}},
      {0, {0, 0, 1, 0, 1, 0}, {-4, 2}},
      {5, {0, 0, 3, 2, 0, 1}, {7, -6}},
      {40, {0, 0, 29, 7, 3, 5}, {-34, -12}},
  };
  start();
  aimAt(200, 150);
  ProbeObject* target = put(5, 190, 125);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.repeat);
    layer->m_bGunReady = true;
    layer->m_nFireRepeat = r.repeat;
    eng::random::script(r.draws);
    layer->fireShot();
    EXPECT_EQ(eng::random::drawsTaken(), r.draws.size());
    eng::ParticleEmitter* burst = nullptr;
    for (eng::Node* c : layer->getChildren())
      if (auto* p = dynamic_cast<eng::ParticleEmitter*>(c); p && p->texture == "weapon_fire.png") burst = p;
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(200, 150) + r.offset);
    burst->removeFromParent();
  }
  eng::random::clearScript();
  EXPECT_EQ(target->hits.size(), 4u);  // the hit point stays on the sight
}

TEST_F(Fire, DarkStageFlashLengths) {
  play.stageKind = 4;
  struct Row {
    int weapon;
    float at;
    bool lit;  // the cover is faded out: the shot lights the stage
  };
  const Row rows[] = {{0, 0.03f, true}, {0, 0.35f, false}, {6, 0.5f, true}, {6, 1.35f, false}, {5, 0.03f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.weapon << " at " << r.at);
    start();
    eng::Node* cover = layer->getChildByTag(780);
    if (!cover) {
      cover = eng::Sprite::create("stage_mode/stage_mode_4.jpg");
      layer->addChild(cover, 2, 780);
    }
    cover->stopAllActions();
    cover->setOpacity(150);
    layer->m_nGunType = r.weapon;
    layer->m_nSpecialAmmo = 30;
    pull();
    runFor(r.at);
    EXPECT_EQ(cover->getOpacity() == 0, r.lit);
  }
}

TEST_F(Fire, SoundByWeapon) {
  const std::pair<int, const char*> rows[] = {
      {0, "M4A1"},  {1, "AK47"},  {9, "AK47"},  {2, "Minigun"}, {7, "Minigun"},  {3, "Colt"},     {10, "Colt"},
      {11, "Colt"}, {12, "Colt"}, {4, "CZ700"}, {5, "Nailgun"}, {6, "Launcher"}, {8, "Launcher"},
  };
  start();
  layer->m_nSpecialAmmo = 100;
  for (const auto& [weapon, sound] : rows) {
    layer->m_nGunType = weapon;
    layer->m_bGunReady = true;
    audio().clearCalls();
    pull();
    EXPECT_EQ(played(std::string("weapon/shoot/EFF_Weapon_Att_") + sound), 1u) << weapon;
  }
}

TEST_F(Fire, TutorialShotHook) {
  start();
  layer->m_bTutorial = true;
  layer->m_nDoctorPage = 20011;
  pull();
  EXPECT_EQ(layer->m_nDoctorPage, 20002);
  EXPECT_TRUE(layer->isScheduled(ENG_TIMER(HelloWorld::tutorial_step3_tick)));
  runFor(3.1f);
  EXPECT_FALSE(layer->isScheduled(ENG_TIMER(HelloWorld::tutorial_step3_tick)));
}

// Held, the button repeats every interval from three intervals on; only every third
// repeat fires until the twelfth, then every one does, and the release fires once more.
TEST_F(Fire, HeldButtonRepeatsLikeAStepper) {
  setWeapons({{0, {10, 0.05f, 0.7f, 60, 3, 0}}});
  start();
  ASSERT_FLOAT_EQ(layer->m_pFireButton->getRepeatInterval(), 0.05f) << "the weapon's fire interval";
  // A button slower than the gun, so every repeat finds it ready and only the
  // stepper's pattern decides which repeats fire.
  layer->m_pFireButton->setRepeatInterval(0.1f);
  const float t0 = director().getTotalTime();  // the briefing and the start banner are behind
  const eng::Vec2 button = worldCentre(layer->m_pFireButton);
  touchDown(button);
  const struct {
    float until;
    int shots;
  } rows[] = {{0.25f, 1}, {0.35f, 2}, {1.05f, 4}, {1.45f, 5}, {1.75f, 8}};
  for (const auto& r : rows) {
    runUntil([&] { return director().getTotalTime() >= t0 + r.until; }, 5.0f);
    EXPECT_EQ(60 - layer->m_nBullets[0], r.shots) << r.until;
  }
  touchUp(button);
  const int before = layer->m_nBullets[0];
  runFor(0.2f);
  touchDown(button);
  runFor(0.15f);
  touchUp(button);
  EXPECT_EQ(before - layer->m_nBullets[0], 2);  // the press and the release
}

// A player's kill: drag the sight onto a walker, hold the fire button, let go.
TEST_F(Fire, AimHoldFireAndKillAWalkerByTouch) {
  start();
  auto* walker = CCObjectMonster::make<CCObjectMonsterNormalZom>(eng::Vec2(300, 120));
  walker->setZombie(10, 2, 30, 0, 100, 50, 0);
  walker->setKey(++layer->m_nKeyCounter);
  walker->addToField(layer->m_pBgSprite, 120);
  const eng::Vec2 sight = layer->m_pSight->getPosition();
  ASSERT_EQ(sight, eng::Vec2(240, 160));

  touchDown({100, 100});
  touchMove({115, 87});
  touchMove({130, 73.5f});
  touchUp({130, 73.5f});
  const eng::Vec2 aimed = layer->m_pSight->getPosition();
  EXPECT_NEAR(aimed.x, 285, 0.01);
  EXPECT_NEAR(aimed.y, 120.25, 0.01);

  touchDown(worldCentre(layer->m_pFireButton));
  EXPECT_TRUE(runUntil([&] { return walker->m_bDead; }, 3.0f));
  touchUp(worldCentre(layer->m_pFireButton));
  EXPECT_EQ(layer->m_nKillCount, 1);
  EXPECT_EQ(layer->m_nKillScore, 50);
  // A stage play shows the kill score plus the head shots and the best combo.
  const int shown = 50 + layer->m_nHeadshotCount + layer->m_nBestCombo;
  EXPECT_EQ(eng::childAs<eng::LabelAtlas>(layer, HelloWorld::kTagScoreLabel)->getString(), std::to_string(shown));
  EXPECT_LT(layer->m_nBullets[0], 30);
}

}  // namespace
