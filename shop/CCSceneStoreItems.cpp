// Items and the prize capsule: selection, purchase for gold and the capsule's prize.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Log.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"

namespace {

void selectAndRebuild(CCSceneStore* shop, int type) {
  if (shop->m_bPopupOpen) return;
  PlaySoundEffect(kPopupButtonSound);
  for (int tag = CCSceneStore::kTagFirstHint; tag < CCSceneStore::kTagFirstHint + 3; ++tag)
    shop->removeChildByTag(tag, true);
  shop->showItem(type);
}

}  // namespace

void CCSceneStore::showItem(int type) {
  selectItem(type);
  setMenuItemAndScreen();
}

void CCSceneStore::UIButtonSelectedItem0Callback(eng::Ref*) { selectAndRebuild(this, 0); }
void CCSceneStore::UIButtonSelectedItem1Callback(eng::Ref*) { selectAndRebuild(this, 1); }
void CCSceneStore::UIButtonSelectedItem2Callback(eng::Ref*) { selectAndRebuild(this, 2); }
void CCSceneStore::UIButtonSelectedItem3Callback(eng::Ref*) { selectAndRebuild(this, 3); }
void CCSceneStore::UIButtonSelectedItem7Callback(eng::Ref*) { selectAndRebuild(this, 7); }
void CCSceneStore::UIButtonSelectedItem8Callback(eng::Ref*) { selectAndRebuild(this, 8); }
void CCSceneStore::UIButtonSelectedItem9Callback(eng::Ref*) { selectAndRebuild(this, 9); }

void CCSceneStore::UIButtonBuyItemCallback(eng::Ref*) {}
void CCSceneStore::UIButtonBuyCapsuleCallback(eng::Ref*) {}
void CCSceneStore::UIButtonUsedCapsuleCallback(eng::Ref*) {}

void CCSceneStore::itemPurchaseAnswer(uint8_t result, const ST_ITEM_INFO*) {
  eng::log("CCSceneStore: item purchase answer %d", result);
  colsePopup();
}

void CCSceneStore::BuyCapsuleOnNewHttpRequestCompleted(uint8_t result, const ST_ITEM_INFO*) {
  eng::log("CCSceneStore: capsule answer %d", result);
  m_bCapsulePending = false;
  colsePopup();
}
