// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::runBTGdie() {}
void HelloWorld::runBTGdiemoveBg() {}
void HelloWorld::runBTGdie_EndBack(eng::Node*) {}
void HelloWorld::runBTGdie_EndBack2(eng::Node*) {}
void HelloWorld::runBTGdieTestWeapon_EndBack(eng::Node*) {}
void HelloWorld::runBTGdieGuestLogin_EndBack(eng::Node*) {}
void HelloWorld::GuestPopUpCallback(eng::Ref*) {}
void HelloWorld::storeWeaponTestMenuCallback(eng::Ref*) {}
void HelloWorld::rankingMenuCallback(eng::Ref*) {}
void HelloWorld::runRivalCheck() {}
void HelloWorld::RivalFlg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::runResultRival() {}
void HelloWorld::runResultRival2() {}
void HelloWorld::Winer_Sound_EndBack(eng::Node*) {}
void HelloWorld::Loser_Sound_EndBack(eng::Node*) {}
void HelloWorld::CloseRivalPopUpCallback(eng::Ref*) {}
void HelloWorld::resultRivalMenuCallback(eng::Ref*) {}
void HelloWorld::BoastRivalPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastRivalRealPopUpCallback(eng::Ref*) {}
void HelloWorld::CancelBoastPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastRealPopUpCallback(eng::Ref*) {}
void HelloWorld::runRankingUpPopup() {}
void HelloWorld::CloseRankingUpPopUpCallback(eng::Ref*) {}
void HelloWorld::showReviewPopup() {}
void HelloWorld::showReviewNotice() {}
void HelloWorld::okReviewPopUpCallback(eng::Ref*) {}
void HelloWorld::cancelReviewPopUpCallback(eng::Ref*) {}
void HelloWorld::reviewTick(float) {}
void HelloWorld::giftPopup() {}
void HelloWorld::returnGiftPopupCallback(eng::Ref*) {}
void HelloWorld::ReviewonNewHttpRequestCompleted(CPacket*) {}
