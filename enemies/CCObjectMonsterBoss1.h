#pragma once
// The first boss: the mini-boss cycle with an energy bar, the boss sounds and a
// smaller size in the mini wave.
#include "enemies/BossWalker.h"

class CCObjectMonsterBoss1 : public BossWalker {
 public:
  void setGameLevel(int level) override;
  void setZombie(int damage, int attackInterval, int hp, int defence, float walkTime, int reward,
                 int extra) override;
  const char* className() const override { return "CCObjectMonsterBoss1"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  bool hasBar() const override { return true; }
  bool fadeBarOnDeath() const override { return true; }
  float miniScale() const override { return 0.7f; }
};
