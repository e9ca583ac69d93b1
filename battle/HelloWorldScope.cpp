// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::createScope() {}
