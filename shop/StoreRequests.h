#pragma once
// The shop's requests to the game server; each says whether it went out.
#include <cstdint>

namespace store {

bool sendGameStart(uint8_t mode);                 // 2/4: 0 endless, 1 stage play
bool sendLevelUp(uint8_t weapon, uint8_t kind);   // 2/5: weapon 255 kind 0 is the HP level
bool sendBuyWeapon(uint8_t weapon);               // 2/6
bool sendEquip(uint8_t weapon, bool equip);       // 2/7
bool sendBuyItem(uint8_t type);                   // 4/2 from the shop (origin 1)

}  // namespace store
