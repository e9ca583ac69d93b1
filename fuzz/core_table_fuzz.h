#pragma once
// One application object for every run of a table fuzzer: its lists take the parsed
// records and its lookups run over them.
#include <cstdint>
#include <cstring>

#include "app/AppRoot.h"
#include "core/GameApp.h"

inline GameApp& FuzzApp() {
  static GameApp* app = [] {
    app_root::install();  // the scene road and the server link, as the start-up installs them
    return new GameApp();
  }();
  return *app;
}

// Reads an int from the fuzz input's last bytes, so lookups get hostile arguments too.
inline int FuzzTailInt(const uint8_t* data, size_t size, size_t which) {
  int32_t v = 0;
  if (size >= 4 * (which + 1)) memcpy(&v, data + size - 4 * (which + 1), 4);
  return v;
}
