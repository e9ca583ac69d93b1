// The hit test by kind, weapon and shot point, and the picture it shows at the sight.
#include <vector>

#include "enemies/CCObjectMonsterFlyKite.h"
#include "tests/battle/FireFixture.h"

namespace {

class HitTest : public FireFixture {};

const eng::Sprite* hitPicture(HelloWorld* layer) { return eng::childAs<eng::Sprite>(layer, 1633); }

// Objects stand at (300, 150). A weapon-0 shot at (x, y) lays its bullet along
// (x + 20 .. x + 40, y + 25): the body of a walker spans y 137-208, its head 176-203.
TEST_F(HitTest, TableOfKindsWeaponsAndShotPoints) {
  struct Row {
    const char* what;
    int kind, second, weapon;
    int dx, dy;  // shot point - object position
    bool uber;
    int stageKind;
    int damage;  // to the first object; -1 for no hit
    int head;
    bool secondHit;
  };
  const Row rows[] = {
      {"walker body", 5, 5, 0, -10, -25, false, 0, 10, 0, false},
      {"walker head doubles", 5, 5, 0, -10, 5, false, 0, 20, 1, false},
      {"uber head", 5, 5, 0, -10, 5, true, 0, 120, 1, false},
      {"above the walker", 5, 5, 0, -10, 40, false, 0, -1, 0, false},
      {"bullet on the body's top edge", 5, 5, 0, -10, 33, false, 0, 10, 0, false},
      {"bullet past the right edge", 5, 5, 0, 16, -25, false, 0, -1, 0, false},
      {"piercing sniper", 5, 5, 4, -10, -25, false, 0, 10, 0, true},
      {"launcher hits all under it", 5, 5, 6, -10, -25, false, 0, 10, 0, true},
      {"rifle passes a type E", 35, 5, 1, -10, -25, false, 0, 10, 0, true},
      {"pistol stops at a type E", 35, 5, 3, -10, -25, false, 0, 10, 0, false},
      {"swat car takes 30 % of a sniper", 6, 6, 4, -20, -50, false, 0, 3, 0, true},
      {"swat car in uber", 6, 6, 4, -20, -50, true, 0, 103, 0, true},
      {"swat car has no head", 6, 6, 0, -20, -50, false, 0, 10, 0, false},
      {"big swat car body", 6, 6, 0, -20, -105, false, 0, 10, 0, false},
      {"small swat car of stage kind 3", 6, 6, 0, -20, -105, false, 3, -1, 0, false},
      {"nail gun aims lower", 5, 5, 5, -30, -30, false, 0, 10, 0, false},
      {"unknown kind has no rectangle", 77, 5, 6, -10, -25, false, 0, -1, 0, true},
      {"gas splash", 5, 5, 999, -10, -20, false, 0, 999, 0, true},
  };
  start();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    app().m_nStageSel[StageSel::kKind] = r.stageKind;
    layer->m_bUberShotOn = r.uber;
    ProbeObject* first = put(r.kind, 300, 150);
    ProbeObject* second = put(r.second, 300, 150);
    layer->shoot_monster(300 + r.dx, 150 + r.dy, r.weapon);
    if (r.damage < 0) {
      EXPECT_TRUE(first->hits.empty());
    } else {
      ASSERT_EQ(first->hits.size(), 1u);
      EXPECT_EQ(first->hits[0].damage, r.damage);
      EXPECT_EQ(first->hits[0].head, r.head);
      EXPECT_EQ(first->hits[0].gunType, r.weapon);
    }
    EXPECT_EQ(second->hits.size(), r.secondHit ? 1u : 0u);
    first->removeFromParent();
    second->removeFromParent();
  }
}

TEST_F(HitTest, FlyingKiteOnlySoundsAndStopsTheShot) {
  start();
  auto* kite = put<CCObjectMonsterFlyKite>(11, 300, 150);
  kite->m_bFlying = true;
  ProbeObject* behind = put(5, 280, 160);
  audio().clearCalls();
  layer->shoot_monster(270, 175, 0);  // bullet (290-310, 200): the kite's body and the walker's
  EXPECT_EQ(played("play/EFF_Zom_Damage_Kite"), 1u);
  EXPECT_TRUE(behind->hits.empty());
  EXPECT_FALSE(kite->m_bDead);
  layer->shoot_monster(270, 175, 6);  // a launcher goes on to the walker
  EXPECT_EQ(behind->hits.size(), 1u);
}

TEST_F(HitTest, DeadAndMissingObjectsAreSkipped) {
  start();
  ProbeObject* dead = put(5, 300, 150);
  dead->m_bDead = true;
  layer->m_nKeyCounter = layer->m_nKeyCounter + 5;  // keys with no child
  ProbeObject* live = put(5, 300, 150);
  layer->shoot_monster(290, 125, 0);
  EXPECT_TRUE(dead->hits.empty());
  EXPECT_EQ(live->hits.size(), 1u);
  layer->shoot_monster(290, 125, 13);  // no such weapon
  EXPECT_EQ(live->hits.size(), 1u);
  EXPECT_TRUE(logContains("weapon 13 refused"));
}

// Objects that a hit creates (a kill's coins) are not hit by the same shot.
class SpawningProbe : public ProbeObject {
 public:
  std::function<void()> onHit;
  void damageNpc(int d, int b, int h, int g, int s) override {
    ProbeObject::damageNpc(d, b, h, g, s);
    if (onHit) onHit();
  }
};

TEST_F(HitTest, ObjectsMadeByTheShotAreNotHitByIt) {
  start();
  auto* first = put<SpawningProbe>(5, 300, 150);
  ProbeObject* made = nullptr;
  first->onHit = [&] { made = put(5, 300, 150); };
  layer->shoot_monster(290, 125, 6);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->hits.empty());
}

// Lanes set the drawing order; the hit test goes by key. A hit that takes a later
// object off the field (and frees it) spares it; the walk goes on with the next key.
TEST_F(HitTest, ObjectsAreHitInKeyOrderAndOnesTakenOffMidShotAreSkipped) {
  start();
  std::vector<const ProbeObject*> order;
  auto* first = put<SpawningProbe>(5, 300, 150);
  auto* second = put<SpawningProbe>(5, 300, 154);  // a lower lane: drawn before the first
  ProbeObject* gone = put(5, 300, 152);
  auto* last = put<SpawningProbe>(5, 300, 156);
  first->onHit = [&] {
    order.push_back(first);
    gone->removeFromParent();
    gone = nullptr;
  };
  second->onHit = [&] { order.push_back(second); };
  last->onHit = [&] { order.push_back(last); };
  layer->shoot_monster(290, 125, 6);
  EXPECT_EQ(order, (std::vector<const ProbeObject*>{first, second, last}));
  // The same field again: the order is kept from the last shot.
  order.clear();
  first->onHit = [&] { order.push_back(first); };
  layer->shoot_monster(290, 125, 6);
  EXPECT_EQ(order, (std::vector<const ProbeObject*>{first, second, last}));
}

TEST_F(HitTest, PictureAtTheSight) {
  struct Row {
    bool dark;
    int weapon;
    bool uber;
    bool head;
    const char* picture;
    bool banner;
  };
  const Row rows[] = {
      {false, 0, false, false, "playscene_ui/hit.png", false},
      {false, 0, false, true, "playscene_ui/hit_head.png", false},
      {true, 0, false, false, "playscene_ui/miss.png", true},
      {true, 5, false, false, "playscene_ui/hit.png", false},
      {true, 0, true, true, "playscene_ui/hit_head.png", false},
  };
  start();
  aimAt(200, 100);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.picture);
    layer->m_nGunType = r.weapon;
    layer->m_bUberShotOn = r.uber;
    ProbeObject* obj = put(5, 300, 150);
    obj->m_bDarkArmour = r.dark;
    layer->shoot_monster(r.weapon == 5 ? 270 : 290, r.head ? 155 : 125, r.weapon);
    ASSERT_EQ(obj->hits.size(), 1u);  // the armour rule is the object's, not the picture's
    const eng::Sprite* pic = hitPicture(layer);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getPicture(), r.picture);
    EXPECT_EQ(pic->getPosition(), r.head ? eng::Vec2(204, 110) : eng::Vec2(192, 110));
    EXPECT_FLOAT_EQ(pic->getScale(), r.head ? 0.65f : 0.85f);
    EXPECT_EQ(layer->getChildByTag(1635) != nullptr, r.banner);
    runFor(0.8f);
    EXPECT_EQ(hitPicture(layer), nullptr);
    EXPECT_EQ(layer->getChildByTag(1635), nullptr);
    obj->removeFromParent();
  }
}

}  // namespace
