/*
 * Makes the car stop at the goal, announce two summons and only then begin its bursts. A tick
 * counter paces the summons, and a one-shot timer hands over to startBurst. Both timer callbacks
 * check for death first, so a destroyed car neither summons nor attacks.
 */
#include "enemies/CCObjectMonsterSwatCar.h"

#include <cstdio>

#include "engine/Actions.h"
#include "engine/Notification.h"
#include "engine/Random.h"

const WalkerTraits& CCObjectMonsterSwatCar::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::SwatCar,
                              .strikeSound = "zombie/EFF_Zom_Att_SWATCar",
                              .lateSelfTimer = false,
                              .deathPause = 0,
                              .deathFade = false};
  return t;
}

const MonsterLook& CCObjectMonsterSwatCar::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom6/run/run_zom_6-1_%d.png", 1, 10, 1.0f / 11);
    m.att = pictures::range("zom6/att/att_zom_6-1_%d.png", 1, 6, 1.0f / 7);
    m.att.frames.push_back("zom6/run/run_zom_6-1_1.png");
    m.die = pictures::range("zom6/die_type1/die_type1_zom_6-1_%d.png", 1, 7, 7.0f / 60);
    // Pictures 6 and 7 alternate to prolong the wreck: 7 + 12 + 3 entries at 7/60 s last about 2.6
    // s, with no further pause before removal.
    for (int i = 0; i < 6; ++i) {
      m.die.frames.push_back(pictures::name("zom6/die_type1/die_type1_zom_6-1_%d.png", 6));
      m.die.frames.push_back(pictures::name("zom6/die_type1/die_type1_zom_6-1_%d.png", 7));
    }
    for (int n : {7, 6, 7})
      m.die.frames.push_back(pictures::name("zom6/die_type1/die_type1_zom_6-1_%d.png", n));
    m.deathSound = "zombie/die/EFF_Zom_Death_SWATCar";
    return m;
  }();
  return l;
}

void CCObjectMonsterSwatCar::start_go_MonsterEndCallBack(eng::Node*) {
  m_nSummonTick = 0;
  stopBodyAndNode();
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::createSwatZomTick), kSummonTick);
}

void CCObjectMonsterSwatCar::createSwatZomTick(float) {
  if (m_bDead) {
    unschedule(ENG_TIMER(CCObjectMonsterNormalZom::createSwatZomTick));
    return;
  }
  // Ticks 0 and 2 summon types 0 and 1, ticks 1 and 3 only pass time, and tick 4 ends this timer
  // and arms the attack.
  if (m_nSummonTick == 0 || m_nSummonTick == 2) {
    postSummon(m_nSummonTick / 2);
  } else if (m_nSummonTick == 4) {
    unschedule(ENG_TIMER(CCObjectMonsterNormalZom::createSwatZomTick));
    schedule(ENG_TIMER(CCObjectMonsterNormalZom::AttSwatCarTick), kBurstGap);
  }
  ++m_nSummonTick;
}

void CCObjectMonsterSwatCar::postSummon(int type) {
  playSound("zombie/EFF_Zom_Make_SWAT");
  // The position is cut to whole numbers and sent as quoted text; snprintf cuts off anything
  // beyond the buffer.
  char text[kTextSize] = {};
  std::snprintf(text, sizeof text, "[{ \"x\" : \"%d\"  ,  \"y\" : \"%d\" ,  \"type\" : \"%d\" }] ",
                static_cast<int>(getPositionX()), static_cast<int>(getPositionY()), type);
  eng::NotificationCenter::shared().post("summonSwatCCNpc", eng::Payload::ofText(text));
}

void CCObjectMonsterSwatCar::AttSwatCarTick(float) {
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::AttSwatCarTick));
  if (m_bDead) return;
  stopBodyAndNode();
  startBurst();
}

// Only weapons 5 and 6 push the car, and always back to the left.
void CCObjectMonsterSwatCar::knockBack(int gunType) {
  if (gunType != 5 && gunType != 6) return;
  const long r = eng::random::lrand48() % 20;
  // Moves 0 to 38 to the left in even steps: a draw of 10 gives 20.
  runAction(eng::JumpTo::create(0.3f, eng::Vec2(getPositionX() - 2 * r, getPositionY()), 20, 1));
}
