/*
 * Sets up a runner that leaves at the goal instead of striking; the walk and the hides come from
 * HidingWalker, which calls onGoal once the goal is reached.
 */
#include "enemies/CCObjectMonsterThief.h"

#include "engine/Actions.h"

const WalkerTraits& CCObjectMonsterThief::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Thief, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterThief::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::list("zom8/run/run_zom_8_%d.png",
                           {1, 1, 1, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 9, 10, 10, 11, 11, 12, 12}, 0.05f);
    m.att = pictures::range("zom8/att/att_zom_8_%d.png", 1, 12, 1.0f / 12);
    m.die = pictures::list("zom8/die_type1/dietype1_zom_8_%d.png", {1, 2, 3, 4, 5, 6, 6, 7, 7}, 1.0f / 15);
    m.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return m;
  }();
  return l;
}

void CCObjectMonsterThief::initWith(const eng::Vec2& at) {
  initHider(traits().kind, look().run.frames.front(), at);
}

// A hide still running is stopped with the rest, so m_bHidden stays set.
void CCObjectMonsterThief::onGoal() {
  // Stopping comes first, or it would cut off the attack animation started next.
  stopBodyAndNode();
  playAttack();
  // The escape has 12 pictures at 1/12 s, so it lasts the same 1 s as kLeaveDelay and plays
  // through once before the removal.
  leaveAfter(kLeaveDelay);
}
