#pragma once
// The SWAT car: the SWAT man's straight move and bursts, but at the goal it first
// announces two SWAT men, 1 s and 3 s after arriving, and bursts from 5.15 s on.
#include "enemies/CCObjectMonsterSwat1.h"

class CCObjectMonsterSwatCar : public CCObjectMonsterSwat1 {
 public:
  static constexpr float kSummonTick = 1.0f;

  int m_nSummonTick = 0;

  void start_go_monster() override { CCObjectMonsterNormalZom::start_go_monster(); }
  void start_now_monster() override {}
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void createSwatZomTick(float) override;
  void AttSwatCarTick(float) override;
  const char* className() const override { return "CCObjectMonsterSwatCar"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  Mirror mirrorStyle() const override { return Mirror::Flip; }
  void knockBack(int gunType) override;
  float burstPause() const override { return 1.5f; }
  void postSummon(int type);
};
