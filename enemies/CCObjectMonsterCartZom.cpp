/*
 * Supplies the traits and pictures of a walker that otherwise keeps its base class's behaviour.
 */
#include "enemies/CCObjectMonsterCartZom.h"

const WalkerTraits& CCObjectMonsterCartZom::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::CartZom, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterCartZom::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::range("zom31/run/run_zom_31_%d.png", 1, 12, 1.0f / 12);
    l.att = pictures::repeated("zom31/att/att_zom_31_%d.png", 1, 8, 2, 0.05f);
    // Holds the last picture: 16 frames from the doubled pictures plus these 4 make 20, one second
    // at 0.05 s each.
    for (int i = 0; i < 4; ++i) l.att.frames.push_back("zom31/att/att_zom_31_9.png");
    l.die = pictures::range("zom31/die_type1/dietype1_zom_31_%d.png", 1, 11, 1.0f / 11);
    l.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return l;
  }();
  return look;
}
