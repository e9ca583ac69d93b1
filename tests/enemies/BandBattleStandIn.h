#pragma once
// The battle stand-in with the band-throw handler: copies each "AttDuckNpc" and
// "AttMudNpc" record and, like the battle, accepts a throw whose band equals the
// view's phase by marking the thrower through its checked look-up.
#include <string>
#include <vector>

#include "BattleStandIn.h"
#include "enemies/BandThrower.h"

struct Throw {
  std::string name;
  DuckAttackInfo info;
  bool accepted;
};

class ThrowObserver;

class BandBattleStandIn : public BattleStandIn {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Seconds from now until the object stands at its goal x (its walk's last move
  // ended), or -1 past the limit.
  float secondsUntilAt(const CCObjectMonster* obj, float x, float limit = 40);
  float secondsUntilTrue(const std::function<bool()>& pred, float limit = 40);

  int backgroundPhase = 0;
  std::vector<Throw> throws;

 private:
  friend class ThrowObserver;
  ThrowObserver* throwObserver_ = nullptr;
};
