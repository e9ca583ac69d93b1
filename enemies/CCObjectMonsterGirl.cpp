#include "enemies/CCObjectMonsterGirl.h"

#include "engine/Actions.h"
#include "engine/Random.h"

const WalkerTraits& CCObjectMonsterGirl::traits() const {
  static const WalkerTraits t{.kind = MonsterKind::Girl, .lateSelfTimer = false};
  return t;
}

const MonsterLook& CCObjectMonsterGirl::look() const {
  static const MonsterLook look = [] {
    MonsterLook l;
    l.run = pictures::range("zom72/run/run_zom_7-2_%d.png", 1, 8, 1.0f / 9);
    l.att = pictures::list("zom72/att/att_zom_7-2_%d.png", {1, 1, 2, 3, 4, 5, 6}, 1.0f / 7);
    l.die = pictures::range("zom72/die_type1/dietype1_zom_7-2_%d.png", 1, 8, 1.0f / 9);
    l.appear = pictures::range("zom72/appear/app_zom_7-2_%d.png", 1, 5, 0.2f);
    l.deathSound = "zombie/die/EFF_Zom_Death_Female_Common";
    return l;
  }();
  return look;
}

void CCObjectMonsterGirl::deathMirror() {
  if (eng::random::lrand48() % 2 != 1) return;
  if (m_pBody) m_pBody->setFlipX(true);
  setPositionX(getPositionX() - 15);
}

// Weapon 7 throws her one time in ten, shorter and without the spin.
void CCObjectMonsterGirl::knockBack(int gunType) {
  if (gunType != 7) {
    CCObjectMonsterNormalZom::knockBack(gunType);
    return;
  }
  if (eng::random::lrand48() % 10 != 0) return;
  const long d = eng::random::lrand48();
  const long r = eng::random::lrand48() % 20 + 20;
  const long h = eng::random::lrand48() % 30;
  const float dx = static_cast<float>(d % 2 == 1 ? r : -2 * r);
  runAction(eng::JumpTo::create(0.5f, eng::Vec2(getPositionX() + dx, getPositionY()),
                                static_cast<float>(h + 30), 1));
}
