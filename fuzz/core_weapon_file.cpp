// The weapon cache file's layout: a file that is taken must write back to the same bytes
// through the application object's writer; a refused one must leave the grid untouched.
#include <cstdint>

#include "core/CacheFiles.h"
#include "fuzz/save_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kSentinel = -7;
  WeaponGrid grid;
  for (auto& row : grid)
    for (int32_t& v : row) v = kSentinel;
  if (!ParseWeaponFile(data, size, grid)) {
    for (const auto& row : grid)
      for (int32_t v : row)
        if (v != kSentinel) __builtin_trap();
    return 0;
  }
  GameApp& app = SaveFuzzApp();
  for (int row = 0; row < kCacheWeaponRows; ++row)
    for (int id = 0; id < kCacheWeapons; ++id) app.m_nWeaponState[row][id] = grid[row][id];
  app.SaveSaveWeaponInfo();
  ExpectSavedAs("data\\SaveWeapon", data, size);
  return 0;
}
