#pragma once
// Fixed-size records of the data tables and of the server's lists. The table
// records are copied byte for byte from the asset files: packed, little-endian.
#include <cstdint>

#pragma pack(push, 1)

// data/Weapon.dat, one per weapon id and level.
struct ST_WEAPON_INFO {
  uint8_t reserved0;
  uint8_t nWeaponId;     // 0 to 12
  uint8_t nSlotKind;     // 1 main, 2 secondary, 3 special
  uint8_t reserved3[25];
  uint8_t nLevel;        // 0 is the base record
  uint8_t nPower;
  int32_t nPowerPrice;   // price of the next power level
  float fFireSpeed;      // seconds between two shots
  float fReloadTime;     // seconds
  int32_t nReloadPrice;
  uint8_t nMagazine;
  int32_t nMagazinePrice;
  int32_t nFireCount;    // magazines per play
  uint8_t nBonus;
  int32_t nGoldPrice;
  uint8_t nMedalPrice;
  uint8_t reserved61[4];
};
static_assert(sizeof(ST_WEAPON_INFO) == 65);

// data/zombie.dat, one per enemy id.
struct ST_ZOMBIE_INFO {
  uint16_t nId;
  uint8_t reserved2[25];
  uint8_t nDamage;       // per strike on the barricade
  uint8_t nAttackTime;   // seconds between strikes
  uint16_t nHp;
  uint8_t nDefence;
  uint8_t nWalkTime;     // seconds
  uint16_t nReward;      // score
  uint8_t nExtra;        // gold dropped by a kill
};
static_assert(sizeof(ST_ZOMBIE_INFO) == 36);

// data/Item.dat, one per item type.
struct ST_ITEM_INFO {
  uint8_t nType;
  uint16_t nPrice;
  uint8_t reserved3[2];
  char szName[21];
  char szDesc[61];
};
static_assert(sizeof(ST_ITEM_INFO) == 87);

// data/StageStar.dat, one per stage of a world; a group per world.
struct ST_STAR_INFO {
  uint8_t nStage;        // 1 to 9
  int32_t nStarScore[6]; // scores for 1 to 6 stars
  uint8_t reserved25[2];
  uint16_t nStageValue;  // copied into the stage list entries
};
static_assert(sizeof(ST_STAR_INFO) == 29);

// data/TextData.dat, one per text id.
struct ST_TEXT_DATA {
  uint8_t nId;
  char szText[255];
};
static_assert(sizeof(ST_TEXT_DATA) == 256);

#pragma pack(pop)

// One stage of a world as the game server reports it (also the stage file's layout).
struct ST_STAGE_INFO {
  int32_t nScore;      // best score
  int32_t nOpen;       // 1 open
  int32_t nStar;       // 0 to 6
  int32_t nStage;      // stage number within the world
  int32_t nKind;       // special-wave kind
  int32_t nCost;       // play-energy cost
  int32_t nValue1;
  int32_t nStarValue;  // from the star table
  int32_t nValue2;
  int32_t nValue3;
};
static_assert(sizeof(ST_STAGE_INFO) == 40);

// One gift of the mailbox. The two texts are owned by the list (new[] / delete[]).
struct ST_MAIL_INFO {
  int32_t nMailId;
  uint8_t nKind;
  uint8_t nLine;
  int32_t nAmount;
  char* pText1;
  char* pText2;
};

// One top-up product.
struct ST_CHARGE_INFO {
  uint8_t nCode;
  uint8_t nSpare;
  uint8_t nPicture;
  char szName[256];
  int32_t nAmount;
  int32_t nPrice;
};

// The weapon ids of each slot kind (nSlotKind 1, 2, 3); id 7, the battle's uber weapon, is in none.
inline constexpr int kMainWeapons[] = {0, 1, 2, 9, 10};
inline constexpr int kSecondaryWeapons[] = {3, 4, 5, 11, 12};
inline constexpr int kSpecialWeapons[] = {6, 8};

template <int N>
constexpr bool isWeaponIn(const int (&group)[N], int id) {
  for (int member : group)
    if (member == id) return true;
  return false;
}
