/*
 * Gives a plain walker its own kind and limits its skin to 0, 2 or 3.
 */
#include "enemies/CCObjectMonsterTypeA.h"

const WalkerTraits& CCObjectMonsterTypeA::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::TypeA, .spinChance = 3, .lateSelfTimer = false};
  return t;
}

int CCObjectMonsterTypeA::drawSkin() {
  static const int skins[3] = {0, 2, 3};
  return pickSkin(skins);
}
