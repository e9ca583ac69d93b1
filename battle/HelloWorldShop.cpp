// Stand-in bodies that let a play run until this topic is built.
#include "battle/HelloWorld.h"

void HelloWorld::buy_item(int) {}
void HelloWorld::showGameBuyItemButton() {}
void HelloWorld::showGameBuyItemButtonEndCallback(eng::Node*) {}
void HelloWorld::BuyGameItemNowPopUpCallback(eng::Ref*) {}
void HelloWorld::requestBuyGameItemNow() {}
void HelloWorld::BuyGameItemNowPopUpFinshEndCallback(eng::Node*) {}
void HelloWorld::BuyGameItemNowPopUpFinshEndCallback2(eng::Node*) {}
void HelloWorld::UsedingameitemonNewHttpRequestCompleted() {}
void HelloWorld::BuyItemOnNewHttpRequestCompleted(uint8_t, const ST_ITEM_INFO*) {}
void HelloWorld::showReseultShopMenu() {}
void HelloWorld::selectedItemMenu() {}
void HelloWorld::UIButtonSelectedItem1Callback(eng::Ref*) {}
void HelloWorld::UIButtonSelectedItem2Callback(eng::Ref*) {}
void HelloWorld::UIButtonSelectedItem3Callback(eng::Ref*) {}
void HelloWorld::UIButtonBuyItemCallback(eng::Ref*) {}
void HelloWorld::OkGoldBuyPopUpCallback(eng::Ref*) {}
void HelloWorld::CancelGoldBuyPopUpCallback(eng::Ref*) {}
void HelloWorld::chargeGoldCallback(eng::Ref*) {}
void HelloWorld::chargeMedalCallback(eng::Ref*) {}
void HelloWorld::storeMenuCallback(eng::Ref*) {}
void HelloWorld::callbackSprItemMsg(eng::Node*) {}
void HelloWorld::ItemBuyAni() {}
void HelloWorld::sprItemBuyEffEndCallBack(eng::Node*) {}
void HelloWorld::BuyEndCallbackGetItemListonNewHttpRequestCompleted(eng::Node*, void*) {}
