/*
 * Provides the delayed appearance and the hit test of objects that are shot for a reward;
 * subclasses call breaksOn and act when it returns true.
 */
#include "enemies/PickupWalker.h"

#include "engine/Actions.h"

void PickupWalker::setZombie(int damage, int attackInterval, int hp, int defence, float walkTime, int reward,
                             int extra) {
  CCObjectMonsterNormalZom::setZombie(damage, attackInterval, hp, defence, walkTime, reward, extra);
  // Set after the base call, so it replaces the hp passed in.
  m_nHp = 1;
}

void PickupWalker::start_go_monster() {
  if (!m_pBody) return;
  m_pBody->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kStartDelay),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::DelayTimeEndCallBack))}));
}

bool PickupWalker::breaksOn(int damage) {
  if (m_bDead) return false;
  // With 1 hit point and defence 3, damage 4 leaves 0 and breaks it, while damage 3 leaves 1.
  m_nHp = m_nDefence + m_nHp - damage;
  if (m_nHp >= 1) return false;
  stopAllOfBodyAndNode();
  m_bDead = true;
  return true;
}
