#pragma once
// Swims across to x 1000 and throws lightning at the view in up to three bands;
// never strikes the barricade and leaves a second after reaching the goal.
#include "enemies/BandThrower.h"
#include "enemies/VariantWalker.h"

class CCObjectMonsterSwimDuck : public VariantWalker, public BandThrower {
 public:
  static constexpr float kLeaveDelay = 1.0f;
  static constexpr float kResumeDelay = 0.01f;

  void initWith(const eng::Vec2& at) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void att_lightning_monster() override;
  void att_monsterEndCallBack(eng::Node*) override { waitZom(kResumeDelay); }
  void summon_start_go_monster() override { showAtSummonX(); }
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  const char* className() const override { return "CCObjectMonsterSwimDuck"; }

 protected:
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;  // att holds the throw
  Mirror mirrorStyle() const override { return Mirror::None; }
  Knock knockStyle() const override { return Knock::SixOnly; }
  virtual const char* throwNotice() const { return "AttDuckNpc"; }
};
