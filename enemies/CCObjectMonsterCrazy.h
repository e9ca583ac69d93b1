#pragma once
// The summoner: stops once in each of three x bands for a summoning pose, strikes
// the barricade once at the goal and leaves.
#include "enemies/VariantWalker.h"

class CCObjectMonsterCrazy : public VariantWalker {
 public:
  static constexpr float kStrikeAt = 1.0f;
  static constexpr float kLeaveAt = 1.2f;

  bool m_bSummonBand1 = false;  // 200 < x < 300 used
  bool m_bSummonBand2 = false;  // 400 < x < 500 used
  bool m_bSummonBand3 = false;  // 650 < x < 750 used

  void initWith(const eng::Vec2& at) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void summon_monster() override;
  void summon_monsterEndCallBack(eng::Node*) override;
  void attTick(float) override;
  void summon_start_go_monster() override {}
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  const char* className() const override { return "CCObjectMonsterCrazy"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  Mirror mirrorStyle() const override { return Mirror::FlipAndShift; }
  Knock knockStyle() const override { return Knock::Short; }
  void onGoal() override;
};
