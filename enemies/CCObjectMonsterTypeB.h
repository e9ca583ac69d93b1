#pragma once
// A walker that carries the dark-armour steps (aura on the walk, armour rule, aura
// swap at the goal); its own setMode keeps the flag clear, the dark variant sets it.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterTypeB : public CCObjectMonsterNormalZom {
 public:
  void setMode(int colourMode, int headMode, int hpMode, int fourth) override;
  void start_go_monster() override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  const char* className() const override { return "CCObjectMonsterTypeB"; }

  // Weapons that get through a dark armour.
  static bool piercesArmour(int gunType);

 protected:
  const WalkerTraits& traits() const override;
  int drawSkin() override;
  void changeWalkTime() override { jitterWalkTime(); }
  void onGoal() override;
};
