#pragma once
// A walker that bursts into gas when its death sequence ends.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterGassZom : public CCObjectMonsterNormalZom {
 public:
  void summon_start_go_monster() override {}
  void MonsterDieEndCallBack(eng::Node*) override;
  const char* className() const override { return "CCObjectMonsterGassZom"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  int drawSkin() override { return 0; }
  void deathMirror() override {}
};
