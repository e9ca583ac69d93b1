// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::shoot_monster(int, int, int) {}
void HelloWorld::damageLabel(int, int, int, bool, bool) {}
void HelloWorld::damageLabelCallback(eng::Node*) {}
