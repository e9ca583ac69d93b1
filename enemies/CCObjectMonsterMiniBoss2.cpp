/*
 * Reuses the first mini-boss with another picture set and adds a launcher sound to its strike.
 */
#include "enemies/CCObjectMonsterMiniBoss2.h"

const WalkerTraits& CCObjectMonsterMiniBoss2::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::MiniBoss2, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterMiniBoss2::look() const {
  static const MonsterLook l = lookOf("27");
  return l;
}

void CCObjectMonsterMiniBoss2::attSoundTick(float dt) {
  // Removed first so the repeating timer gives one sound and one strike per scheduling.
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick));
  playSound("weapon/shoot/EFF_Weapon_Att_Launcher");
  CCObjectMonsterMiniBoss1::attSoundTick(dt);
}
