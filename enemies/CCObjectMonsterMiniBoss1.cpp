#include "enemies/CCObjectMonsterMiniBoss1.h"

const WalkerTraits& CCObjectMonsterMiniBoss1::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::MiniBoss1, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterMiniBoss1::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom26/run/run_zom_26_%d.png", 1, 8, 0.125f);
    m.att = pictures::range("zom26/att/att_zom_26_%d.png", 1, 8, 0.125f);
    m.die = pictures::range("zom26/die_type1/dietype1_zom_26_%d.png", 1, 8, 0.125f);
    m.deathSound = "zombie/die/EFF_Zom_Death_Boss";
    return m;
  }();
  return l;
}
