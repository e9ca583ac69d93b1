/*
 * Gives enemy tests a field to walk on and an observer for three notices. Kill and gas records are
 * copied for later checks, while a removal notice also takes the enemy off the field, as posting
 * enemies expect. Set-up clears the log last, so a test starts without the lines of its own
 * preparation.
 */
#include "BattleStandIn.h"

#include <algorithm>

// The battle's observers, reduced to what the enemies need from them.
class BattleObserver : public eng::Node {
 public:
  explicit BattleObserver(BattleStandIn* battle) : battle_(battle) {}

  void removeNotice(const eng::Payload& p) {
    battle_->removals.push_back(p.number);
    auto* obj =
        dynamic_cast<CCObjectMonster*>(battle_->field->getChildByTag(CCObjectMonster::tagForKey(p.number)));
    // The key was recorded first, so a removal for an enemy that is no longer there still counts.
    if (!obj) return;
    // The body goes first, while the enemy is certain to exist; taking the enemy off the field may
    // free it.
    if (obj->m_pBody) obj->removeChild(obj->m_pBody, true);
    battle_->field->removeChild(obj, true);
  }
  void killNotice(const eng::Payload& p) { battle_->kills.push_back(*p.as<DieMonsterInfo>()); }
  void gasNotice(const eng::Payload& p) {
    const DieMonsterInfo burst = *p.as<DieMonsterInfo>();
    battle_->gasBursts.push_back(burst);
    // The hook runs after the copy is stored, so it can already find the burst in gasBursts.
    if (battle_->onGasBurst) battle_->onGasBurst(burst);
  }

 private:
  BattleStandIn* battle_;
};

void BattleStandIn::SetUp() {
  EngineFixture::SetUp();
  app_ = std::make_unique<GameApp>();
  app_->m_bSfxOn = true;
  eng::Scene* scene = newScene();
  field = eng::Node::create();
  scene->addChild(field);
  observer_ = new BattleObserver(this);
  scene->addChild(observer_);
  observer_->release();
  auto& nc = eng::NotificationCenter::shared();
  nc.addObserver(observer_, ENG_NOTICE(BattleObserver::removeNotice), "removeCCNpc");
  nc.addObserver(observer_, ENG_NOTICE(BattleObserver::killNotice), "DieMonsterSelfCCNpc");
  nc.addObserver(observer_, ENG_NOTICE(BattleObserver::gasNotice), "DieGassMonsterCCNpc");
  clearLog();
}

void BattleStandIn::TearDown() {
  eng::NotificationCenter::shared().removeAllObservers(observer_);
  EngineFixture::TearDown();
  // Released last, so that nodes taken down by the engine fixture can still use the app.
  app_.reset();
}

float BattleStandIn::secondsUntil(const char* name, size_t count, float limit) {
  const uint64_t start = director().getFrameCount();
  // Counts from the last clearing, not from this call: notices posted earlier are included.
  if (!runUntil([&] { return noticeCount(name) >= count; }, limit)) return -1;
  return static_cast<float>(director().getFrameCount() - start) * kFrame;
}

std::vector<std::string> BattleStandIn::texts(const std::string& name) const {
  std::vector<std::string> out;
  for (const Notice& n : notices())
    if (n.name == name) out.push_back(n.payload.text);
  return out;
}

size_t BattleStandIn::effectCount(const std::string& sound) const {
  const std::string call = "playEffect sound/" + sound + ".ogg";
  return static_cast<size_t>(std::count(audioCalls().begin(), audioCalls().end(), call));
}
