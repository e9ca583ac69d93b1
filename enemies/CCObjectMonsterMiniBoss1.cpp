/*
 * Builds the pictures shared by both mini-bosses from a picture number, and supplies this one's
 * traits.
 */
#include "enemies/CCObjectMonsterMiniBoss1.h"

const WalkerTraits& CCObjectMonsterMiniBoss1::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::MiniBoss1, .lateSelfTimer = false};
  return t;
}

MonsterLook CCObjectMonsterMiniBoss1::lookOf(const std::string& number) {
  const std::string base = "zom" + number;
  MonsterLook m;
  // "26" gives "zom26/run/run_zom_26_%d.png"; the %d stays for the picture index. Eight pictures
  // at 0.125 s last one second.
  m.run = pictures::range(base + "/run/run_zom_" + number + "_%d.png", 1, 8, 0.125f);
  m.att = pictures::range(base + "/att/att_zom_" + number + "_%d.png", 1, 8, 0.125f);
  m.die = pictures::range(base + "/die_type1/dietype1_zom_" + number + "_%d.png", 1, 8, 0.125f);
  m.deathSound = "zombie/die/EFF_Zom_Death_Boss";
  return m;
}

const MonsterLook& CCObjectMonsterMiniBoss1::look() const {
  static const MonsterLook l = lookOf("26");
  return l;
}
