#pragma once
// The water-skier: the duck's course and throws, posting mud instead of lightning,
// with its own pictures and no knock-back.
#include "enemies/CCObjectMonsterSwimDuck.h"

class CCObjectMonsterWaterSki : public CCObjectMonsterSwimDuck {
 public:
  const char* className() const override { return "CCObjectMonsterWaterSki"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  Knock knockStyle() const override { return Knock::None; }
  const char* throwNotice() const override { return "AttMudNpc"; }
};
