/*
 * Gives a plain walker its own kind and limits its skin to 4, 5 or 7.
 */
#include "enemies/CCObjectMonsterTypeC.h"

const WalkerTraits& CCObjectMonsterTypeC::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::TypeC, .spinChance = 3, .lateSelfTimer = false};
  return t;
}

int CCObjectMonsterTypeC::drawSkin() {
  static const int skins[3] = {4, 5, 7};
  return pickSkin(skins);
}
