// data/Weapon.dat reader and its lookup.
#include "core/DataTables.h"
#include "fuzz/core_table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = FuzzApp();
  app.m_vtWeaponInfo.clear();
  ParseWeaponTable(data, size, app.m_vtWeaponInfo);
  // The last four bytes give the first argument and the four before them the second; either is 0
  // when the input is too short.
  if (const ST_WEAPON_INFO* w = app.GetWeaponInfo(FuzzTailInt(data, size, 0), FuzzTailInt(data, size, 1))) {
    volatile int power = w->nPower;
    (void)power;
  }
  return 0;
}
