// data/TextData.dat reader: every text ends inside its field and holds no backslash-n pair.
#include <cstring>

#include "core/DataTables.h"
#include "fuzz/core_table_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = FuzzApp();
  app.m_vtText.clear();
  ParseTextTable(data, size, app.m_vtText);
  for (const ST_TEXT_DATA& t : app.m_vtText) {
    size_t n = strnlen(t.szText, sizeof t.szText);
    if (n == sizeof t.szText) __builtin_trap();
    // Writing the bound as i + 1 < n keeps an empty text out of the loop; n - 1 would wrap to a
    // huge count.
    for (size_t i = 0; i + 1 < n; ++i)
      if (t.szText[i] == '\\' && t.szText[i + 1] == 'n') __builtin_trap();
  }
  // The cast keeps only the low byte, so 257 looks up text 1.
  if (const char* s = app.GetTextData(static_cast<uint8_t>(FuzzTailInt(data, size, 0)))) {
    volatile size_t n = strlen(s);
    (void)n;
  }
  return 0;
}
