#pragma once
// A walker with one picture set, a sideways step when mirrored at death and a gentler weapon-7 throw.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterGirl : public CCObjectMonsterNormalZom {
 public:
  const char* className() const override { return "CCObjectMonsterGirl"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  int drawSkin() override { return 0; }
  void deathMirror() override;
  void knockBack(int gunType) override;
};
