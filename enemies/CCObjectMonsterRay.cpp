/*
 * Supplies the traits, pictures and bar layout that the inherited escort behaviour reads through
 * virtual calls.
 */
#include "enemies/CCObjectMonsterRay.h"

const WalkerTraits& CCObjectMonsterRay::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Ray, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterRay::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::repeated("ray/crawl/walk_00%d.png", 1, 7, 3, 1.0f / 24);
    // Three extra copies of the first picture bring the 21 run pictures to 24, so the loop lasts
    // one second at 1/24 s each.
    for (int i = 0; i < 3; ++i) m.run.frames.push_back("ray/crawl/walk_001.png");
    m.die = pictures::repeated("ray/crawl_die_type1/die_00%d.png", 1, 6, 2, 1.0f / 12);
    m.deathSound = "zombie/die/EFF_Npc_Death_Female_Common";
    return m;
  }();
  return l;
}

const CCObjectMonsterDona::EscortLook& CCObjectMonsterRay::escortLook() const {
  static const EscortLook l{"ray/ray_energy_bg.png", "ray/ray_energy.png", {14, 11.5f}};
  return l;
}
