// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::callMagazineSupportImg() {}
void HelloWorld::MagazineSupportImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
