// The main save file's layout: a file that is taken must write back to the same bytes.
#include <cstdint>
#include <vector>

#include "core/GameDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GAME_DATA_FILE f;
  if (ParseGameDataFile(data, size, f) != GameDataError::Ok) return 0;
  std::vector<uint8_t> again = BuildGameDataFile(f);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) __builtin_trap();
  return 0;
}
