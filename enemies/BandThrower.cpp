/*
 * Hands out each x band once per thrower, and lets the battle look a thrower up by its key.
 */
#include "enemies/BandThrower.h"

#include "enemies/CCObjectMonster.h"

int BandThrower::takeBand(float x) {
  if (m_bAttacked) return -1;
  if (x > 250 && x < 350 && !m_bThrowBand1) {
    m_bThrowBand1 = true;
    return 0;
  }
  if (x > 450 && x < 550 && !m_bThrowBand2) {
    m_bThrowBand2 = true;
    return 1;
  }
  if (x > 700 && x < 800 && !m_bThrowBand3) {
    m_bThrowBand3 = true;
    return 2;
  }
  return -1;
}

BandThrower* BandThrower::findLive(const eng::Node* field, int key) {
  auto* obj =
      field ? dynamic_cast<CCObjectMonster*>(field->getChildByTag(CCObjectMonster::tagForKey(key))) : nullptr;
  if (!obj || obj->m_bDead) return nullptr;
  // A cross-cast between unrelated bases: it needs the complete object, and gives null for
  // monsters without bands.
  return dynamic_cast<BandThrower*>(obj);
}
