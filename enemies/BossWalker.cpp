/*
 * Runs a boss from set-up to death: the bar is added at set-up, measured when the walk starts and
 * redrawn at each hit, while attTick repeats the attack cycle.
 */
#include "enemies/BossWalker.h"

#include "enemies/EnergyBar.h"
#include "engine/Actions.h"

void BossWalker::initWith(const eng::Vec2& at) {
  initCommon(traits().kind, firstPicture(), at);
  if (hasBar()) EnergyBar::add(this, "zom24/boss_energy_bg.png", "zom24/boss_energy.png", barAt());
}

void BossWalker::start_go_monster() {
  CCObjectMonsterNormalZom::start_go_monster();
  if (m_nColourMode == 3) setScale(miniScale());
  // The bar measures against what the boss starts with, whatever set-up stored before.
  if (hasBar()) m_nMaxHp = m_nHp;
}

void BossWalker::attTick(float) {
  // Makes the tick one-shot, even for a boss that died while it was pending.
  unschedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick));
  if (m_bDead) return;
  attackCycle(laterStrikeDelay());
}

void BossWalker::damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  // Defence softens each hit: 100 hit points, defence 5 and damage 20 leave 85.
  m_nHp = m_nHp + m_nDefence - damage;
  postKeyText("HitComboCCNpc");
  if (hasBar()) EnergyBar::show(this, m_nHp, m_nMaxHp, false);
  if (m_nHp > 0) return;
  deathSequence(bonus, headshot, gunType, snooperCount);
  if (fadeBarOnDeath())
    if (eng::Node* bg = getChildByTag(EnergyBar::kBackgroundTag)) bg->runAction(eng::FadeOut::create(7.0f));
}
