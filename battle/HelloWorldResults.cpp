// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::runServerPostScore() {}
void HelloWorld::runServerPostScoreTick(float) {}
void HelloWorld::onNewHttpRequestCompleted(CPacket*) {}
void HelloWorld::endStage() {}
void HelloWorld::endStage2(eng::Node*) {}
void HelloWorld::endStage3() {}
void HelloWorld::ShowStarTick(float) {}
void HelloWorld::totalScoreTick1(float) {}
void HelloWorld::missionClearScoreTick1(float) {}
void HelloWorld::runLastTick(float) {}
void HelloWorld::showHighScoreResult() {}
void HelloWorld::CancelHighScorePopUpCallback(eng::Ref*) {}
void HelloWorld::HighScore_Sound_EndBack(eng::Node*) {}
void HelloWorld::stage_add_medal() {}
void HelloWorld::stage_add_medalEndCallBack(eng::Node*) {}
void HelloWorld::stage_add_medalEndCallBackTick(float) {}
void HelloWorld::stage_add_medalEndButtonCallBackTick(float) {}
void HelloWorld::stage_add_medalEndButtonCallBackTickEff(eng::Node*) {}
void HelloWorld::stage_add_medalEndButtonCallBackTickEffTick(float) {}
void HelloWorld::stage_add_item() {}
void HelloWorld::stage_end_finsh_scene() {}
void HelloWorld::replaceStageMenuCallback(eng::Ref*) {}
void HelloWorld::replaceRankingMenuCallback(eng::Ref*) {}
void HelloWorld::resultRivalOKMenuCallback(eng::Ref*) {}
void HelloWorld::resultRivalColseMenuCallback(eng::Ref*) {}
void HelloWorld::colsePopup() {}
