#pragma once
// A walker that strikes once at the goal, flies off and is removed; from its
// arrival on it counts as dead.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCobjectMonsterFlyZom : public CCObjectMonsterNormalZom {
 public:
  static constexpr float kFlyOff = 230;
  static constexpr float kFlyOffTime = 1.5f;
  static constexpr float kRemoveDelay = 1.8f;

  void attTick(float) override;
  const char* className() const override { return "CCobjectMonsterFlyZom"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  void onGoal() override;
  void deathMirror() override {}
  void knockBack(int) override {}
};
