// data/StageStar.dat reader and the star lookups with any world, stage, code and score.
#include "core/DataTables.h"
#include "fuzz/core_table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = FuzzApp();
  for (auto& list : app.m_vtStarInfo) list.clear();
  ParseStarTable(data, size, app.m_vtStarInfo, GameApp::kWorlds);
  int a = FuzzTailInt(data, size, 0);
  int b = FuzzTailInt(data, size, 1);
  int stars = app.GetStageStarInfo1(a, b);
  if (stars < 0 || stars > 6) __builtin_trap();
  volatile const ST_STAR_INFO* r = app.GetStageStarInfo(a, b);
  (void)r;
  return 0;
}
