#pragma once
// The SWAT man: one straight move to the goal over the walk time, then bursts of
// five strikes 0.15 s apart with a pause between bursts.
#include "enemies/VariantWalker.h"

class CCObjectMonsterSwat1 : public VariantWalker {
 public:
  static constexpr float kBurstGap = 0.15f;
  static constexpr int kBurstStrikes = 5;

  int m_nStrikeCount = 0;

  void initWith(const eng::Vec2& at) override;
  void setStartX(int x) override { m_nStartX = x; }
  void setSummonX(int) override {}
  void setKey(int key) override { m_nKey = key; }
  void start_go_monster() override;
  void start_now_monster() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void attSoundTick(float) override;
  void attTick(float) override;
  void waitZom(float) override {}
  void waitZomEndCallBack(eng::Node*) override {}
  void dealySpeed(float) override {}
  void summon_start_go_monster() override {}
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  const char* className() const override { return "CCObjectMonsterSwat1"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  Mirror mirrorStyle() const override { return Mirror::FlipAndShift; }
  Knock knockStyle() const override { return Knock::Short; }
  virtual float burstPause() const { return 2.0f; }
  void straightMove();
  void startBurst();  // attack once, first strike after the gap
  void postColourNotice();
};
