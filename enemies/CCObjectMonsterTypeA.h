#pragma once
// A plain walker with a narrower choice of three picture sets.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterTypeA : public CCObjectMonsterNormalZom {
 public:
  const char* className() const override { return "CCObjectMonsterTypeA"; }

 protected:
  const WalkerTraits& traits() const override;
  int drawSkin() override;
  void changeWalkTime() override { jitterWalkTime(); }
};
