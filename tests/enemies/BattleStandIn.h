#pragma once
// Stands in for the battle layer in enemy tests: the battlefield node, the key
// counter, creation by the contract, copies of the posted records and the removal
// observer ("removeCCNpc" removes body and node with clean-up).
#include <functional>
#include <memory>
#include <vector>

#include "core/GameApp.h"
#include "enemies/CCObjectMonster.h"
#include "support/EngineFixture.h"

struct EnemyRow {
  int damage = 10;
  int interval = 2;
  int hp = 100;
  int defence = 0;
  float walkTime = 10;
  int reward = 50;
  int extra = 0;
};

struct EnemyModes {
  int colour = 0;
  int head = 0;
  int hp = 0;
  int fourth = 0;
};

class BattleObserver;

class BattleStandIn : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The creation contract: key, initWith at (0, y), table values, start and goal,
  // setKey, level, modes, child of the field (z 1101 - y, tag key + 100000), start.
  template <class T>
  T* spawn(int y = 150, const EnemyRow& row = {}, int goalX = 750, int level = 1,
           const EnemyModes& modes = {}) {
    T* obj = build<T>(y, row, goalX, level, modes);
    obj->start_go_monster();
    return obj;
  }
  // The same without the start.
  template <class T>
  T* build(int y = 150, const EnemyRow& row = {}, int goalX = 750, int level = 1,
           const EnemyModes& modes = {}) {
    const int key = ++keyCounter;
    T* obj = CCObjectMonster::make<T>(eng::Vec2(0, static_cast<float>(y)));
    obj->setZombie(row.damage, row.interval, row.hp, row.defence, row.walkTime, row.reward, row.extra);
    obj->setStartX(0);
    obj->setStartY(y);
    obj->setEndX(goalX);
    obj->setEndY(y);
    obj->setKey(key);
    obj->setGameLevel(level);
    obj->setMode(modes.colour, modes.head, modes.hp, modes.fourth);
    obj->addToField(field, y);
    return obj;
  }

  // Steps frames until a notice of the name has been posted `count` times in all;
  // returns the seconds it took, or -1 when `limit` passes first.
  float secondsUntil(const char* name, size_t count = 1, float limit = 30);
  std::vector<std::string> texts(const std::string& name) const;
  bool onField(int key) const { return field->getChildByTag(CCObjectMonster::tagForKey(key)) != nullptr; }
  size_t effectCount(const std::string& sound) const;

  eng::Node* field = nullptr;
  int keyCounter = 0;
  std::vector<DieMonsterInfo> kills;      // copies of "DieMonsterSelfCCNpc" records
  std::vector<DieMonsterInfo> gasBursts;  // copies of "DieGassMonsterCCNpc" records
  std::vector<int> removals;
  std::function<void(const DieMonsterInfo&)> onGasBurst;  // runs inside the post

 private:
  friend class BattleObserver;
  std::unique_ptr<GameApp> app_;
  BattleObserver* observer_ = nullptr;
};
