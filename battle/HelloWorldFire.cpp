// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::valueChanged(eng::Ref*, eng::HoldEvent) {}
void HelloWorld::GunReady(float) {
  m_bGunReady = true;
  unschedule(ENG_TIMER(HelloWorld::GunReady));
}
void HelloWorld::tutorial_step3_tick(float) {}
