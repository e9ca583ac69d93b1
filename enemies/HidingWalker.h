#pragma once
// Walker that hides once in each of two x bands on its way (escorts and thieves);
// the class decides what happens at the goal.
#include "enemies/VariantWalker.h"

class HidingWalker : public VariantWalker {
 public:
  static constexpr float kHideFade = 1.5f;
  static constexpr float kHideWait = 3.0f;
  static constexpr float kLeaveDelay = 1.0f;

  bool m_bHidden = false;
  bool m_bHideBand1 = false;  // 180 < x < 230 used
  bool m_bHideBand2 = false;  // 430 < x < 480 used

  void start_go_MonsterEndCallBack(eng::Node*) override;
  void snoop_monster() override;
  void snoop_monsterEndCallBack(eng::Node*) override { m_bHidden = false; }
  void attSoundTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick)); }
  void attTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick)); }
  // No summoned start for escorts and thieves.
  void summon_start_go_monster() override {}
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}

 protected:
  void initHider(int kind, const std::string& firstPicture, const eng::Vec2& at);
};
