/*
 * Records the throw notices and answers them in the battle's place. The observer node copies each
 * record into throws and compares its band with backgroundPhase. On a match it sets the attacked
 * flag on the live thrower with that key. Tests set the phase, run frames and then read the list
 * in posting order.
 */
#include "BandBattleStandIn.h"

#include <cmath>

class ThrowObserver : public eng::Node {
 public:
  explicit ThrowObserver(BandBattleStandIn* battle) : battle_(battle) {}
  void duck(const eng::Payload& p) { take("AttDuckNpc", p); }
  void mud(const eng::Payload& p) { take("AttMudNpc", p); }

 private:
  void take(const char* name, const eng::Payload& p) {
    const DuckAttackInfo info = *p.as<DuckAttackInfo>();
    const bool accepted = info.count == battle_->backgroundPhase;
    if (accepted)
      if (BandThrower* thrower = BandThrower::findLive(battle_->field, info.tag)) thrower->m_bAttacked = true;
    battle_->throws.push_back({name, info, accepted});
  }
  BandBattleStandIn* battle_;
};

void BandBattleStandIn::SetUp() {
  BattleStandIn::SetUp();
  throwObserver_ = new ThrowObserver(this);
  field->getParent()->addChild(throwObserver_);
  // The parent holds its own reference by now, so this gives up the one from new.
  throwObserver_->release();
  auto& nc = eng::NotificationCenter::shared();
  nc.addObserver(throwObserver_, ENG_NOTICE(ThrowObserver::duck), "AttDuckNpc");
  nc.addObserver(throwObserver_, ENG_NOTICE(ThrowObserver::mud), "AttMudNpc");
}

void BandBattleStandIn::TearDown() {
  // Comes before the base tear-down, so the notification centre keeps no pointer to an observer
  // that goes with its scene.
  eng::NotificationCenter::shared().removeAllObservers(throwObserver_);
  BattleStandIn::TearDown();
}

float BandBattleStandIn::secondsUntilTrue(const std::function<bool()>& pred, float limit) {
  const uint64_t start = director().getFrameCount();
  if (!runUntil(pred, limit)) return -1;
  return static_cast<float>(director().getFrameCount() - start) * kFrame;
}

float BandBattleStandIn::secondsUntilAt(const CCObjectMonster* obj, float x, float limit) {
  return secondsUntilTrue([&] { return obj->m_fPosX >= x; }, limit);
}
