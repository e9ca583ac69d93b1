#pragma once
// The dark-armoured walker: only some weapons hurt it.
#include "enemies/CCObjectMonsterTypeB.h"

class CCObjectMonsterTypeE : public CCObjectMonsterTypeB {
 public:
  void setMode(int colourMode, int headMode, int hpMode, int fourth) override;
  const char* className() const override { return "CCObjectMonsterTypeE"; }

 protected:
  const WalkerTraits& traits() const override;
};
