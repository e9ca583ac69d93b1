/*
 * Replaces the plain walker's strikes at the goal with one timed exit: the attack picture run, a
 * drift to the right, one strike and the removal all start from onGoal. The two timers set there
 * carry the rest, so nothing returns to the walk.
 */
#include "enemies/CCobjectMonsterFlyZom.h"

#include "engine/Actions.h"

const WalkerTraits& CCobjectMonsterFlyZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::FlyZom,
                              .strikeSound = "weapon/shoot/EFF_Weapon_Att_Launcher",
                              .lateSelfTimer = false,
                              .deathPause = 0,
                              .deathFade = false,
                              .deathDropsAura = false};
  return t;
}

const MonsterLook& CCobjectMonsterFlyZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::list("zom13/run/run_zom_13_%d.png", {1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 7, 7, 8}, 1.0f / 18);
    l.att = pictures::list("zom13/att/att_zom_13_%d.png", {1, 1, 2, 3, 4, 4, 5, 6, 7, 8}, 0.08f);
    // 21 entries at 3/35 s make a death of 1.8 s.
    l.die = pictures::list("zom13/die_type1/dietype1_zom_13_%d.png",
                           {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 11, 12}, 3.0f / 35);
    l.appear = pictures::range("zom5/appear/app_zom_5_%d.png", 1, 4, 0.25f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}

// Counts as dead from here on: no more hits, skipped by the battle's scans.
void CCobjectMonsterFlyZom::onGoal() {
  m_bDead = true;
  removeFirstAura();
  // This has to precede the attack and the move, which would otherwise be stopped along with the
  // walk.
  stopBodyAndNode();
  playAttack();
  // The move takes 1.5 s and the removal comes at 1.8 s, so the node covers the full 230 before it
  // goes.
  runAction(eng::MoveBy::create(kFlyOffTime, eng::Vec2(kFlyOff, 0)));
  schedule(ENG_TIMER(CCobjectMonsterFlyZom::attSoundTick), kStrikeDelay);
  schedule(ENG_TIMER(CCobjectMonsterFlyZom::removeTick), kRemoveDelay);
}

// Only takes its own timer off, so no second strike is started from here.
void CCobjectMonsterFlyZom::attTick(float) { unschedule(ENG_TIMER(CCobjectMonsterFlyZom::attTick)); }
