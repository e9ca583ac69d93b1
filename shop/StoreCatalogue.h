#pragma once
// The shop's fixed data: weapons by tab, their texts and stat bases, the items it sells
// and where their counts live in the application object.
#include <cstdint>
#include <string>

namespace store {

// Item types the shop sells for gold (the capsule is type 4).
inline constexpr int kItemTypes[7] = {0, 1, 2, 3, 7, 8, 9};
inline constexpr int kCapsuleType = 4;

// The m_nUserData entry of an item type's count, or -1 for a type the shop does not count.
int itemEntry(int type);
// The counter label tag of an item type (1400-1403, 1404 capsules, 1407-1409), or -1.
int counterTag(int type);

struct WeaponEntry {
  int id;
  int tab;  // 0 main, 1 secondary, 2 special
  int slot;  // place in the tab's list
  bool gold;  // paid in gold, else medals
  int nameText, descText;
  int powerBase, reloadBase, bulletsBase, fourth;
};
inline constexpr int kShopWeapons = 12;  // every id but 7
extern const WeaponEntry kWeapons[kShopWeapons];

// A WeaponState row of a weapon; 0 for ids out of range.
int weaponState(int row, int id);
// The catalogue entry of a weapon id, or null (id 7 and ids out of range).
const WeaponEntry* weaponEntry(int id);
// Weapons of each slot in the order the main screen looks for the equipped one.
inline constexpr int kSlotOrder[3][5] = {{0, 1, 9, 10, 2}, {3, 4, 11, 12, 5}, {6, 8, -1, -1, -1}};

// The weapon popups' picture folder, and a picture in it ("power_frame.png").
inline constexpr const char* kWeaponPopupDir = "shop/buy_and_change_weapon/";
std::string weaponPopupPicture(const char* name);
// The popup's picture of a weapon at a tier, equipped or not; a tier or flag out of range
// shows tier 0, not equipped, and an unknown weapon the empty tile.
std::string weaponPicture(int id, int tier, int equipped);

// Logs every item or weapon record the shop names that the loaded tables lack.
void logMissingRecords();

}  // namespace store
