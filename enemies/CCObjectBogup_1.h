#pragma once
// Supply crate on a parachute: falls for 5 s, lies 5 s, and when shot breaks open,
// shows its reward and posts the reward code as "Bogup1".
#include "enemies/PickupWalker.h"

class CCObjectBogup_1 : public PickupWalker {
 public:
  static constexpr float kDropY = 320;
  static constexpr float kLandY = 180;
  static constexpr float kFallTime = 5.0f;
  static constexpr float kLieTime = 5.0f;
  static constexpr float kRewardRise = 20;

  void initWith(const eng::Vec2& at) override;
  void runZomAni() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  void MonsterRealDieEndCallBack(eng::Node*) override;
  const char* className() const override { return "CCObjectBogup_1"; }

  static const char* iconFor(int code);

 protected:
  const WalkerTraits& traits() const override;
  virtual const char* folder() const { return "bogup1"; }
  virtual int drawCode();
  virtual void postReward(int code);
  Knock knockStyle() const override { return Knock::Short; }
  std::string picture(const char* rest) const { return std::string(folder()) + rest; }
};
