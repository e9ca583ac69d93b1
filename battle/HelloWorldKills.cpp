// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::DieMonsterSelfCCNpcNotification(const eng::Payload&) {}
void HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack(eng::Node*) {}
void HelloWorld::DieMonsterSelfCCNpcNotificationEndCallBack_CLEAN_UP(eng::Node*) {}
void HelloWorld::scorePlus(int points) {
  m_nKillScore += points;
}
