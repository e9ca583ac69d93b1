#pragma once
// Mini-boss: walks like the plain walker and strikes 0.4 s into every attack cycle;
// no energy bar.
#include "enemies/BossWalker.h"

class CCObjectMonsterMiniBoss1 : public BossWalker {
 public:
  const char* className() const override { return "CCObjectMonsterMiniBoss1"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  // Both mini-bosses: eight-picture run, attack and death of zom<number>.
  static MonsterLook lookOf(const std::string& number);
};
