/*
 * Gives the first boss its kind, sounds and pictures and keeps its maximum hit points equal to the
 * starting ones. The two tables are function-local statics, built on the first call and shared by
 * every instance, so they must hold no per-object state.
 */
#include "enemies/CCObjectMonsterBoss1.h"

const WalkerTraits& CCObjectMonsterBoss1::traits() const {
  static const WalkerTraits t{
      .kind = MonsterKind::Boss1, .strikeSound = "zombie/EFF_Zom_Att_Boss", .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterBoss1::look() const {
  static const MonsterLook l = [] {
    MonsterLook m;
    m.run = pictures::range("zom24/run/run_zom_24_%d.png", 1, 16, 0.08125f);
    // Five holds of picture 1 plus pictures 2 to 7 twice each make 17 frames, and at 1/17 s the
    // strike lasts one second.
    m.att = pictures::list("zom24/att/att1_zom_24_%d.png", {1, 1, 1, 1, 1}, 1.0f / 17);
    const MonsterAnim rest = pictures::repeated("zom24/att/att1_zom_24_%d.png", 2, 7, 2, 1.0f / 17);
    m.att.frames.insert(m.att.frames.end(), rest.frames.begin(), rest.frames.end());
    m.die = pictures::range("zom24/die_type1/dietype1_zom_24_%d.png", 1, 15, 0.1f);
    m.deathSound = "zombie/die/EFF_Zom_Death_Boss";
    return m;
  }();
  return l;
}

void CCObjectMonsterBoss1::setGameLevel(int level) {
  CCObjectMonsterNormalZom::setGameLevel(level);
  // Copied after the base call so that the maximum follows any change the level makes to m_nHp.
  m_nMaxHp = m_nHp;
}

void CCObjectMonsterBoss1::setZombie(int damage, int attackInterval, int hp, int defence, float walkTime,
                                     int reward, int extra) {
  CCObjectMonsterNormalZom::setZombie(damage, attackInterval, hp, defence, walkTime, reward, extra);
  m_nMaxHp = m_nHp;
}
