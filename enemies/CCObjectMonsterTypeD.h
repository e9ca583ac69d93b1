#pragma once
// A plain walker with a narrower choice of three picture sets.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterTypeD : public CCObjectMonsterNormalZom {
 public:
  const char* className() const override { return "CCObjectMonsterTypeD"; }

 protected:
  const WalkerTraits& traits() const override;
  int drawSkin() override;
};
