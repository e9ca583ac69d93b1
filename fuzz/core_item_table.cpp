// data/Item.dat reader: names and descriptions must end inside their fields.
#include <cstring>

#include "core/DataTables.h"
#include "fuzz/core_table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = FuzzApp();
  app.m_vtItemInfo.clear();
  ParseItemTable(data, size, app.m_vtItemInfo);
  for (const ST_ITEM_INFO& it : app.m_vtItemInfo) {
    // strnlen returns the full field size only when it finds no zero byte, so equality means an
    // unterminated text.
    if (strnlen(it.szName, sizeof it.szName) == sizeof it.szName) __builtin_trap();
    if (strnlen(it.szDesc, sizeof it.szDesc) == sizeof it.szDesc) __builtin_trap();
  }
  if (const ST_ITEM_INFO* it = app.GetItemInfo(FuzzTailInt(data, size, 0))) {
    // The volatile result keeps the compiler from dropping the reads of the found record.
    volatile size_t n = strlen(it->szName) + strlen(it->szDesc);
    (void)n;
  }
  return 0;
}
