// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::BumbCallback(eng::Ref*) {}
void HelloWorld::bumbTick(float) {}
void HelloWorld::bumbStep() {}
void HelloWorld::bumbEndCallBack(eng::Node*) {}
void HelloWorld::UberShotUsedFlgTick(float) {}
