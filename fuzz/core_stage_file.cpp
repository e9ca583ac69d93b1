// The stage cache file's layout: a file that is taken must write back to the same bytes
// through the application object's writer; a refused one must leave the lists untouched.
#include <cstdint>
#include <vector>

#include "core/CacheFiles.h"
#include "fuzz/save_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = SaveFuzzApp();
  for (auto& list : app.m_vtStage) list.assign(1, SentinelStage());
  if (!ParseStageDataFile(data, size, app.m_vtStage)) {
    for (const auto& list : app.m_vtStage)
      if (list.size() != 1 || !SameStage(list[0], SentinelStage())) __builtin_trap();
    return 0;
  }
  app.GameSaveStageData();
  ExpectSavedAs("data\\GameStageData", data, size);
  return 0;
}
