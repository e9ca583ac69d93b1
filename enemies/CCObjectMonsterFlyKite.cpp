/*
 * Moves the walker through three phases: walking, one flight and walking again. Walking and flight
 * each have their own step callback, and the phase changes by passing the other callback to
 * moveOn. Both callbacks advance first and test the goal before looking at bands, so arrival wins
 * in either phase. The two flags record whether the flight has been used and whether it is going
 * on.
 */
#include "enemies/CCObjectMonsterFlyKite.h"

#include "engine/Actions.h"

const WalkerTraits& CCObjectMonsterFlyKite::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::FlyKite,
                              .strikeSound = "zombie/EFF_Zom_Att_Kite",
                              .lateSelfTimer = false,
                              .deathPause = 0,
                              .deathFade = false};
  return t;
}

const MonsterLook& CCObjectMonsterFlyKite::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::list("zom11/run_type1/run1_zom_11_%d.png",
                           {1, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 10, 11, 11}, 1.0f / 18);
    l.att =
        pictures::list("zom11/att/att_zom_11_%d.png", {1, 2, 3, 3, 4, 5, 5, 6, 7, 8, 9, 10, 11}, 1.0f / 13);
    l.die = pictures::range("zom11/die_type1/die_type1_zom_11_%d.png", 1, 12, 1.0f / 13);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}

// Seventeen entries at 1/17 s make a one-second loop; public and static, so it can be used without
// an object.
const MonsterAnim& CCObjectMonsterFlyKite::flyAnim() {
  static const MonsterAnim fly =
      pictures::list("zom11/run_type2/run2_zom_11_%d.png",
                     {1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11, 11, 12}, 1.0f / 17);
  return fly;
}

void CCObjectMonsterFlyKite::initWith(const eng::Vec2& at) {
  CCObjectMonsterNormalZom::initWith(at);
  m_bFlying = false;
  m_bTookOff = false;
}

void CCObjectMonsterFlyKite::start_go_MonsterEndCallBack(eng::Node*) {
  advance();
  if (m_fPosX >= m_nEndX) {
    onGoal();
    return;
  }
  const float x = getPositionX();
  if (x > 400 && x < 500 && !m_bTookOff) {
    // Never cleared by landing, so a later step inside 400-500 cannot start a second flight.
    m_bTookOff = true;
    snoop_monster();
    return;
  }
  moveOn(ENG_CALLN(CCObjectMonsterFlyKite::start_go_MonsterEndCallBack));
}

void CCObjectMonsterFlyKite::snoop_monster() {
  m_bFlying = true;
  advance();  // a second advance in the same second: the first flight covers two steps
  if (m_fPosX >= m_nEndX) {
    // The extra advance may itself have reached the end, so the goal is tested again before any
    // flight begins.
    onGoal();
    return;
  }
  // The walking loop must end first, or it would run alongside the endless flying loop on the same
  // body.
  stopBodyAndNode();
  if (m_pBody) m_pBody->runAction(eng::RepeatForever::create(animate(flyAnim())));
  moveOn(ENG_CALLN(CCObjectMonsterFlyKite::start_snoop_monster_MonsterEndCallBack));
}

void CCObjectMonsterFlyKite::start_snoop_monster_MonsterEndCallBack(eng::Node*) {
  advance();
  if (m_fPosX >= m_nEndX) {
    onGoal();
    return;
  }
  const float x = getPositionX();
  // Exclusive bounds: a step ending at 630 flies on, one ending at 650 lands.
  if (x > 630 && x < 730 && m_bTookOff && m_bFlying) {
    m_bFlying = false;
    // Removes the endless flying loop before runZomAni starts the walking pictures.
    stopBodyAndNode();
    runZomAni();
    moveOn(ENG_CALLN(CCObjectMonsterFlyKite::start_go_MonsterEndCallBack));
    return;
  }
  // Naming the flight callback again keeps the kite airborne for another step.
  moveOn(ENG_CALLN(CCObjectMonsterFlyKite::start_snoop_monster_MonsterEndCallBack));
}

// Only shows the object and places it at the summon x and start y; no step is started here.
void CCObjectMonsterFlyKite::summon_start_go_monster() {
  stopBodyAndNode();
  setVisible(true);
  if (m_pBody) m_pBody->setVisible(true);
  setPosition(static_cast<float>(m_nSummonX), static_cast<float>(m_nStartY));
}
