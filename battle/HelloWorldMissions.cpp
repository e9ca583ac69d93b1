// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::ReadyStageGame() {
  ReadyStageGameEndCallBack(nullptr);
}
void HelloWorld::ReadyStageGameCallback(eng::Ref*) {}
void HelloWorld::StartStageGame() {}
void HelloWorld::showMissionMsg() {}
void HelloWorld::showMissionMsgBoard() {}
void HelloWorld::runMission(int) {
  m_nPlayState = 2;
  m_bSpawnOn = true;
  startRunTick();
}
void HelloWorld::runMissionEndCallBack(eng::Node*) {}
void HelloWorld::runMissionEnd2CallBack(eng::Node*) {}
void HelloWorld::runMissionClear(int) {}
void HelloWorld::runMissionClearEndCallBack(eng::Node*) {}
void HelloWorld::runMissionClear2EndCallBack(eng::Node*) {}
void HelloWorld::runMissionClear3EndCallBack(eng::Node*) {}
void HelloWorld::stage_mission_clear_effect() {}
void HelloWorld::countGassMonsterMission() {}
void HelloWorld::showMissionResult() {}
void HelloWorld::StageGameMissionResultCallBack(eng::Node*) {}
void HelloWorld::MissionClear_Sound_EndBack(eng::Node*) {}
void HelloWorld::EndStageGameCallback(eng::Ref*) {}
