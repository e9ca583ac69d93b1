// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::callbackSprUberCount0(eng::Node*) {}
void HelloWorld::callbackSprUberCount1(eng::Node*) {}
void HelloWorld::callbackSprUberCount2(eng::Node*) {}
void HelloWorld::runUberShot() {}
void HelloWorld::runUberShot_EndBack(eng::Node*) {}
void HelloWorld::endUberShot() {}
void HelloWorld::runRuberEndTick(float) {}
void HelloWorld::sprUberShotPangEffEndBack(eng::Node*) {}
void HelloWorld::sprUberShotPangEffEndBack2(eng::Node*) {}
void HelloWorld::sprUberShotPangEffEndBack3(eng::Node*) {}
void HelloWorld::sprUberShotPangEffEndBack4(eng::Node*) {}
void HelloWorld::sprUberShotPangEffEndBack5(eng::Node*) {}
void HelloWorld::callbackSprUberEffectRemove(eng::Node*) {}
void HelloWorld::sprUberBTGShieldDieEndCallBack(eng::Node*) {}
