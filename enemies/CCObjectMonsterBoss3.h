#pragma once
// The third boss: strikes twice in every cycle, at its start and 0.3 s later; its
// bar sits lower and stays at death.
#include "enemies/BossWalker.h"

class CCObjectMonsterBoss3 : public BossWalker {
 public:
  static constexpr float kSecondStrike = 0.3f;

  void start_go_monster() override;
  void summon_start_go_monster() override {}
  const char* className() const override { return "CCObjectMonsterBoss3"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  bool hasBar() const override { return true; }
  eng::Vec2 barAt() const override { return {-45, 45}; }
  Mirror mirrorStyle() const override { return Mirror::None; }
  void attackCycle(float) override { attackBody(); }
  void attackBody();
};
