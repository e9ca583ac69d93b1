#pragma once
// Runs to the goal, hides twice on the way and escapes at the goal without
// striking.
#include "enemies/HidingWalker.h"

class CCObjectMonsterThief : public HidingWalker {
 public:
  void initWith(const eng::Vec2& at) override;
  const char* className() const override { return "CCObjectMonsterThief"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;  // att holds the escape
  Mirror mirrorStyle() const override { return Mirror::FlipAndShift; }
  Knock knockStyle() const override { return Knock::Short; }
  void onGoal() override;
};
