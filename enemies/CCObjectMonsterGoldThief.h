#pragma once
// The thief that carries gold: 10 hit points off per hit whatever the weapon, and
// neither the game level nor the modes change its hit points.
#include "enemies/CCObjectMonsterThief.h"

class CCObjectMonsterGoldThief : public CCObjectMonsterThief {
 public:
  static constexpr int kLossPerHit = 10;
  static constexpr int kBlastLoss = 999999;

  void setGameLevel(int) override {}
  void start_go_monster() override;
  const char* className() const override { return "CCObjectMonsterGoldThief"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  void damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
};
