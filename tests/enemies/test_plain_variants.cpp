/*
 * Checks the five plain walker classes A to E against one table of kinds, skins and walk time
 * rules, then their weapon, armour and aura differences one by one. Random draws are scripted
 * before each spawn and again before a killing hit, because both consume them in a fixed order. A
 * spawn takes the skin draw first and, except for D, two more draws that change the walk time.
 * Tests then advance the clock by waiting for a notice and read the walker while it is still on
 * the field.
 */
#include <cmath>
#include <functional>

#include "BattleStandIn.h"
#include "enemies/CCObjectMonsterTypeA.h"
#include "enemies/CCObjectMonsterTypeB.h"
#include "enemies/CCObjectMonsterTypeC.h"
#include "enemies/CCObjectMonsterTypeD.h"
#include "enemies/CCObjectMonsterTypeE.h"
#include "engine/ParticleEmitter.h"

namespace {

constexpr float kTol = 0.05f;

class PlainVariants : public BattleStandIn {
 protected:
  using Maker = std::function<CCObjectMonster*(PlainVariants&, const EnemyRow&, const EnemyModes&)>;
  // One row of expectations per class. The skins array is indexed by the skin draw, and jitter
  // says whether a spawn takes two further draws for the walk time, which decides how long the
  // random script must be.
  struct Variant {
    const char* name;
    Maker make;
    int kind;
    int skins[3];
    bool jitter;
  };
  // Wraps the spawn of one concrete class behind a common signature, so that a loop can create
  // different types from a table. Start height, goal and level are fixed at 150, 750 and 1.
  template <class T>
  static Maker maker() {
    return [](PlainVariants& b, const EnemyRow& r, const EnemyModes& m) -> CCObjectMonster* {
      return b.spawn<T>(150, r, 750, 1, m);
    };
  }
  static std::vector<Variant> variants() {
    return {{"A", maker<CCObjectMonsterTypeA>(), 50, {0, 2, 3}, true},
            {"B", maker<CCObjectMonsterTypeB>(), 51, {9, 6, 1}, true},
            {"C", maker<CCObjectMonsterTypeC>(), 52, {4, 5, 7}, true},
            {"D", maker<CCObjectMonsterTypeD>(), 53, {10, 8, 11}, false},
            {"E", maker<CCObjectMonsterTypeE>(), 35, {9, 6, 1}, true}};
  }
  // Collects the tagged children in child order, which the callers rely on when they index the
  // result. A tagged child that is no emitter would appear as null.
  static std::vector<eng::ParticleEmitter*> auras(const CCObjectMonster* m) {
    std::vector<eng::ParticleEmitter*> out;
    for (eng::Node* c : m->m_pBody->getChildren())
      if (c->getTag() == CCObjectMonster::kAuraTag) out.push_back(dynamic_cast<eng::ParticleEmitter*>(c));
    return out;
  }
};

TEST_F(PlainVariants, KindSkinAndWalkTimeChange) {
  struct Jitter {
    long j, s;
    float walk;
  };
  // With s at 1 the walk time grows by j seconds; with s at 0 it shrinks by twice j. From 10 s, j
  // = 2 therefore gives 12 or 6, and j = 0 leaves it alone either way.
  const std::vector<Jitter> jitters = {{0, 1, 10}, {1, 1, 11}, {2, 1, 12}, {1, 0, 8}, {2, 0, 6}, {0, 0, 10}};
  for (const Variant& v : variants()) {
    for (size_t i = 0; i < jitters.size(); ++i) {
      SCOPED_TRACE(testing::Message() << v.name << " j " << jitters[i].j << " s " << jitters[i].s);
      // Six rounds modulo 3 visit each of the three skins twice.
      const long skinDraw = static_cast<long>(i % 3);
      if (v.jitter)
        eng::random::script({skinDraw, jitters[i].j, jitters[i].s});
      else
        eng::random::script({skinDraw});
      CCObjectMonster* m = v.make(*this, EnemyRow{.walkTime = 10}, {});
      EXPECT_EQ(m->m_nKind, v.kind);
      EXPECT_EQ(m->m_nSkin, v.skins[skinDraw]);
      EXPECT_FLOAT_EQ(m->m_fWalkTime, v.jitter ? jitters[i].walk : 10);
      // The step is the distance covered per second, so it must follow the changed walk time: 750
      // / 6 = 125 instead of 75.
      EXPECT_FLOAT_EQ(m->m_fStep, 750 / m->m_fWalkTime);
      EXPECT_EQ(m->m_pBody->getPicture(),
                CCObjectMonsterNormalZom::skinLook(v.skins[skinDraw]).run.frames[0]);
    }
  }
}

TEST_F(PlainVariants, ShortWalkTimeCutToZeroIsRaised) {
  // The cut is 2 x 2 = 4 s, which takes a 4 s walk to exactly zero. Without the lower limit the
  // step would be a division by zero, hence the check that it is finite.
  eng::random::script({0, 2, 0});  // -4 s
  auto* a = spawn<CCObjectMonsterTypeA>(150, EnemyRow{.walkTime = 4});
  EXPECT_FLOAT_EQ(a->m_fWalkTime, CCObjectMonsterNormalZom::kMinWalkTime);
  EXPECT_TRUE(std::isfinite(a->m_fStep));
  EXPECT_TRUE(logContains("walk time"));
  EXPECT_GT(secondsUntil("damage10BTG", 1, 5), 0) << "still reaches the barricade";
  EXPECT_NEAR(a->getPositionX(), 750, 0.01f) << "and strikes from its goal, not beyond it";
}

TEST_F(PlainVariants, TypeDWalksAsTheTemplate) {
  eng::random::script({0});
  auto* d = spawn<CCObjectMonsterTypeD>(150, EnemyRow{.walkTime = 10});
  EXPECT_FLOAT_EQ(d->m_fStep, 75);
  EXPECT_NEAR(secondsUntil("damage10BTG"), 10.7f, kTol);
}

TEST_F(PlainVariants, NoLateSelfTimerAndOneRemoval) {
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    clearNotices();
    eng::random::script({1, 0, 1});  // skin draw 1: a die animation of 8 x 0.125 s in every class
    CCObjectMonster* m = v.make(*this, EnemyRow{.hp = 1}, {});
    runFor(1);
    eng::random::script({0});
    m->damageNpc(5, 0, 0, 5, 0);  // weapon 5 gets through the dark armour too
    ASSERT_FALSE(kills.empty());
    // The die animation lasts 1 s with this skin and the removal comes 1 s after it. The further 6
    // s below would expose a second, later removal.
    EXPECT_NEAR(secondsUntil("removeCCNpc"), 2.0f, kTol);
    runFor(6);
    EXPECT_EQ(noticeCount("removeCCNpc"), 1u);
  }
}

// Both walkers are hit by the same weapon and differ in the chance draw. A hit that throws uses
// five draws, while one that does not stops after two, so the draw count shows which branch ran.
TEST_F(PlainVariants, WeaponSevenSpinOneTimeInThree) {
  // Draw 3: 3 % 5 gives the template no spin, 3 % 3 gives the variants one.
  eng::random::script({0, 0, 1});
  auto* a = spawn<CCObjectMonsterTypeA>(150, EnemyRow{.hp = 1});
  runFor(3);
  const float x = a->getPositionX();
  eng::random::script({0, 3, 1, 20, 10});
  a->damageNpc(5, 0, 0, 7, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 5u);
  // The throw has ended by now, but the body is still on the field, so its position and rotation
  // can be read.
  runFor(0.85f);
  EXPECT_NEAR(a->getPositionX(), x + 120, 0.01f);
  EXPECT_NEAR(a->getRotation(), 720, 0.01f);

  eng::random::script({0, 1});  // 1 % 3: no throw
  auto* c = spawn<CCObjectMonsterTypeC>(150, EnemyRow{.hp = 1});
  runFor(3);
  const float cx = c->getPositionX();
  eng::random::script({0, 1});
  c->damageNpc(5, 0, 0, 7, 0);
  EXPECT_EQ(eng::random::drawsTaken(), 2u);
  runFor(0.85f);
  EXPECT_FLOAT_EQ(c->getPositionX(), cx);
}

TEST_F(PlainVariants, DarkArmourStopsAllButSomeWeapons) {
  struct Case {
    int gun;
    bool hurts;
  };
  // Weapons 0, 1, 2 and 6 bounce off: hit points stay at 100 and no combo notice is posted. With
  // the others in the table the full 30 goes through and leaves 70.
  for (const Case& c : std::vector<Case>{{0, false},
                                         {1, false},
                                         {2, false},
                                         {6, false},
                                         {3, true},
                                         {4, true},
                                         {5, true},
                                         {7, true},
                                         {11, true},
                                         {12, true},
                                         {999, true},
                                         {99999, true}}) {
    SCOPED_TRACE(c.gun);
    clearNotices();
    eng::random::script({0, 0, 1});
    auto* e = spawn<CCObjectMonsterTypeE>(150, EnemyRow{.hp = 100});
    EXPECT_TRUE(e->m_bDarkArmour);
    e->damageNpc(30, 0, 0, c.gun, 0);
    EXPECT_EQ(e->m_nHp, c.hurts ? 70 : 100);
    EXPECT_EQ(noticeCount("HitComboCCNpc"), c.hurts ? 1u : 0u);
  }
  eng::random::script({0, 0, 1});
  auto* e = spawn<CCObjectMonsterTypeE>(150, EnemyRow{.hp = 10});
  eng::random::script({0});
  e->damageNpc(50, 0, 0, 999, 0);
  EXPECT_TRUE(e->m_bDead);
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0].type, 35);
  EXPECT_EQ(kills[0].gunType, 999);
}

TEST_F(PlainVariants, DarkWalkerInARedWaveWithARedHead) {
  eng::random::script({0, 0, 1});
  auto* e =
      spawn<CCObjectMonsterTypeE>(150, EnemyRow{.walkTime = 5}, 750, 1, EnemyModes{.colour = 1, .head = 1});
  // The dark notice stands alone here; neither the red wave nor the red head adds one.
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"DarkZomCCNpc"}));
  std::vector<eng::ParticleEmitter*> walking = auras(e);
  ASSERT_EQ(walking.size(), 2u);
  EXPECT_EQ(walking[0]->getZOrder(), -1);
  EXPECT_EQ(walking[0]->totalParticles, 30);
  EXPECT_TRUE(walking[0]->gravity == eng::Vec2(60, 0));
  const eng::Size s = e->m_pBody->getContentSize();
  EXPECT_TRUE(walking[0]->getPosition() == eng::Vec2(s.width / 2 - 5, s.height / 2 - 35));
  EXPECT_FLOAT_EQ(walking[0]->endColorVar.a, 1.0f);
  EXPECT_FLOAT_EQ(walking[0]->startColor.b, 0.15f);
  EXPECT_EQ(walking[1]->getZOrder(), 10);
  EXPECT_EQ(walking[1]->totalParticles, 10);

  ASSERT_GT(secondsUntil("damage10BTG"), 0);
  // The list is read again because the first aura has changed at the goal: its gravity is gone and
  // it sits 5 further left. The second must be the very same object as before.
  std::vector<eng::ParticleEmitter*> standing = auras(e);
  ASSERT_EQ(standing.size(), 2u);
  EXPECT_EQ(standing[0]->getZOrder(), -1);
  EXPECT_TRUE(standing[0]->gravity == eng::Vec2(0, 0));
  EXPECT_TRUE(standing[0]->getPosition() == eng::Vec2(s.width / 2 - 10, s.height / 2 - 35));
  EXPECT_EQ(standing[1], walking[1]) << "the fire aura stays";
}

TEST_F(PlainVariants, TypeBNeverDarkLosesItsFireAuraAtTheGoal) {
  eng::random::script({0, 0, 1});
  auto* b = spawn<CCObjectMonsterTypeB>(150, EnemyRow{.hp = 10, .walkTime = 3}, 750, 1,
                                        EnemyModes{.colour = 2, .head = 2});
  EXPECT_FALSE(b->m_bDarkArmour);
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"HeadRedZomCCNpc"}));
  EXPECT_EQ(auras(b).size(), 1u);
  ASSERT_GT(secondsUntil("damage10BTG"), 0);
  EXPECT_TRUE(auras(b).empty());
  b->damageNpc(1, 0, 0, 0, 0);
  // The product is 14.4 and the fraction is dropped.
  EXPECT_EQ(b->m_nHp, 13);  // 10 x 1.2 x 1.2 = 14, then one hit: weapon 0 hurts it
}

TEST_F(PlainVariants, TypeBInABlueWave) {
  eng::random::script({0, 0, 1});
  auto* b = spawn<CCObjectMonsterTypeB>(150, EnemyRow{.hp = 100}, 750, 1, EnemyModes{.colour = 2});
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"BlueZomCCNpc"}));
  b->damageNpc(20, 0, 0, 0, 0);
  // This is not a blocked hit. The blue wave raises 100 to 120 hit points, and the 20 lost bring
  // it back to the row's number.
  EXPECT_EQ(b->m_nHp, 100);
}

}  // namespace
