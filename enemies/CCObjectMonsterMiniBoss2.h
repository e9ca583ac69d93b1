#pragma once
// The second mini-boss: the first one's cycle with a launcher shot before each strike.
#include "enemies/CCObjectMonsterMiniBoss1.h"

class CCObjectMonsterMiniBoss2 : public CCObjectMonsterMiniBoss1 {
 public:
  void attSoundTick(float dt) override;
  const char* className() const override { return "CCObjectMonsterMiniBoss2"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
};
