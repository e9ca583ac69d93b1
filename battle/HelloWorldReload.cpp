// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::RunReloadGun() {}
void HelloWorld::ReloadButtonCallback(eng::Ref*) {}
void HelloWorld::NoBulletEffect() {}
void HelloWorld::NoBulletEffectCallBack(eng::Node*) {}
void HelloWorld::support_magazine_my_friend() {}
void HelloWorld::support_magazine_my_friendEndCallBack(eng::Node*) {}
void HelloWorld::support_magazine_my_friendEndCallBack2(eng::Node*) {}
void HelloWorld::support_magazine_my_friendEndCallBack3(eng::Node*) {}
void HelloWorld::sprBogupBulletEffEndCallBack(eng::Node*) {}
