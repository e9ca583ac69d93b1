/*
 * Runs a swimmer's course as a chain of short moves: the call-back at the end of one move checks
 * the goal, then the throw bands, and otherwise starts the next move with itself as call-back. A
 * throw breaks this chain, and the end of the throw animation takes it up again through waitZom.
 * Traits and pictures are built on first use and shared by later calls.
 */
#include "enemies/CCObjectMonsterSwimDuck.h"

#include "engine/Actions.h"

const WalkerTraits& CCObjectMonsterSwimDuck::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::SwimDuck,
                              .strikeSound = "zombie/EFF_Zom_Att_Duck",
                              .lateSelfTimer = false,
                              .deathPause = 0,
                              .deathFade = false};
  return t;
}

const MonsterLook& CCObjectMonsterSwimDuck::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::list("zom10/run/run_zom_10_%d.png",
                           {1, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8, 9, 9, 10, 10, 11, 12}, 1.0f / 18);
    m.att = pictures::range("zom10/att/attack_zom_10_%d.png", 1, 7, 1.0f / 7);
    m.die = pictures::list("zom10/die_type1/dietype1_zom_10_%d.png",
                           {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 8, 9, 9, 10, 11, 11}, 1.0f / 15);
    m.deathSound = "zombie/die/EFF_Zom_Death_Water";
    return m;
  }();
  return l;
}

// Both band attackers start from the plain walker's first picture, and draw the
// template's skin like every template class, so later draws keep their order.
void CCObjectMonsterSwimDuck::initWith(const eng::Vec2& at) {
  m_nSkin = drawSkin();
  initCommon(traits().kind, "zom5/type_0/run/run_zom_5_1.png", at);
  clearBands();
}

void CCObjectMonsterSwimDuck::start_go_MonsterEndCallBack(eng::Node*) {
  advance();
  // The goal is tested before the bands, so the arriving step can no longer start a throw.
  if (m_fPosX >= m_nEndX) {
    stopBodyAndNode();
    leaveAfter(kLeaveDelay);
    return;
  }
  // No new move may follow a throw: throwInBand has just stopped body and node and started the
  // throw animation on the body.
  if (throwInBand(*this, throwNotice())) return;
  moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
}

void CCObjectMonsterSwimDuck::att_lightning_monster() {
  if (!m_pBody) return;
  // The call-back sits behind the animation in one sequence on the body, so stopping the body's
  // actions also drops the resume.
  m_pBody->runAction(eng::Sequence::create(
      {animate(look().att),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::att_monsterEndCallBack))}));
}
