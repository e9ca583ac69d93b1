/*
 * Gives the third boss its pictures, moves its aura and lands two strikes per attack cycle. The
 * attack pictures last one second, 12 at 1/12 s, so both strikes fall inside one pass.
 */
#include "enemies/CCObjectMonsterBoss3.h"

const WalkerTraits& CCObjectMonsterBoss3::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Boss3, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterBoss3::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom28/run/run_zom_28_%d.png", 1, 12, 1.0f / 12);
    m.att = pictures::range("zom28/att/att_zom_28_%d.png", 1, 12, 1.0f / 12);
    m.die = pictures::range("zom28/die_type1/dietype1_zom_28_%d.png", 1, 14, 1.0f / 14);
    m.deathSound = "zombie/die/EFF_Zom_Death_Male_Common";
    return m;
  }();
  return l;
}

// The fire aura sits off the body's centre.
void CCObjectMonsterBoss3::start_go_monster() {
  BossWalker::start_go_monster();
  if (!m_pBody) return;
  if (eng::Node* aura = m_pBody->getChildByTag(kAuraTag)) {
    // For a body of 100 by 120 the aura lands at (20, 80) in the body's own coordinates.
    const eng::Size& s = m_pBody->getContentSize();
    aura->setPosition(s.width / 2 - 30, s.height / 2 + 20);
  }
}

void CCObjectMonsterBoss3::attackBody() {
  // Zero delay gives the opening strike; the timer below brings the second.
  strikeCycle(0);
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick), kSecondStrike);
}
