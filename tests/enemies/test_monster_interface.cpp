/*
 * These tests pin down what the battle relies on when it handles any enemy: its key, tag and draw
 * order, how it is looked up, and the form of its notices. Keys are handed out in order of
 * creation and return in the tag, in text payloads and in the removal notice, which lets the
 * battle find an enemy without holding a pointer. The last test checks that an enemy's actions and
 * timers keep running while its battlefield is outside the scene.
 */
#include "BattleStandIn.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "enemies/CCObjectMonsterTypeD.h"

namespace {

using Walker = CCObjectMonsterNormalZom;

class MonsterInterface : public BattleStandIn {};

TEST_F(MonsterInterface, KeysTagsAndDrawOrder) {
  auto* first = spawn<Walker>(130);
  auto* second = spawn<Walker>(130);
  auto* higher = spawn<CCObjectMonsterTypeD>(200);
  EXPECT_EQ(first->m_nKey, 1);
  // The tag is 100000 plus the key, so the third enemy gets 100003.
  EXPECT_EQ(first->getTag(), 100001);
  EXPECT_EQ(higher->getTag(), 100003);
  // Draw order falls as y grows: 971 at y 130 and less at y 200. Equal heights give equal order.
  EXPECT_EQ(first->getZOrder(), 971);
  EXPECT_EQ(second->getZOrder(), first->getZOrder());
  EXPECT_LT(higher->getZOrder(), first->getZOrder()) << "further up is drawn behind";
  EXPECT_EQ(first->getParent(), field);
  EXPECT_EQ(first->m_pBody->getParent(), first);
  EXPECT_TRUE(first->m_strText.empty());
}

TEST_F(MonsterInterface, FindLiveChecksClassAndDeadFlag) {
  auto* w = spawn<Walker>(150, EnemyRow{.hp = 1});
  auto* d = spawn<CCObjectMonsterTypeD>(160);
  // The lookup accepts a base class as well as the exact one. A wrong class, an unknown key, a
  // null field or a dead enemy gives null.
  EXPECT_EQ(CCObjectMonster::findLive<Walker>(field, w->m_nKey), w);
  EXPECT_EQ(CCObjectMonster::findLive<CCObjectMonster>(field, d->m_nKey), d);
  EXPECT_EQ(CCObjectMonster::findLive<CCObjectMonsterTypeD>(field, w->m_nKey), nullptr);
  EXPECT_EQ(CCObjectMonster::findLive<Walker>(field, 99), nullptr);
  EXPECT_EQ(CCObjectMonster::findLive<Walker>(nullptr, 1), nullptr);
  w->damageNpc(5, 0, 0, 0, 0);
  EXPECT_EQ(CCObjectMonster::findLive<Walker>(field, w->m_nKey), nullptr);
}

TEST_F(MonsterInterface, TextPayloadsEndWithABlank) {
  // Creating an enemy uses up a key even if it is never started, so these seven make the next key
  // 8.
  for (int i = 0; i < 7; ++i) build<Walker>();
  auto* w = spawn<Walker>(150, {}, 750, 1, EnemyModes{.colour = 3});
  ASSERT_EQ(w->m_nKey, 8);
  EXPECT_EQ(texts("MiniZomCCNpc"), (std::vector<std::string>{"[{ \"key\" : \"8\" }] "}));
}

TEST_F(MonsterInterface, RemovalPayloadIsTheKey) {
  auto* w = spawn<Walker>(150, EnemyRow{.hp = 1});
  // Saved before the kill, since the enemy is removed about 2 s later.
  const int key = w->m_nKey;
  w->damageNpc(5, 0, 0, 0, 0);
  runFor(2.1f);
  ASSERT_EQ(removals.size(), 1u);
  EXPECT_EQ(removals[0], key);
  const auto n = notices();
  EXPECT_EQ(n.back().name, "removeCCNpc");
  EXPECT_EQ(n.back().payload.kind, eng::Payload::Kind::Int);
}

TEST_F(MonsterInterface, LeavingTheSceneDoesNotPauseTheObject) {
  auto* w = spawn<Walker>(150, EnemyRow{.damage = 9, .walkTime = 2});
  runFor(0.5f);
  eng::Node* scene = field->getParent();
  // Taking the field out of its parent gives up the parent's reference. This extra one keeps the
  // field and its enemies alive until it is added again.
  field->retain();
  scene->removeChild(field, false);  // the whole battlefield leaves the scene, no clean-up
  const float x = w->getPositionX();
  runFor(1.0f);
  EXPECT_GT(w->getPositionX(), x) << "the walk goes on";
  // The strike is due 2.7 s after the start, and 0.5 + 1 s have passed.
  EXPECT_NEAR(secondsUntil("damage10BTG"), 1.2f, 0.05f) << "the strike timers run too";
  scene->addChild(field);
  field->release();
}

}  // namespace
