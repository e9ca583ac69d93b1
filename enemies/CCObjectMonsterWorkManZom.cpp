/*
 * Supplies the kind and the single picture set of a walker that otherwise behaves as its base
 * does.
 */
#include "enemies/CCObjectMonsterWorkManZom.h"

const WalkerTraits& CCObjectMonsterWorkManZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::WorkManZom, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterWorkManZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::range("zom30/run/run_zom_30_%d.png", 1, 8, 1.0f / 8);
    l.att = pictures::range("zom30/att/att_zom_30_%d.png", 1, 10, 0.1f);
    // Pictures 5 to 12 are listed twice and so stay 0.1 s instead of 0.05 s; the 20 entries last 1
    // s.
    l.die = pictures::list("zom30/die_type1/dietype1_zom_30_%d.png",
                           {1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12}, 0.05f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}
