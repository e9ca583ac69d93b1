/*
 * Holds just the traits and pictures that set this enemy apart from the duck, whose movement and
 * throwing code it inherits and which reads them through traits() and look().
 */
#include "enemies/CCObjectMonsterWaterSki.h"

const WalkerTraits& CCObjectMonsterWaterSki::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::WaterSki,
                              .strikeSound = "zombie/EFF_Zom_Att_WaterSking",
                              .lateSelfTimer = false,
                              .deathPause = 0,
                              .deathFade = false};
  return t;
}

const MonsterLook& CCObjectMonsterWaterSki::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom12/run/run_zom_12_%d.png", 1, 7, 1.0f / 7);
    // Repeated numbers hold a picture longer: 13 entries at 1/13 s make a throw of 1 s, with
    // picture 4 shown for one entry and picture 5 for two.
    m.att = pictures::list("zom12/att/att_zom_12_%d.png", {1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7}, 1.0f / 13);
    m.die = pictures::range("zom12/die_type1/dietype1_zom_12_%d.png", 1, 7, 1.0f / 8);
    m.deathSound = "zombie/die/EFF_Zom_Death_Water";
    return m;
  }();
  return l;
}
