/*
 * Collects the variations that subclasses choose through mirrorStyle and knockStyle, and the
 * building blocks for their behaviour at the goal and in the bands. Strikes, throws and the
 * summoned appearance first stop body and node, then start what is new, because a later stop would
 * end that too.
 */
#include "enemies/VariantWalker.h"

#include "engine/Actions.h"
#include "engine/Random.h"

void VariantWalker::deathMirror() {
  switch (mirrorStyle()) {
    case Mirror::None:
      return;
    case Mirror::Flip:
      CCObjectMonsterNormalZom::deathMirror();
      return;
    case Mirror::FlipAndShift:
      // One draw decides: an odd number flips the body and moves the node 15 to the left, an even
      // one changes nothing.
      if (eng::random::lrand48() % 2 != 1) return;
      if (m_pBody) m_pBody->setFlipX(true);
      setPositionX(getPositionX() - 15);
      return;
  }
}

void VariantWalker::knockBack(int gunType) {
  const Knock k = knockStyle();
  if (k == Knock::None) return;
  // Only weapon 7 tells the styles apart: SixOnly ignores it, Short takes its own jump, and other
  // weapons go to the base.
  if (gunType == 7) {
    if (k == Knock::Full) CCObjectMonsterNormalZom::knockBack(gunType);
    if (k == Knock::Short) shortThrow();
    return;
  }
  CCObjectMonsterNormalZom::knockBack(gunType);
}

void VariantWalker::shortThrow() {
  if (eng::random::lrand48() % 10 != 0) return;
  const long d = eng::random::lrand48();
  const long r = eng::random::lrand48() % 20 + 20;
  const long h = eng::random::lrand48() % 30;
  // r is 20 to 39; an odd d throws to the right by r, an even one to the left by twice that. For r
  // = 25 this is +25 or -50, at a height of 30 to 59.
  const float dx = static_cast<float>(d % 2 == 1 ? r : -2 * r);
  runAction(eng::JumpTo::create(0.5f, eng::Vec2(getPositionX() + dx, getPositionY()),
                                static_cast<float>(h + 30), 1));
}

void VariantWalker::strikeCycle(float strikeDelay) {
  stopBodyAndNode();
  playAttack();
  // With no delay the strike lands within this call, before attTick is scheduled.
  if (strikeDelay > 0)
    schedule(ENG_TIMER(CCObjectMonsterNormalZom::attSoundTick), strikeDelay);
  else
    strikeNow();
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::attTick), static_cast<float>(m_nAttackInterval));
}

void VariantWalker::strikeNow() {
  playSound(traits().strikeSound);
  postDamage();
}

void VariantWalker::leaveAfter(float seconds) {
  schedule(ENG_TIMER(CCObjectMonsterNormalZom::removeTick), seconds);
}


// A negative band means there is nothing to throw here, and the caller goes on walking. The
// position is read after the stop, so the record holds the point where the node stands, and m_nKey
// tells the receiver which enemy threw.
bool VariantWalker::throwInBand(BandThrower& bands, const char* notice) {
  const int band = bands.takeBand(getPositionX());
  if (band < 0) return false;
  stopBodyAndNode();
  att_lightning_monster();
  DuckAttackInfo info{};
  info.x = getPositionX();
  info.y = getPositionY();
  info.count = band;
  info.tag = m_nKey;
  postRecord(notice, &info, sizeof info);
  return true;
}

// Node and body are shown separately, since each has its own visible flag and a hidden body would
// stay unseen on a visible node.
void VariantWalker::showAtSummonX() {
  stopBodyAndNode();
  setVisible(true);
  if (m_pBody) m_pBody->setVisible(true);
  setPosition(static_cast<float>(m_nSummonX), static_cast<float>(m_nStartY));
}
