// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::HitComboCCNpcNotification(const eng::Payload&) {}
void HelloWorld::ComboTick(float) {}
void HelloWorld::returnsComboallBack(eng::Node*) {}
void HelloWorld::returnComboEndCallBack(eng::Node*) {}
void HelloWorld::returnspr_COMBO_NORML_RING_EndBack(eng::Node*) {}
void HelloWorld::RotatesprComBoProgressBorderLightEndCallBack(eng::Node*) {}
void HelloWorld::sprRingUbershotImgEndCallBack_CLEAN_UP(eng::Node*) {}
