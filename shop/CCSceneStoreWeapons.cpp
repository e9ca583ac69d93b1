// Weapons: the change popup, buying, equipping and level-ups.
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"

// Gives -1 for a tab outside 0 to 2, so the array is read within its bounds: tab 2 reads the third
// entry, tab 3 reads nothing.
int CCSceneStore::GetSelectedWeapon() const {
  return m_nWeaponTab >= 0 && m_nWeaponTab < 3 ? m_nSelWeapon[m_nWeaponTab] : -1;
}

// The tab is stored unchecked, and GetSelectedWeapon copes with one out of range. The scene menu
// stays off until closeBuyPopup turns it on again, so the two must be paired. Tags 1240 and 1241
// are what closeBuyPopup looks for; a new popup part needs its tag added there too.
void CCSceneStore::changeWeaponPopup(int tab) {
  m_nWeaponTab = tab;
  if (m_pMenu) m_pMenu->setEnabled(false);
  m_bPopupOpen = true;
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, 2000000, 1240);
  eng::Sprite* frame = eng::Sprite::create("shop/buy_and_change_weapon/shop_frame.png");
  frame->setPosition(240, 160);
  addChild(frame, 2000000, 1241);
}

// Undoes changeWeaponPopup. It also takes away tag 1243, which changeWeaponPopup does not add
// itself.
void CCSceneStore::closeBuyPopup() {
  m_bPopupOpen = false;
  if (m_pMenu) m_pMenu->setEnabled(true);
  updateMoneyLabels();
  for (int tag : {1243, 1241, 1240}) removeChildByTag(tag, true);
}

void CCSceneStore::UIButtonChangeMainWeaponPopupCallback(eng::Ref*) {}
void CCSceneStore::UIButtonChangeSecWeaponPopupCallback(eng::Ref*) {}
void CCSceneStore::UIButtonChangeSpWeaponPopupCallback(eng::Ref*) {}
void CCSceneStore::UIButtonLevelUpMainCallback(eng::Ref*) {}
void CCSceneStore::UIButtonLevelUpSecCallback(eng::Ref*) {}
void CCSceneStore::UIButtonLevelUpSpCallback(eng::Ref*) {}
void CCSceneStore::UIButtonTierUpMainCallback(eng::Ref*) {}
void CCSceneStore::UIButtonTierUpSecCallback(eng::Ref*) {}

void CCSceneStore::BuyWeaponOnNewHttpRequestCompleted(CPacket*) {}
void CCSceneStore::equipWeaponOnNewHttpRequestCompleted(CPacket*) {}
// The answer only releases the level-up flag; neither argument is read.
void CCSceneStore::upgradeOnNewHttpRequestCompleted(uint8_t, const ST_WEAPON_INFO*) { m_bLevelUpSent = false; }
void CCSceneStore::LevelUpWeaponOnNewHttpRequestCompleted(eng::Node*, void*) { m_bLevelUpSent = false; }

// --- weapon list: one cell holding the tab's tiles ---

eng::Size CCSceneStore::cellSizeForTable(eng::TableView*) { return eng::Size(183, 226.5f); }
unsigned CCSceneStore::numberOfCellsInTableView(eng::TableView*) { return 1; }
// A recycled cell is preferred; with no table, or nothing to recycle, a new one is made, so the
// caller is handed a cell either way.
eng::TableViewCell* CCSceneStore::tableCellAtIndex(eng::TableView* table, unsigned) {
  eng::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
  return cell ? cell : eng::TableViewCell::create();
}
void CCSceneStore::tableCellTouched(eng::TableView*, eng::TableViewCell*) {}
