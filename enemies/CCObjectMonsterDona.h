#pragma once
// Escort the player protects: crawls to x 950 with an energy bar, hides twice on
// the way, announces its arrival and leaves a second later; never strikes.
#include "enemies/HidingWalker.h"

class CCObjectMonsterDona : public HidingWalker {
 public:
  void initWith(const eng::Vec2& at) override;
  void start_go_monster() override;
  const char* className() const override { return "CCObjectMonsterDona"; }

 protected:
  struct EscortLook {
    const char* barBackground;
    const char* bar;
    eng::Vec2 barAt;
  };
  const WalkerTraits& traits() const override;
  const MonsterLook& look() const override;
  virtual const EscortLook& escortLook() const;
  Mirror mirrorStyle() const override { return Mirror::None; }
  Knock knockStyle() const override { return Knock::Short; }
  void onGoal() override;
  void damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
};
