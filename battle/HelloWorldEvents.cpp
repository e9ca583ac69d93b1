// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

#include "enemies/CCObjectMonster.h"

void HelloWorld::myNotification(const eng::Payload& payload) {
  if (!m_pBgSprite) return;
  eng::Node* node = m_pBgSprite->getChildByTag(CCObjectMonster::tagForKey(payload.number));
  if (!node) return;
  m_pBgSprite->removeChild(node, true);
  ++m_nWaveRemoved;
  --m_nWaveAlive;
}
void HelloWorld::summonCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::summonSwatCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::DieGassMonsterCCNpcNotification(const eng::Payload&) {}
void HelloWorld::DieFriendSelfCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::AttDuckNpcCCNpcNotification(const eng::Payload&) {}
void HelloWorld::AttMudNpcCCNpcNotification(const eng::Payload&) {}
void HelloWorld::BogupBulletNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::DarkZomCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::RedZomCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::BlueZomCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::MiniZomCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::HeadRedZomCCNpcNotification(const eng::Payload& payload) {
  m_strLastNotice = payload.text;
}
void HelloWorld::BodyGuardFinshCCNpcNotification(const eng::Payload&) {}
void HelloWorld::duckZomLighningEndCallBack(eng::Node*) {}
void HelloWorld::duckZomLighningAttEndCallBack(eng::Node*) {}
void HelloWorld::MudEffEndCallBack(eng::Node*) {}
void HelloWorld::MudEff2EndOverCallBack(eng::Node*) {}
void HelloWorld::MudEffEndOverCallBack(eng::Node*) {}
void HelloWorld::damageGassMonster(int, int) {}
void HelloWorld::DieGassMonsterCCNpcNotificationEndCallBack(eng::Node*) {}
void HelloWorld::light_ring_EndBack(eng::Node*) {}
