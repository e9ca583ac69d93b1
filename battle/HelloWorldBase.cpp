// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::damage10BTGNotification(const eng::Payload&) {}
void HelloWorld::applyBaseDamage(int) {}
void HelloWorld::sprEndSuperModeCallBack(eng::Node*) {}
