#pragma once
// Walker core of the bosses and mini-bosses: an attack cycle with class delays at
// the goal and, for the bosses, an energy bar measured against the hit points
// they start walking with.
#include "enemies/VariantWalker.h"

class BossWalker : public VariantWalker {
 public:
  void initWith(const eng::Vec2& at) override;
  void start_go_monster() override;
  void attTick(float) override;
  void summon_start_go_monster() override { showAtSummonX(); }

 protected:
  virtual const char* firstPicture() const { return look().run.frames.front().c_str(); }
  virtual bool hasBar() const { return false; }
  virtual eng::Vec2 barAt() const { return {-15, 70}; }
  virtual bool fadeBarOnDeath() const { return false; }
  virtual float miniScale() const { return 0.8f; }
  virtual float firstStrikeDelay() const { return 0.4f; }
  virtual float laterStrikeDelay() const { return 0.4f; }
  virtual void attackCycle(float strikeDelay) { strikeCycle(strikeDelay); }
  void onGoal() override { attackCycle(firstStrikeDelay()); }
  void damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
};
