/*
 * Gives a plain walker its own kind and limits its skin to 10, 8 or 11.
 */
#include "enemies/CCObjectMonsterTypeD.h"

const WalkerTraits& CCObjectMonsterTypeD::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::TypeD, .spinChance = 3, .lateSelfTimer = false};
  return t;
}

int CCObjectMonsterTypeD::drawSkin() {
  static const int skins[3] = {10, 8, 11};
  return pickSkin(skins);
}
