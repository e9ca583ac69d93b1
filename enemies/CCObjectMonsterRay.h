#pragma once
// The second escort: Dona's behaviour with its own pictures and bar position.
#include "enemies/CCObjectMonsterDona.h"

class CCObjectMonsterRay : public CCObjectMonsterDona {
 public:
  const char* className() const override { return "CCObjectMonsterRay"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  const EscortLook& escortLook() const override;
};
