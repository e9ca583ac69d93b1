// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::runGoldDrop(int, int, int) {}
void HelloWorld::createGold(int, int, int) {}
void HelloWorld::callbackDropGoldEnd(eng::Node*) {}
void HelloWorld::callbackDropGoldEndDamegeGold(eng::Node*) {}
void HelloWorld::bossDropGoldTick(float) {}
void HelloWorld::bogup_boxDropGoldTick(float) {}
void HelloWorld::bogup_boxDropGoldFinshTick(float) {}
void HelloWorld::FriendDropGoldTick(float) {}
void HelloWorld::BonusGoldNotification(const eng::Payload&) {}
void HelloWorld::Bogup1Notification(const eng::Payload&) {}
void HelloWorld::callbackBonusEffect(eng::Node*) {}
void HelloWorld::runFreeComboTick(float) {}
