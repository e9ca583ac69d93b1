#pragma once
// The plain walker and the walker core every walking class builds on: 1 s moves
// along the lane, strikes at the goal, the hit rule and the death sequence.
#include <string>
#include <vector>

#include "enemies/CCObjectMonster.h"
#include "enemies/MonsterPictures.h"

namespace eng {
class Animate;
class ParticleEmitter;
}  // namespace eng

// Fixed per-class values of the walker core.
struct WalkerTraits {
  int kind = 0;
  const char* strikeSound = "zombie/EFF_Zom_Att_Common";
  int spinChance = 5;          // weapon-7 spin jump one time in this many
  bool lateSelfTimer = true;   // the plain walker re-arms removeSelfTick after its removal post;
                               // everyone else posts the removal from removeSelfTick instead
  float deathPause = 1.0f;     // wait after the die animation
  bool deathFade = true;       // 7 s fade of the body beside the die animation
  bool deathDropsAura = true;  // the killing hit removes an aura
};

class CCObjectMonsterNormalZom : public CCObjectMonster {
 public:
  static constexpr float kMinWalkTime = 1.0f;  // one move: a shorter walk overshoots the goal
  static constexpr float kStrikeDelay = 0.6f;
  static constexpr float kStartDelay = 0.1f;
  static constexpr float kLateSelfTimer = 5.0f;

  CCObjectMonsterNormalZom() = default;
  void initWith(const eng::Vec2& at) override;

  void setGameLevel(int level) override;
  void runZomAni() override;
  void setZombie(int damage, int attackInterval, int hp, int defence, float walkTime, int reward,
                 int extra) override;
  void setMode(int colourMode, int headMode, int hpMode, int fourth) override;
  void setStartX(int x) override;
  void setSummonX(int x) override { m_nSummonX = x; }
  void setStartY(int y) override { m_nStartY = y; }
  void setEndX(int x) override { m_nEndX = x; }
  void setEndY(int y) override { m_nEndY = y; }
  void setKey(int key) override;
  void start_go_monster() override;
  void DelayTimeEndCallBack(eng::Node*) override;
  void start_go_MonsterEndCallBack(eng::Node*) override;
  void MonsterDieEndCallBack(eng::Node*) override;
  void damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) override;
  void dieSelf(int bonus, int headshot, int dx, int dy, int snooperCount, int gunType) override;
  void attSoundTick(float) override;
  void attTick(float) override;
  void removeSelfTick(float) override;
  void pauseZombie() override;
  void resumeZombie() override;
  void summon_start_go_monsterEndCallBack(eng::Node*) override;
  void summon_start_go_monster() override;
  void removeTick(float) override;
  void waitZomEndCallBack(eng::Node*) override;
  void waitZom(float seconds) override;
  void dealySpeed(float factor) override;

  const char* className() const override { return "CCObjectMonsterNormalZom"; }

  // The twelve picture sets of the plain walker (skin 0 to 11).
  static const MonsterLook& skinLook(int skin);
  // The level's hit-point factor applied to hp.
  static int hpForLevel(int hp, int level);

 protected:
  virtual const WalkerTraits& traits() const;
  virtual int drawSkin();
  virtual const MonsterLook& look() const;
  virtual void changeWalkTime() {}
  // Reached the goal: the class's goal behaviour.
  virtual void onGoal();
  // Hits that are not ignored.
  virtual void damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount);
  virtual void deathMirror();
  virtual void knockBack(int gunType);

  // Shared pieces of the core.
  void advance() { m_fPosX = m_nStartX + m_fPosX + m_fStep; }
  void moveOn(eng::CallNodeSel then);  // 1 s move to (min(goal, progress + step), goal y)
  void startStrikes();                 // attack once, strike at 0.6 s, next attack after the interval
  void playAttack();
  void jitterWalkTime();                       // +0, +1, +2, -2 or -4 s
  static int pickSkin(const int (&skins)[3]);  // one of three by lrand48() % 3
  void guardWalkTime(const char* where);
  void recomputeStep();
  // The hit-point, head and colour modes; no colour notification.
  void applyModes(bool fireAura);
  void addFireAura();
  eng::ParticleEmitter* makeDarkAura(bool standing);
  bool removeFirstAura();
  void deathSequence(int bonus, int headshot, int gunType, int snooperCount);
  void endDeath();  // dead, removeSelfTick stopped, "removeCCNpc"
  static eng::Animate* animate(const MonsterAnim& anim);
  static void playSound(const char* name);
};
