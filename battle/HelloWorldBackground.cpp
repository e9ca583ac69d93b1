// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::gunRotateTick(float) {}
void HelloWorld::didAccelerate(float, float, float) {}
void HelloWorld::moveBg() {}
void HelloWorld::runFirstMoveBg() {}
void HelloWorld::runSecondMoveBg() {}
void HelloWorld::runThridMoveBg() {}
void HelloWorld::runEndPostionBg(float) {}
void HelloWorld::spModeGame() {}
void HelloWorld::settingSprBG() {}
void HelloWorld::settingSprBGTick(float) {}
void HelloWorld::settingSprBG_callback(eng::Node*) {}
void HelloWorld::FadeInBlackBGCallBack(eng::Node*) {}
void HelloWorld::BlackScreenFadeOutCallBack(eng::Node*) {}
void HelloWorld::mistReady1CallBack(eng::Node*) {}
void HelloWorld::mistReady2CallBack(eng::Node*) {}
void HelloWorld::Mist1FadeOutCallBack(eng::Node*) {}
void HelloWorld::Mist2FadeOutCallBack(eng::Node*) {}
void HelloWorld::Mode4callbackEndCallBack(eng::Node*) {}
void HelloWorld::runSilhouetteEndCallBack(eng::Node*) {}
