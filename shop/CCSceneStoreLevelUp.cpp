// Weapon level-ups (power, reload speed, bullets) and the tier upgrade.
#include <string>

#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/Records.h"
#include "core/Sound.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreRequests.h"
#include "shop/StoreText.h"

namespace {

using store::tableText;
using store::weaponState;

// Raises an equipped weapon's power, reload or bullet level, or its tier, by sending a request and
// changing local state once the answer arrives. Control runs from a menu callback through a popup
// to SendLevelUP and ends in one of two completion handlers. The steps share m_nActionWeapon, and
// for stat levels also m_nLevelUpKind, so both must keep their values while a request is out.
// Levels and tiers in m_nWeaponState go up only on result 1 and are then saved. The refusal paths
// end in an alert that leaves m_nWeaponState as it was.
constexpr int kPopupZ = 2000000;
constexpr int kLevelMsg = 1001;
constexpr eng::Color3B kGoldColour{245, 201, 22};
constexpr eng::Color3B kNextColour{0, 255, 255};
constexpr eng::Color3B kWhite{255, 255, 255};
constexpr int kTextLevelUpFailed = 68;
constexpr int kTextGeneric = 42;

// A missing child or one of another type gives null, so callers test the result before they enable
// or disable the menu.
eng::Menu* popupMenu(eng::Node* shop) {
  return dynamic_cast<eng::Menu*>(shop->getChildByTag(CCSceneStore::kTagPopupMenu));
}

// The panel's weapon for a tier upgrade, in the upgrade's own order; 0 when none.
int upgradeWeapon(int panel) {
  // The first equipped id in this order wins. Both arrays must keep the same length: with
  // different lengths the conditional would decay to a pointer and the range-for would no longer
  // compile.
  static constexpr int kSecondaryOrder[] = {3, 5, 4, 11, 12};
  for (int id : panel == 0 ? kMainWeapons : kSecondaryOrder)
    if (weaponState(WeaponState::kEquipped, id) == 1) return id;
  return 0;
}

// Indexed by m_nLevelUpKind - 1, so the order must match the shop kinds that the stat callbacks
// pass: 1 power, 2 reload, 3 bullets.
const char* kMessages[3] = {"shop/msg/msg_weapon_powerup.png", "shop/msg/msg_weapon_speedup.png",
                            "shop/msg/msg_weapon_bullitup.png"};

// Short for the many buttons below.
std::string pic(const char* name) { return store::weaponPopupPicture(name); }

}  // namespace

// The tier is clamped to 0-2 before it reaches levelCap, so tier 5 counts as 2 and tier -1 as 0.
// Slot kind 2 from tier 2 on is never reported full, so its buttons stay level-up buttons and
// raiseStat stops when there is no next-level record.
bool CCSceneStore::statFull(int slotKind, int tier, int level) {
  if (slotKind == 2 && tier >= 2) return false;
  return level >= levelCap(tier < 0 ? 0 : tier > 2 ? 2 : tier);
}

// Clears the nodes under the same three tags that are handed to the alert in ids, so a second
// refusal does not pile up on the first.
void CCSceneStore::showLevelUpRefusal(int textId) {
  for (int tag : {500000002, 500000003, 500000004}) removeChildByTag(tag, true);
  const PopupIds ids{500000000, 500000000, -1, 500000002, 500000003, 500000004};
  showAlertPopup(this, tableText(textId), this, ENG_MENU(CCSceneStore::CloseUpgradePopupCallBack), ids, false);
}

// --- the level-up popup ---

static void openLevelUp(CCSceneStore* shop, int tab) {
  // A second tap while a popup is up ends here; openPopupFrame is what sets the flag.
  if (shop->m_bPopupOpen) return;
  shop->closeBuyPopup();
  PlaySoundEffect(kPopupButtonSound);
  for (int tag = CCSceneStore::kTagFirstHint; tag < CCSceneStore::kTagFirstHint + 3; ++tag)
    shop->removeChildByTag(tag, true);
  // Must be set before the call below, because levelUpWeaponPopup leaves its first parameter
  // unnamed and reads the tab from this member.
  shop->m_nWeaponTab = tab;
  shop->levelUpWeaponPopup(tab, 0, 0, 0, 0);
}

// The menu selector carries no tab number, so each tab needs a callback of its own.
void CCSceneStore::UIButtonLevelUpWeaponType0Callback(eng::Ref*) { openLevelUp(this, 0); }
void CCSceneStore::UIButtonLevelUpWeaponType1Callback(eng::Ref*) { openLevelUp(this, 1); }
void CCSceneStore::UIButtonLevelUpWeaponType2Callback(eng::Ref*) { openLevelUp(this, 2); }

// Of the five parameters only instant is read: non-zero draws the bars at their final length. The
// frame, exit and top-up buttons are built first, then the part that depends on the equipped
// weapon, so a tab without a usable weapon still shows a popup that can be closed.
void CCSceneStore::levelUpWeaponPopup(int, int instant, int, int, int) {
  openPopupFrame(pic("power_frame.png"), 1240, 1241);
  const eng::Vec2 c = visibleCentre();

  // The way out first: it rests on no table data.
  std::vector<eng::MenuItem*> items;
  auto* exit = button(pic("exit_button_normal.png"), pic("exit_button_push.png"), this,
                      ENG_MENU(CCSceneStore::CloseBuyPopUpCallback));
  exit->setPosition(240, c.y - exit->getContentSize().height / 2 - 69);
  items.push_back(exit);
  addTopUpButtons(items, 89);
  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  // popupMenu finds the menu by this tag, which is how raiseStat blocks it during a request.
  addChild(menu, kPopupZ, kTagPopupMenu);
  // Both labels start empty; updateMoneyLabels looks up tags 1341 and 1342 and fills them, so it
  // has to run after they are added.
  addPopupLabel("", 10, eng::Vec2(0, 0.5f), kGoldColour, c.x + 36, c.y + 88, 1341);
  addPopupLabel("", 10, eng::Vec2(0, 0.5f), eng::Color3B{0, 191, 255}, c.x + 126, c.y + 88, 1342);
  updateMoneyLabels();

  GameApp* app = GameApp::shared();
  const int id = equippedWeapon(m_nWeaponTab);
  const store::WeaponEntry* w = store::weaponEntry(id);
  const ST_WEAPON_INFO* base = app && w ? app->GetWeaponInfo(id, 0) : nullptr;
  if (!base) {
    eng::log("CCSceneStore: no weapon to level up on tab %d", m_nWeaponTab);
    return;
  }
  // raiseStat and the answer handler work on this id, so it is set only once a level-0 record is
  // known to exist.
  m_nActionWeapon = id;
  const int tier = weaponState(WeaponState::kTier, id), p = weaponState(WeaponState::kPower, id),
            r = weaponState(WeaponState::kReload, id), b = weaponState(WeaponState::kMagazine, id);
  // The highest level depends on the slot kind. next stops there: with top 9, level 8 gives 9 and
  // level 9 stays 9, so the popup compares the last level with itself.
  const int top = base->nSlotKind == 1 ? 9 : base->nSlotKind == 2 ? 6 : 3;
  auto next = [top](int level) { return level + 1 > top ? top : level + 1; };
  const int pn = next(p), rn = next(r), bn = next(b);

  const float duration = instant ? 0 : 0.5f;
  // A level is worth 5 percent. Power 3 gives (30 + 80) / 2 = 55 now and 60 next; at level 9 of 9
  // both are 85 and no step shows. Integer division drops halves, so reload 0 gives 75 / 2 = 37.
  // The fourth bar is fixed at 65.
  const struct {
    int nextTag, tag;
    float y;
    int nextPercent, percent;
  } bars[4] = {{210, 110, 35, (10 * pn + 80) / 2, (10 * p + 80) / 2},
               {212, 112, 23, (10 * rn + 75) / 2, (10 * r + 75) / 2},
               {213, 113, 9.5f, (10 * bn + 85) / 2, (10 * b + 85) / 2},
               {211, 111, -3.5f, 65, 65}};
  for (const auto& bar : bars) {
    addStatBar("popup1_graph_source3.png", c.x - 40, c.y + bar.y, bar.nextPercent, bar.nextTag, duration, true);
    addStatBar("popup1_graph_source2.png", c.x - 40, c.y + bar.y, bar.percent, bar.tag, duration, false);
  }

  // Weapon 11 takes its name from this literal, so a change to its nameText entry has no effect
  // here.
  addPopupLabel(id == 11 ? "데저트 이글" : tableText(w->nameText), 12, eng::Vec2(0.5f, 0.5f), kGoldColour, c.x - 92,
                c.y + 57, 1340);
  addPopupLabel(tableText(w->descText), 10, eng::Vec2(0.5f, 0.5f), kWhite, c.x - 92, c.y - 38, 1343);
  eng::Sprite* picture = eng::Sprite::create(store::weaponPicture(id, tier, weaponState(WeaponState::kEquipped, id)));
  picture->setPosition(c.x - 155, c.y + 15);
  addChild(picture, kPopupZ + 1, 1244);

  const struct {
    int level;
    eng::MenuSel up, max;
    float y;
  } stats[3] = {{p, ENG_MENU(CCSceneStore::weaponPowerUpItemCallback), ENG_MENU(CCSceneStore::weaponPowerUpMaxItemCallback),
                 47.2f},
                {r, ENG_MENU(CCSceneStore::weaponRelodTimeUpItemCallback),
                 ENG_MENU(CCSceneStore::weaponRelodTimeUpMaxItemCallback), 3.7f},
                {b, ENG_MENU(CCSceneStore::weaponBulletUpItemCallback),
                 ENG_MENU(CCSceneStore::weaponBulletUpMaxItemCallback), -39}};
  // Fullness is judged by tier through statFull, not by top, which follows the slot kind alone. A
  // full stat still gets a clickable item, but with the separate max callback. The items join the
  // menu already on screen, so they are missing when the weapon lookup above failed.
  for (const auto& s : stats) {
    const bool full = statFull(base->nSlotKind, tier, s.level);
    auto* bt = full ? button(pic("max_icon.png"), pic("max_icon.png"), this, s.max)
                    : button(pic("level_up_button_normal.png"), pic("level_up_button_push.png"), this, s.up);
    bt->setPosition(c.x + 151, c.y + s.y);
    menu->addChild(bt);
  }

  // Adds up to three labels for one stat: current value, next value and current level. The level
  // label sits inside the second test, so without a record for nextLevel both it and the next
  // value are left out.
  auto value = [&](int level, int tagCurrent, int tagNext, int tagLevel, float y, int nextLevel, auto show) {
    if (const ST_WEAPON_INFO* cur = app->GetWeaponInfo(id, level))
      addPopupLabel(show(cur, true), 10, eng::Vec2(0.5f, 0.5f), kGoldColour, c.x + 64, c.y + y, tagCurrent);
    if (const ST_WEAPON_INFO* nx = app->GetWeaponInfo(id, nextLevel)) {
      addPopupLabel(show(nx, false), 10, eng::Vec2(0.5f, 0.5f), kNextColour, c.x + 103, c.y + y, tagNext);
      addPopupLabel(std::to_string(level), 10, eng::Vec2(0.5f, 0.5f), kWhite, c.x + 91, c.y + y + 15, tagLevel);
    }
  };
  value(p, 1500, 1510, 1520, 39, pn, [](const ST_WEAPON_INFO* rec, bool) { return std::to_string(rec->nPower); });
  // In languages other than 0 and 1 the current reload time is left blank and the next one is
  // still shown. Text 33 supplies the format.
  value(r, 1501, 1511, 1521, -4, rn, [app](const ST_WEAPON_INFO* rec, bool current) {
    if (current && g_nLanguage != 0 && g_nLanguage != 1) return std::string();
    return store::formatReal(app->GetTextData(33), rec->fReloadTime);
  });
  value(b, 1502, 1512, 1522, -47, bn, [](const ST_WEAPON_INFO* rec, bool) { return std::to_string(rec->nMagazine); });
  // Moves this label one unit right of the other next values. It exists only if the next reload
  // record was found, hence the test.
  if (eng::Node* n = getChildByTag(1511)) n->setPositionX(c.x + 104);

  // Uses the plain level + 1, not next(), because a price belongs to a real further level. Past
  // the last record the pointer is null and the price falls back to 0.
  const ST_WEAPON_INFO* up[3] = {app->GetWeaponInfo(id, p + 1), app->GetWeaponInfo(id, r + 1),
                                 app->GetWeaponInfo(id, b + 1)};
  if (up[0] || up[1] || up[2]) {
    const int prices[3] = {up[0] ? up[0]->nPowerPrice : 0, up[1] ? up[1]->nReloadPrice : 0,
                           up[2] ? up[2]->nMagazinePrice : 0};
    const float y[3] = {53.2f, 9.7f, -33};
    const int levels[3] = {p, r, b};
    for (int k = 0; k < 3; ++k) {
      const bool full = statFull(base->nSlotKind, tier, levels[k]);
      addPopupLabel(full ? "" : changeReal3PointComa(prices[k]), 10, eng::Vec2(0, 0.5f), eng::Color3B{255, 255, 0},
                    c.x + 142, c.y + y[k], 1530 + k);
    }
  }
}

// Shared start of a popup. The flag matters beyond this call: setMenuItemAndScreen reads it to
// keep a rebuilt main menu disabled while a popup is up.
void CCSceneStore::openPopupFrame(const std::string& framePicture, int dimTag, int frameTag) {
  if (m_pMenu) m_pMenu->setEnabled(false);
  eng::log(" menu->setEnabled(false)");
  m_bPopupOpen = true;
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, kPopupZ, dimTag);
  eng::Sprite* frame = eng::Sprite::create(framePicture);
  frame->setPosition(240, 160);
  addChild(frame, kPopupZ, frameTag);
}

// Appends to the caller's list, so it must run before the menu is created from that list.
// Subtracting half the width fixes the right edge: a gold button 40 wide is centred at c.x + 87
// and ends at c.x + 107.
void CCSceneStore::addTopUpButtons(std::vector<eng::MenuItem*>& items, float y) {
  const eng::Vec2 c = visibleCentre();
  auto* gold = button("shop/buy_gold_button_normal.png", "shop/buy_gold_button_push.png", this,
                      ENG_MENU(CCSceneStore::chargeGoldCallback));
  gold->setPosition(c.x - gold->getContentSize().width / 2 + 107, c.y + y);
  items.push_back(gold);
  auto* medal = button("shop/buy_medal_button_normal.png", "shop/buy_medal_button_push.png", this,
                       ENG_MENU(CCSceneStore::chargeMedalCallback));
  medal->setPosition(c.x - medal->getContentSize().width / 2 + 197, c.y + y);
  items.push_back(medal);
}

// --- the stat level-up buttons ---

void CCSceneStore::raiseStat(int shopKind) {
  // The popup menu is disabled first so that a second tap cannot send the request twice. It is
  // enabled again when no next level exists or the send fails.
  PlaySoundEffect(kPopupButtonSound);
  eng::Menu* menu = popupMenu(this);
  if (menu) menu->setEnabled(false);
  GameApp* app = GameApp::shared();
  const LevelUpKind* k = levelUpKindByShop(shopKind);
  const int id = m_nActionWeapon;
  const ST_WEAPON_INFO* record =
      app && k ? app->GetWeaponInfo(id, app->m_nWeaponState[k->stateRow][id] + 1) : nullptr;
  if (!record) {
    eng::log("CCSceneStore: weapon %d has no next level of kind %d", id, shopKind);
    if (menu) menu->setEnabled(true);
    return;
  }
  // The price stands in the record of the level being bought, not the current one. Having exactly
  // that much gold is enough.
  const int price = shopKind == 1 ? record->nPowerPrice : shopKind == 2 ? record->nReloadPrice : record->nMagazinePrice;
  if (app->m_nUserData[UserData::kGold] < price) {
    showShortagePopup(12, ENG_MENU(CCSceneStore::OkGoldBuyPopUpCallback));
    return;
  }
  placeLoadingIcon(true);
  // Set before sending, since the answer handler takes both the state row and the message picture
  // from it.
  m_nLevelUpKind = shopKind;
  if (!SendLevelUP(record->nWeaponId, k->wire)) {
    removeLoadingIcon();
    if (menu) menu->setEnabled(true);
  }
}

void CCSceneStore::weaponPowerUpItemCallback(eng::Ref*) { raiseStat(1); }
void CCSceneStore::weaponRelodTimeUpItemCallback(eng::Ref*) { raiseStat(2); }
void CCSceneStore::weaponBulletUpItemCallback(eng::Ref*) { raiseStat(3); }

// Handles the answer to raiseStat. The sent flag and loading icon are cleared before the checks,
// so the refusal exits need not do it. Result 1 raises the level, 2 shows the failure text and
// other values show the generic text.
void CCSceneStore::upgradeOnNewHttpRequestCompleted(uint8_t result, const ST_WEAPON_INFO* record) {
  m_bLevelUpSent = false;
  removeLoadingIcon();
  GameApp* app = GameApp::shared();
  const LevelUpKind* k = levelUpKindByShop(m_nLevelUpKind);
  // The id is used as an array index further down, so it is checked against kWeapons here.
  if (!record || !app || !k || m_nActionWeapon < 0 || m_nActionWeapon >= GameApp::kWeapons) {
    eng::log("CCSceneStore: level-up answer %d without a next level", result);
    showLevelUpRefusal(kTextLevelUpFailed);
    return;
  }
  if (result == 2) {
    showLevelUpRefusal(kTextLevelUpFailed);
    return;
  }
  if (result != 1) {
    eng::log("CCSceneStore: level-up answer %d", result);
    showLevelUpRefusal(kTextGeneric);
    return;
  }
  // The order matters: the level rises before the save, and before the screen and popup are
  // rebuilt, since both read it. The old popup is closed before its replacement opens with instant
  // set to 1. No gold is deducted here; the labels show what m_nUserData holds.
  app->m_nWeaponState[k->stateRow][m_nActionWeapon] = app->m_nWeaponState[k->stateRow][m_nActionWeapon] + 1;
  updateMoneyLabels();
  app->SaveSaveWeaponInfo();
  showMessage(kMessages[m_nLevelUpKind - 1], kLevelMsg, ENG_CALLN(CCSceneStore::callbackSprItemMsg));
  closeBuyPopup();
  setMenuItemAndScreen();
  levelUpWeaponPopup(m_nWeaponTab, 1, 0, 0, 0);
}

// --- the tier upgrade ---

void CCSceneStore::UIButtonUpgradeWeaponType0Callback(eng::Ref*) { askUpgrade(0); }
void CCSceneStore::UIButtonUpgradeWeaponType1Callback(eng::Ref*) { askUpgrade(1); }

// Asks for confirmation of a tier upgrade. The price is the fixed kTierPrice, and the gold on hand
// decides both the text and what the OK button does.
void CCSceneStore::askUpgrade(int panel) {
  if (m_bPopupOpen) return;
  PlaySoundEffect(kPopupButtonSound);
  lock();
  eng::log(" menu->setEnabled(false)");
  if (eng::Menu* menu = popupMenu(this)) menu->setEnabled(false);
  // The hint arrow goes away once its button is used; addWeaponButtons puts it back on a later
  // rebuild if the upgrade is still due.
  removeChildByTag(panel == 0 ? kTagArrowMain : kTagArrowSecond, true);
  m_nActionWeapon = upgradeWeapon(panel);
  GameApp* app = GameApp::shared();
  if (!app || !app->GetWeaponInfo(m_nActionWeapon, 0)) {
    eng::log("CCSceneStore: weapon %d has no level-0 record, no upgrade", m_nActionWeapon);
    unlock();
    return;
  }
  const std::string price = changeReal3PointComa(kTierPrice);
  // The text names the tier to be reached, so a weapon at tier 0 shows 1. With too little gold,
  // text 21 and the gold purchase callback replace text 22 and the upgrade.
  const int tier = weaponState(WeaponState::kTier, m_nActionWeapon) + 1;
  const bool enough = app->m_nUserData[UserData::kGold] >= kTierPrice;
  const int textId = enough ? 22 : 21;
  showShortagePopup(textId,
                    enough ? ENG_MENU(CCSceneStore::OkGoToUpgradePopUpCallback)
                           : ENG_MENU(CCSceneStore::OkGoldBuyPopUpCallback),
                    store::formatIntText(app->GetTextData(static_cast<uint8_t>(textId)), tier, price.c_str()));
}

// Reached through the confirmation that askUpgrade offers when gold suffices, so gold is not
// compared again. If the record is gone or the send fails, the icon and the lock are undone here,
// as no answer will follow to do it.
void CCSceneStore::OkGoToUpgradePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePopup(this, popup_ids::kWeaponPurchase);
  placeLoadingIcon(true);
  GameApp* app = GameApp::shared();
  const ST_WEAPON_INFO* base = app ? app->GetWeaponInfo(m_nActionWeapon, 0) : nullptr;
  if (!base || !SendLevelUP(base->nWeaponId, kLevelUpTier)) {
    removeLoadingIcon();
    unlock();
  }
}

void CCSceneStore::LevelUpWeaponOnNewHttpRequestCompleted(eng::Node*, void* data) {
  GameApp* app = GameApp::shared();
  // data points to a single result byte. A null pointer counts as 0 and so ends as a refusal.
  const uint8_t result = data ? *static_cast<const uint8_t*>(data) : 0;
  if (!app || !app->GetWeaponInfo(m_nActionWeapon, 0) || m_nActionWeapon < 0 ||
      m_nActionWeapon >= GameApp::kWeapons) {
    m_bLevelUpSent = false;
    removeLoadingIcon();
    showLevelUpRefusal(kTextGeneric);
    return;
  }
  if (result != 1) {
    eng::log("CCSceneStore: tier upgrade answer %d", result);
    m_bLevelUpSent = false;
    removeLoadingIcon();
    showLevelUpRefusal(kTextLevelUpFailed);
    return;
  }
  PlaySoundEffect("ui/EFF_UI_Button_Buy");
  showMessage("shop/msg/msg_weapon_levelup.png", kLevelMsg, ENG_CALLN(CCSceneStore::callbackSprWeaponLevelUpMsg));
  // Tier 2 is the last one, so a further success leaves it there. The save comes after the change
  // so that the new tier is what gets stored.
  if (app->m_nWeaponState[WeaponState::kTier][m_nActionWeapon] < 2)
    app->m_nWeaponState[WeaponState::kTier][m_nActionWeapon] = app->m_nWeaponState[WeaponState::kTier][m_nActionWeapon] + 1;
  app->SaveSaveWeaponInfo();
}
