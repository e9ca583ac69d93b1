// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::runPauseGame() {}
void HelloWorld::pauseCallback(eng::Ref*) {}
void HelloWorld::pause_RankingCallback(eng::Ref*) {}
void HelloWorld::pause_rePlayCallback(eng::Ref*) {}
void HelloWorld::reStartMenuCallback(eng::Ref*) {}
void HelloWorld::pauseTick(float) {}
void HelloWorld::pauseGameSceneNotification(const eng::Payload&) {}
void HelloWorld::resumeGameSceneNotification(const eng::Payload&) {}
void HelloWorld::disableAllUISystem() {
  m_bHudOff = true;
}
void HelloWorld::EnableAllUISystem() {
  m_bHudOff = false;
}
void HelloWorld::visableScreeen() {}
void HelloWorld::playBackgroundMusicStart() {}
void HelloWorld::ClosePopUpCallback(eng::Ref*) {}
void HelloWorld::CancelPopUpCallback(eng::Ref*) {}
void HelloWorld::menuCloseCallback(eng::Ref*) {}
void HelloWorld::UIButtonNullCallback(eng::Ref*) {}
void HelloWorld::UsedItem3onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::runGameBulletOnNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::onHttpRequestCompleted(eng::Node*, void*) {}
