#pragma once
// Byte layouts of the two cache files written after server answers: "data\GameStageData"
// (the world stage lists) and "data\SaveWeapon" (the owned weapons' grid columns). The
// game never loads them (the server sends the same state at every login); the readers
// here are the layouts' other half, so a file can be checked against its writer. Pure
// data: no logging, no globals.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Records.h"

constexpr int kCacheWorlds = 7;
constexpr int kCacheWeapons = 13;
constexpr int kCacheWeaponRows = 6;  // owned, equipped, tier, power, reload, magazine

using StageLists = std::vector<ST_STAGE_INFO>[kCacheWorlds];
using WeaponGrid = int32_t[kCacheWeaponRows][kCacheWeapons];

// Up to the last non-empty world, each list cut at 255 entries, 40 bytes a stage.
std::vector<uint8_t> BuildStageDataFile(const StageLists& lists);
// False (and `out` untouched) unless the bytes are exactly what the writer makes of some lists.
bool ParseStageDataFile(const uint8_t* data, size_t size, StageLists& out);

// A 7-byte entry per weapon whose owned value is above 0, in id order: the id, then the
// low byte of each row.
std::vector<uint8_t> BuildWeaponFile(const WeaponGrid& grid);
// False (and `out` untouched) unless the bytes are exactly what the writer makes of some grid.
bool ParseWeaponFile(const uint8_t* data, size_t size, WeaponGrid& out);
