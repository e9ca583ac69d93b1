#pragma once
// Walker core of the things shot for a reward (gold sack, supply crates): they show
// after the start delay, lie still and never strike, so the walk, wait and attack
// hooks do nothing and a single hit is enough.
#include "enemies/VariantWalker.h"

class PickupWalker : public VariantWalker {
 public:
  void setGameLevel(int) override {}
  void setZombie(int damage, int attackInterval, int hp, int defence, float walkTime, int reward,
                 int extra) override;
  void start_go_monster() override;
  void dieSelf(int, int, int, int, int, int) override {}
  void attSoundTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick)); }
  void attTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick)); }
  void summon_start_go_monster() override { showAtSummonX(); }
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  void waitZom(float) override {}
  void waitZomEndCallBack(eng::Node*) override {}
  void dealySpeed(float) override {}

 protected:
  // Takes the hit; true when it breaks the pickup (then it is stopped and dead).
  bool breaksOn(int damage);
};
