/*
 * Supplies a walker's traits and pictures and announces a burst where it died. The announcement
 * hooks into the end of the death sequence, ahead of the usual finish.
 */
#include "enemies/CCObjectMonsterGassZom.h"

const WalkerTraits& CCObjectMonsterGassZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::GassZom, .lateSelfTimer = false, .deathPause = 0};
  return t;
}

const MonsterLook& CCObjectMonsterGassZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::range("zom9/run/run_zom_9_%d.png", 1, 12, 1.0f / 12);
    l.att = pictures::range("zom9/att/att_zom_9_%d.png", 1, 12, 1.0f / 12);
    l.die = pictures::range("zom9/die_type1/dietype1_zom_9_%d.png", 1, 10, 0.1f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Female_Common";
    return l;
  }();
  return look;
}

void CCObjectMonsterGassZom::MonsterDieEndCallBack(eng::Node*) {
  // Zeroed because only x and y are filled; the other fields go out as 0.
  DieMonsterInfo burst{};
  burst.x = static_cast<int32_t>(getPositionX());
  burst.y = static_cast<int32_t>(getPositionY());
  postRecord("DieGassMonsterCCNpc", &burst, sizeof burst);
  // Comes last, so the position is read and posted before the death is finished off.
  endDeath();
}
