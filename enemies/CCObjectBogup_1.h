#pragma once
// Supply crate on a parachute: falls for 5 s, lies 5 s, and when shot breaks open,
// shows its reward and posts the reward code as "Bogup1".
#include "enemies/VariantWalker.h"

class CCObjectBogup_1 : public VariantWalker {
 public:
  static constexpr float kDropY = 320;
  static constexpr float kLandY = 180;
  static constexpr float kFallTime = 5.0f;
  static constexpr float kLieTime = 5.0f;

  void initWith(const eng::Vec2& at) override;
  void setGameLevel(int) override {}
  void runZomAni() override;
  void setZombie(int damage, int attackInterval, int hp, int defence, float walkTime, int reward,
                 int extra) override;
  void start_go_monster() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  void dieSelf(int, int, int, int, int, int) override {}
  void attSoundTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick)); }
  void attTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick)); }
  void summon_start_go_monster() override { showAtSummonX(); }
  void summon_start_go_monsterEndCallBack(eng::Node*) override {}
  void waitZom(float) override {}
  void waitZomEndCallBack(eng::Node*) override {}
  void dealySpeed(float) override {}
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
