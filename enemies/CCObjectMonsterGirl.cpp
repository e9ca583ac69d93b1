/*
 * Supplies traits and pictures, including an appearance sequence, for a walker driven by its base
 * classes.
 */
#include "enemies/CCObjectMonsterGirl.h"

const WalkerTraits& CCObjectMonsterGirl::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Girl, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterGirl::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::range("zom72/run/run_zom_7-2_%d.png", 1, 8, 1.0f / 9);
    // Seven entries at 1/7 s last one second, as do the five appearance pictures at 0.2 s.
    l.att = pictures::list("zom72/att/att_zom_7-2_%d.png", {1, 1, 2, 3, 4, 5, 6}, 1.0f / 7);
    l.die = pictures::range("zom72/die_type1/dietype1_zom_7-2_%d.png", 1, 8, 1.0f / 9);
    l.appear = pictures::range("zom72/appear/app_zom_7-2_%d.png", 1, 5, 0.2f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Female_Common";
    return l;
  }();
  return look;
}
