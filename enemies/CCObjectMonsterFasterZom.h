/*
 * Declares a walker that replaces the base's traits and pictures and does nothing on
 * summon_start_go_monster.
 */
#pragma once
// A walker with one picture set.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterFasterZom : public CCObjectMonsterNormalZom {
 public:
  void summon_start_go_monster() override {}
  const char* className() const override { return "CCObjectMonsterFasterZom"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  // Fixed at 0 because look() returns the same set whatever the skin.
  int drawSkin() override { return 0; }
};
