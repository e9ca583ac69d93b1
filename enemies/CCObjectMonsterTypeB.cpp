/*
 * Runs a walker whose m_bDarkArmour flag switches the aura on the way, the damage filter and the
 * aura at the goal. The flag is read when the walk starts, so setMode has to come before
 * start_go_monster.
 */
#include "enemies/CCObjectMonsterTypeB.h"

#include "engine/ParticleEmitter.h"

const WalkerTraits& CCObjectMonsterTypeB::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::TypeB, .spinChance = 3, .lateSelfTimer = false};
  return t;
}

int CCObjectMonsterTypeB::drawSkin() {
  static const int skins[3] = {9, 6, 1};
  return pickSkin(skins);
}

void CCObjectMonsterTypeB::setMode(int colourMode, int headMode, int hpMode, int fourth) {
  CCObjectMonsterNormalZom::setMode(colourMode, headMode, hpMode, fourth);
  m_bDarkArmour = false;
}

void CCObjectMonsterTypeB::start_go_monster() {
  if (m_bDarkArmour && m_pBody) m_pBody->addChild(makeDarkAura(false), -1, kAuraTag);
  CCObjectMonsterNormalZom::start_go_monster();
}

bool CCObjectMonsterTypeB::piercesArmour(int gunType) {
  switch (gunType) {
    case 3:
    case 4:
    case 5:
    case 7:
    case 11:
    case 12:
    case 999:
    case 99999:
      return true;
    default:
      return false;
  }
}

void CCObjectMonsterTypeB::damageNpc(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  // With the armour on, a gun type outside the list ends here without any damage: type 7 goes on
  // to the base, type 6 does not.
  if (m_bDarkArmour && !piercesArmour(gunType)) return;
  CCObjectMonsterNormalZom::damageNpc(damage, bonus, headshot, gunType, snooperCount);
}

void CCObjectMonsterTypeB::onGoal() {
  stopBodyAndNode();
  // The walking aura goes before the new one is added, since both use kAuraTag.
  removeFirstAura();
  if (m_bDarkArmour && m_pBody) m_pBody->addChild(makeDarkAura(true), -1, kAuraTag);
  startStrikes();
}
