/*
 * Walks the second boss towards its goal and breaks the walk for throws. Each finished step enters
 * the walk callback, which ends at the goal, hands over to a throw, or starts the next step. The
 * throw's animation ends in att_monsterEndCallBack, which leads back through waitZom.
 */
#include "enemies/CCObjectMonsterBoss2.h"

#include "engine/Actions.h"

namespace {
// The 21 entries at 1/21 s make a one-second throw; repeated numbers hold a picture longer.
const MonsterAnim& throwAnim() {
  static const MonsterAnim a =
      pictures::list("zom25/att/attack2/att2_zom_25_%d.png",
                     {1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 8, 8, 9, 9}, 1.0f / 21);
  return a;
}
}  // namespace

const WalkerTraits& CCObjectMonsterBoss2::traits() const {
  static const WalkerTraits t{
      .kind = MonsterKind::Boss2, .strikeSound = "zombie/EFF_Zom_Att_Boss", .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterBoss2::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom25/run/run_zom_25_%d.png", 1, 16, 0.08125f);
    m.att = pictures::range("zom25/att/attack1/att1_zom_25_%d.png", 1, 7, 1.0f / 7);
    m.die = pictures::range("zom25/die_type1/dietype1_zom_25_%d.png", 1, 15, 0.1f);
    m.deathSound = "zombie/die/EFF_Zom_Death_Boss";
    return m;
  }();
  return l;
}

void CCObjectMonsterBoss2::initWith(const eng::Vec2& at) {
  CCObjectMonsterBoss1::initWith(at);
  clearBands();
}

void CCObjectMonsterBoss2::start_go_MonsterEndCallBack(eng::Node*) {
  advance();
  if (m_fPosX >= m_nEndX) {
    onGoal();
    return;
  }
  // A true result means a throw has taken over, so no further step may be queued here.
  if (throwInBand(*this, "AttDuckNpc")) return;
  // The callback is virtual, so the base-class name still reaches this override.
  moveOn(ENG_CALLN(CCObjectMonsterNormalZom::start_go_MonsterEndCallBack));
}

void CCObjectMonsterBoss2::att_lightning_monster() {
  if (!m_pBody) return;
  m_pBody->runAction(eng::Sequence::create(
      {animate(throwAnim()),
       eng::CallFuncN::create(this, ENG_CALLN(CCObjectMonsterNormalZom::att_monsterEndCallBack))}));
}
