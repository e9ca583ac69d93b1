// data/zombie.dat reader and its lookup with the first-record fallback.
#include "core/DataTables.h"
#include "fuzz/core_table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = FuzzApp();
  app.m_vtZombieInfo.clear();
  ParseZombieTable(data, size, app.m_vtZombieInfo);
  const ST_ZOMBIE_INFO* z = app.GetZombieInfo(FuzzTailInt(data, size, 0));
  if ((z == nullptr) != app.m_vtZombieInfo.empty()) __builtin_trap();
  return 0;
}
