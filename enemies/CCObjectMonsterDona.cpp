/*
 * Runs an escort that crawls, takes damage and reports its arrival instead of attacking. Its bar
 * is added at creation, gets its maximum at the start and is updated on every hit. No attack
 * pictures are set because reaching the goal plays none.
 */
#include "enemies/CCObjectMonsterDona.h"

#include "enemies/EnergyBar.h"
#include "engine/Actions.h"

const WalkerTraits& CCObjectMonsterDona::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Dona, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterDona::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::repeated("dona/crawl/crawl_dona_%d.png", 1, 8, 2, 1.0f / 16);
    m.die = pictures::list("dona/crawl_die_type1/crawl_die_dona_%d.png", {1, 1, 1, 2, 2, 3, 4}, 1.0f / 7);
    m.deathSound = "zombie/die/EFF_Npc_Death_Female_Common";
    return m;
  }();
  return l;
}

// Virtual so that a derived escort can change the bar's pictures and place while sharing initWith.
const CCObjectMonsterDona::EscortLook& CCObjectMonsterDona::escortLook() const {
  static const EscortLook l{"dona/dona_energy_bg.png", "dona/dona_energy.png", {20, 4}};
  return l;
}

void CCObjectMonsterDona::initWith(const eng::Vec2& at) {
  initHider(traits().kind, look().run.frames.front(), at);
  const EscortLook& e = escortLook();
  EnergyBar::add(this, e.barBackground, e.bar, e.barAt);
}

void CCObjectMonsterDona::start_go_monster() {
  applyModes(false);
  // Taken after applyModes, so the bar's full length includes any hit points the modes changed.
  m_nMaxHp = m_nHp;
  if (m_pBody)
    m_pBody->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kStartDelay),
         eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::DelayTimeEndCallBack))}));
}

void CCObjectMonsterDona::onGoal() {
  stopBodyAndNode();
  // The payload is the kind, not the key, so it tells which sort of escort arrived.
  postNumberText("BodyGuardFinshCCNpc", m_nKind);
  leaveAfter(kLeaveDelay);
}

void CCObjectMonsterDona::damageBody(int damage, int bonus, int headshot, int gunType, int snooperCount) {
  // Defence softens the hit: 100 hit points, defence 5 and damage 30 leave 75.
  m_nHp = m_nHp + m_nDefence - damage;
  postKeyText("HitComboCCNpc");
  // Shown before the death test, so the bar also gets the killing hit, with a value of zero or
  // below.
  EnergyBar::show(this, m_nHp, m_nMaxHp, true);
  if (m_nHp > 0) return;
  deathSequence(bonus, headshot, gunType, snooperCount);
}
