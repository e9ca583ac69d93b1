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
void HelloWorld::runResultRival(float) {}
void HelloWorld::runResultRival2(float) {}
void HelloWorld::Winer_Sound_EndBack(eng::Node*) {}
void HelloWorld::Loser_Sound_EndBack(eng::Node*) {}
void HelloWorld::CloseRivalPopUpCallback(eng::Ref*) {}
void HelloWorld::resultRivalMenuCallback(eng::Ref*) {}
void HelloWorld::BoastRivalPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastRivalRealPopUpCallback(eng::Ref*) {}
void HelloWorld::CancelBoastPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastPopUpCallback(eng::Ref*) {}
void HelloWorld::BoastRealPopUpCallback(eng::Ref*) {}
void HelloWorld::runRankingUpPopup(float) {}
void HelloWorld::callback_android_kakao_send_runser_message_finish() {}
void HelloWorld::callback_android_kakao_send_runser_message_error_finish() {}
void HelloWorld::callback_android_kakao_send_runser_message_finish_tick(float) {}
void HelloWorld::callback_android_kakao_send_runser_message_error_finish_tick(float) {}
void HelloWorld::callback_android_kakao_send_rival_message_finish() {}
void HelloWorld::callback_android_kakao_send_rival_message_error_finish() {}
void HelloWorld::callback_android_kakao_send_rival_message_finish_tick(float) {}
void HelloWorld::callback_android_kakao_send_rival_message_error_finish_tick(float) {}
void HelloWorld::getRivalImg() {}
void HelloWorld::getMyImg() {}
void HelloWorld::callMeNewRankingImg(const char*) {}
void HelloWorld::callMeRuserRankingImg(const char*) {}
void HelloWorld::RivalImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RivalResultFram_rival_img_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RivalResultFram_my_img_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::NewImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RuserImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::SelectAppFriendNewScoreSelect_onNewHttpRequestCompleted(eng::Node*, void*) {}
std::string HelloWorld::ReplaceString(std::string text, const std::string&, const std::string&) {
  return text;
}
std::string HelloWorld::SubStringStdString(const std::string&) {
  return {};
}
void HelloWorld::partition(int*, int, int*) {}
void HelloWorld::CloseRankingUpPopUpCallback(eng::Ref*) {}
void HelloWorld::showReviewPopup() {}
void HelloWorld::showReviewNotice() {}
void HelloWorld::okReviewPopUpCallback(eng::Ref*) {}
void HelloWorld::cancelReviewPopUpCallback(eng::Ref*) {}
void HelloWorld::reviewTick(float) {}
void HelloWorld::giftPopup() {}
void HelloWorld::returnGiftPopupCallback(eng::Ref*) {}
void HelloWorld::ReviewonNewHttpRequestCompleted(CPacket*) {}
