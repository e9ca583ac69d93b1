/*
 * Switches TypeB's armour steps on: setMode calls the plain walker's version directly, passing
 * over TypeB's, which clears the flag.
 */
#include "enemies/CCObjectMonsterTypeE.h"

const WalkerTraits& CCObjectMonsterTypeE::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::TypeE, .spinChance = 3, .lateSelfTimer = false};
  return t;
}

void CCObjectMonsterTypeE::setMode(int colourMode, int headMode, int hpMode, int fourth) {
  CCObjectMonsterNormalZom::setMode(colourMode, headMode, hpMode, fourth);
  m_bDarkArmour = true;
}
