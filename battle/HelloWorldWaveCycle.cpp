// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::endWave() {}
void HelloWorld::createNewZomAction(int, int, int) {}
void HelloWorld::createNewZomActionTick(float) {}
void HelloWorld::createNewZomActionTick2(float) {}
void HelloWorld::createCrazyNewZomAction() {}
void HelloWorld::createCrazyNewZomActionTick(float) {}
void HelloWorld::createCrazyNewZomActionTick2(float) {}
void HelloWorld::createRedZomAction() {}
void HelloWorld::createBlueZomAction() {}
void HelloWorld::createMiniZomAction() {}
void HelloWorld::createNightZomAction() {}
void HelloWorld::createMistZomAction() {}
void HelloWorld::createRedHeadZomAction() {}
void HelloWorld::returnspr_New_zom_Action_Remove_EndBack(eng::Node*) {}
void HelloWorld::returnspr_New_zom_Action_RemoveLabel_EndBack(eng::Node*) {}
void HelloWorld::WelcomDuckZom() {}
void HelloWorld::WelcomDuckZomTick(float) {}
void HelloWorld::warp_4wave() {
  returnspr_New_zom_Action_EndBack(nullptr);
}
void HelloWorld::warp_4waveTick(float) {}
void HelloWorld::runDonaEndCallBack(eng::Node*) {}
void HelloWorld::runDonaAllEndCallBack(eng::Node*) {}
void HelloWorld::sprWarpEffEndCallBack(eng::Node*) {}
