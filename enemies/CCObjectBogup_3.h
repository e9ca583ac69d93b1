#pragma once
// A third crate of the same build whose ending posts "BogupBullet"; the battle never
// creates it.
#include "enemies/CCObjectBogup_1.h"

class CCObjectBogup_3 : public CCObjectBogup_1 {
 public:
  const char* className() const override { return "CCObjectBogup_3"; }

 protected:
  const WalkerTraits& traits() const override;
  const char* folder() const override { return "bogup3"; }
  void postReward(int code) override;
};
