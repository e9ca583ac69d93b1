#pragma once
// A walker that takes off once in the 400-500 band and lands once in the 630-730
// band; while it flies the battle's hit test passes it by.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectMonsterFlyKite : public CCObjectMonsterNormalZom {
 public:
  bool m_bFlying = false;
  bool m_bTookOff = false;

  void initWith(const eng::Vec2& at) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void snoop_monster() override;
  void start_snoop_monster_MonsterEndCallBack(eng::Node*) override;
  void summon_start_go_monster() override;
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  const char* className() const override { return "CCObjectMonsterFlyKite"; }

  static const MonsterAnim& flyAnim();

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  void deathMirror() override {}
  void knockBack(int) override {}
};
