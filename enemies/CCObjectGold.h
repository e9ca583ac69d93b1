/*
 * Cuts the walker base down to a thing that lies and can be collected: walking, level scaling and
 * attacks are overridden to do nothing or to stop themselves, while hits, summoning and removal
 * get their own versions.
 */
#pragma once
// A dropped gold coin or coffin: lies 10 s, and a shot that uses up its hit points
// collects it and reports the amount.
#include "enemies/CCObjectMonsterNormalZom.h"

class CCObjectGold : public CCObjectMonsterNormalZom {
 public:
  static constexpr float kLifeTime = 10.0f;

  void initWith(const eng::Vec2& at) override;
  void setGameLevel(int) override {}
  void runZomAni() override {}
  void start_go_monster() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override {}
  void MonsterDieEndCallBack(eng::Node*) override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  // Empty because damageNpc handles the whole collection itself.
  void dieSelf(int, int, int, int, int, int) override {}
  // This tick and attTick take themselves off, so a timer started by shared code fires once
  // without effect.
  void attSoundTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick)); }
  void attTick(float) override { unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick)); }
  void summon_start_go_monster() override;
  void waitZom(float) override { stopBodyAndNode(); }
  void waitZomEndCallBack(eng::Node*) override {}
  void dealySpeed(float) override;
  void setType(int amount) override;
  const char* className() const override { return "CCObjectGold"; }

  static int kindForAmount(int amount);
  static int amountForKind(int kind);
  static const char* pictureForKind(int kind);

 protected:
  const WalkerTraits& traits() const override;
  // Gives the timer method removeSelfTick the signature that a sequence call-back needs.
  void lifeEndCallBack(eng::Node*) { removeSelfTick(0); }
};
