/*
 * Supplies the kind that the inherited initWith stores in m_nKind.
 */
#include "enemies/CCObjectBogup_2.h"

const WalkerTraits& CCObjectBogup_2::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Bogup2, .lateSelfTimer = false};
  return t;
}
