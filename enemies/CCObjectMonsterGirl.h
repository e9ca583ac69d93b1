#pragma once
// A walker with one picture set, a sideways step when mirrored at death and a gentler weapon-7 throw.
#include "enemies/VariantWalker.h"

class CCObjectMonsterGirl : public VariantWalker {
 public:
  const char* className() const override { return "CCObjectMonsterGirl"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  int drawSkin() override { return 0; }
  Mirror mirrorStyle() const override { return Mirror::FlipAndShift; }
  Knock knockStyle() const override { return Knock::Short; }
};
