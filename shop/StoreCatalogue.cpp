/*
 * Holds the shop's weapon table and maps item types and weapon ids to count entries, label tags
 * and picture names. Weapons are found by searching for their id, and an unknown one gives null or
 * the empty tile. logMissingRecords compares the loaded tables with this data.
 */
#include "shop/StoreCatalogue.h"

#include <cstdio>

#include "core/GameApp.h"
#include "engine/Log.h"

namespace store {

// Ordered by tab and slot, not by id: id 9 is in the fourth row, so an id cannot serve as an
// index.
const WeaponEntry kWeapons[kShopWeapons] = {
    {0, 0, 0, true, 69, 1, 80, 75, 85, 130},     {1, 0, 1, true, 70, 3, 110, 80, 85, 115},
    {2, 0, 2, false, 71, 4, 100, 75, 130, 190},  {9, 0, 3, false, 72, 2, 110, 100, 80, 160},
    {10, 0, 4, true, 73, 3, 125, 80, 95, 125},   {3, 1, 0, true, 74, 5, 110, 90, 30, 40},
    {4, 1, 1, true, 94, 7, 90, 100, 75, 140},    {5, 1, 2, false, 95, 8, 185, 60, 25, 40},
    {11, 1, 3, true, 37, 5, 130, 90, 50, 40},    {12, 1, 4, false, 128, 6, 120, 105, 50, 40},
    {6, 2, 0, false, 96, 9, 190, 60, 20, 40},    {8, 2, 1, true, 121, 10, 140, 100, 30, 80},
};

int itemEntry(int type) {
  return type == kCapsuleType ? UserData::kCapsules : UserData::stockEntry(type);
}

int counterTag(int type) {
  const int entry = itemEntry(type);
  // Tested first, so that an uncounted type does not get a tag made from its number.
  if (entry < 0) return -1;
  return type == kCapsuleType ? 1404 : 1400 + type;
}

const WeaponEntry* weaponEntry(int id) {
  for (const WeaponEntry& w : kWeapons)
    if (w.id == id) return &w;
  return nullptr;
}

std::string weaponPopupPicture(const char* name) { return std::string(kWeaponPopupDir) + name; }

std::string weaponPicture(int id, int tier, int equipped) {
  if (!weaponEntry(id)) return "shop/buy_and_change_weapon/weapon_bg.png";
  // For example, weapon 9 with tier 5 and flag 1 gives weapon_9_0_1.png.
  if (tier < 0 || tier > 2) tier = 0;
  if (equipped != 1) equipped = 0;
  char name[64];
  std::snprintf(name, sizeof name, "shop/buy_and_change_weapon/weapon_%d_%d_%d.png", id, tier, equipped);
  return name;
}

void logMissingRecords() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  for (int type : {0, 1, 2, 3, 4, 7, 8, 9})
    if (!app->GetItemInfo(type)) eng::log("CCSceneStore: item %d has no record in the item table", type);
  for (const WeaponEntry& w : kWeapons)
    if (!app->GetWeaponInfo(w.id, 0)) eng::log("CCSceneStore: weapon %d has no level-0 record", w.id);
}

// Only the id is checked; the row must be one that m_nWeaponState has.
int weaponState(int row, int id) {
  GameApp* app = GameApp::shared();
  return app && id >= 0 && id < GameApp::kWeapons ? static_cast<int>(app->m_nWeaponState[row][id]) : 0;
}

}  // namespace store
