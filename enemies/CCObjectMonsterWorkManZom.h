/*
 * Declares a plain walker whose skin is fixed at 0, without a random draw, and whose summoned
 * start does nothing.
 */
#pragma once
// A walker with one picture set.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterWorkManZom : public CCObjectMonsterNormalZom {
 public:
  void summon_start_go_monster() override {}
  const char* className() const override { return "CCObjectMonsterWorkManZom"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  int drawSkin() override { return 0; }
};
