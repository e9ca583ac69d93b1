/*
 * Supplies fixed traits and one picture set to the inherited walker; no appear pictures are set,
 * as the summoned entrance is overridden to do nothing.
 */
#include "enemies/CCObjectMonsterSaharaZom.h"

const WalkerTraits& CCObjectMonsterSaharaZom::traits() const {
  static const WalkerTraits t{
      .kind = MonsterKind::SaharaZom, .strikeSound = "zombie/EFF_Zom_Att_SWAT", .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterSaharaZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::repeated("zom63/run/run_zom_6-3_%d.png", 1, 7, 2, 1.0f / 14);
    l.att = pictures::repeated("zom63/att/att_zom_6-3_%d.png", 1, 4, 2, 1.0f / 8);
    // Pictures 5, 6 and 7 are held twice, making ten entries and one second.
    l.die = pictures::list("zom63/die_type1/dietype1_zom_6-3_%d.png", {1, 2, 3, 4, 5, 5, 6, 6, 7, 7}, 0.1f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}
