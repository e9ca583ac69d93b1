#include "enemies/CCObjectMonsterMiniBoss2.h"

const WalkerTraits& CCObjectMonsterMiniBoss2::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::MiniBoss2, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterMiniBoss2::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom27/run/run_zom_27_%d.png", 1, 8, 0.125f);
    m.att = pictures::range("zom27/att/att_zom_27_%d.png", 1, 8, 0.125f);
    m.die = pictures::range("zom27/die_type1/dietype1_zom_27_%d.png", 1, 8, 0.125f);
    m.deathSound = "zombie/die/EFF_Zom_Death_Boss";
    return m;
  }();
  return l;
}

void CCObjectMonsterMiniBoss2::attSoundTick(float dt) {
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick));
  playSound("weapon/shoot/EFF_Weapon_Att_Launcher");
  CCObjectMonsterMiniBoss1::attSoundTick(dt);
}
