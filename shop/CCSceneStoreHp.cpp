// The player's HP level: bought with gold through the level-up request with weapon 255.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreRequests.h"
#include "shop/StoreText.h"

// Buys HP levels through a request that is asynchronous and limited to one at a time. The button
// handler checks the cap and the gold, locks the shop and calls SendLevelUP, whose m_bLevelUpSent
// flag blocks a second request until an answer clears it. m_bHpLevelPending then makes
// BuyItemOnNewHttpRequestCompleted pass the answer to hpLevelAnswer.
bool CCSceneStore::SendLevelUP(int weapon, int kind) {
  if (m_bLevelUpSent) {
    eng::log("CCSceneStore: a level-up is already out");
    return false;
  }
  if (!store::sendLevelUp(static_cast<uint8_t>(weapon), static_cast<uint8_t>(kind))) return false;
  m_bLevelUpSent = true;
  return true;
}

void CCSceneStore::showGoldShort() {
  GameApp* app = GameApp::shared();
  removePopup(this, popup_ids::kPurchase);
  showPurchasePopup(this, store::plainText(app ? app->GetTextData(12) : ""), this,
                    ENG_MENU(CCSceneStore::CancelGoldBuyPopUpCallback), ENG_MENU(CCSceneStore::OkGoldBuyPopUpCallback),
                    popup_ids::kPurchase, false);
}

void CCSceneStore::UIButtonLevelUserHPCallback(eng::Ref*) {
  GameApp* app = GameApp::shared();
  if (!app || app->m_nHpLevel >= kHpCap || m_bPopupOpen) return;
  PlaySoundEffect(kPopupButtonSound);
  lock();
  for (int tag = kTagFirstHint; tag < kTagFirstHint + 3; ++tag) removeChildByTag(tag, true);
  // Having exactly the price is enough: level 3 costs 200 * 3 + 100 = 700, so 700 gold goes
  // through and 699 opens the shortage popup.
  if (app->m_nUserData[UserData::kGold] < hpPrice(app->m_nHpLevel)) {
    showGoldShort();
    return;
  }
  placeLoadingIcon(true);
  if (!SendLevelUP(255, 0)) {
    removeLoadingIcon();
    unlock();
    return;
  }
  m_bHpLevelPending = true;
}

void CCSceneStore::hpLevelAnswer(uint8_t result) {
  GameApp* app = GameApp::shared();
  // Both flags fall before the result is looked at, so a refusal does not block the next attempt.
  m_bHpLevelPending = false;
  m_bLevelUpSent = false;
  if (!app) return;
  if (result == 0) {
    showGoldShort();
    return;
  }
  if (result != 1) {
    eng::log("CCSceneStore: HP level-up answer %d", result);
    removeLoadingIcon();
    showGenericError();
    return;
  }
  updateMoneyLabels();
  if (app->m_nHpLevel < kHpCap) app->m_nHpLevel = app->m_nHpLevel + 1;
  refreshHpPanel();
  m_bPopupOpen = false;
  // At the cap the button turns into its max picture at once.
  if (app->m_nHpLevel >= kHpCap) setMenuItemAndScreen();
  // Comes after setMenuItemAndScreen so that the menu it leaves in m_pMenu is the one switched off
  // while the message stands for 1.5 seconds.
  if (m_pMenu) m_pMenu->setEnabled(false);
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* msg = eng::Sprite::create("shop/msg/msg_hp_levelhp.png");
  msg->setPosition(c);
  addChild(msg, 50000000, kTagHpMessage);
  msg->runAction(eng::Sequence::create(
      {eng::DelayTime::create(1.5f), eng::CallFuncN::create(this, ENG_CALLN(CCSceneStore::callbackSprItemMsg))}));
}
