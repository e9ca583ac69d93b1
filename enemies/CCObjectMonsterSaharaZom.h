#pragma once
// A walker with one picture set and its own strike sound.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterSaharaZom : public CCObjectMonsterNormalZom {
 public:
  void summon_start_go_monster() override {}
  const char* className() const override { return "CCObjectMonsterSaharaZom"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  int drawSkin() override { return 0; }
};
