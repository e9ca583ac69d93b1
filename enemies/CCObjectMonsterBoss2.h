#pragma once
// The second boss: Boss1's bar and cycle with a later second strike, and the
// swimming duck's band throws on the way.
#include "enemies/CCObjectMonsterBoss1.h"

class CCObjectMonsterBoss2 : public CCObjectMonsterBoss1, public BandThrower {
 public:
  static constexpr float kResumeDelay = 0.01f;

  void initWith(const eng::Vec2& at) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void att_lightning_monster() override;
  void att_monsterEndCallBack(eng::Node*) override { waitZom(kResumeDelay); }
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  const char* className() const override { return "CCObjectMonsterBoss2"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  const char* firstPicture() const override { return "zom5/type_0/run/run_zom_5_1.png"; }
  float miniScale() const override { return 0.8f; }
  float laterStrikeDelay() const override { return 0.6f; }
  Mirror mirrorStyle() const override { return Mirror::None; }
  Knock knockStyle() const override { return Knock::SixOnly; }
};
