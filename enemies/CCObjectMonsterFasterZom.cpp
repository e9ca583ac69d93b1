/*
 * Supplies traits and pictures for a walker whose behaviour comes from its base class. Tables are
 * built once and shared by all instances.
 */
#include "enemies/CCObjectMonsterFasterZom.h"

const WalkerTraits& CCObjectMonsterFasterZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::FasterZom, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterFasterZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    // Three holds each of pictures 1 and 2 and two each of 3 to 11 give 24 frames, one second per
    // stride loop.
    l.run = pictures::list("zom29/run/run_zom_29_%d.png",
                           {1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11},
                           1.0f / 24);
    l.att = pictures::range("zom29/att/att_zom_29_%d.png", 1, 10, 0.1f);
    l.die = pictures::list("zom29/die_type1/dietype1_zom_29_%d.png",
                           {1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}, 1.0f / 16);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}
