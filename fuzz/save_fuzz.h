#pragma once
// One application object for every run of a save-file fuzzer, in a private writable
// folder, and the checks on what it wrote there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppRoot.h"
#include "core/GameApp.h"
#include "fuzz/fuzz_dir.h"
#include "engine/Files.h"
#include "engine/Log.h"

inline std::string& SaveFuzzDir() {
  static std::string dir;
  return dir;
}

inline GameApp& SaveFuzzApp() {
  static GameApp* app = [] {
    eng::setLogSink([](const std::string&) {});
    static std::string dir = FuzzTempDir("zd-fuzz-save");
    SaveFuzzDir() = dir + "/";
    eng::files::setWritableDir(SaveFuzzDir());
    std::atexit([] { std::filesystem::remove_all(SaveFuzzDir()); });
    app_root::install();  // the scene road and the server link, as the start-up installs them
    return new GameApp();
  }();
  return *app;
}

inline void PutSave(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(SaveFuzzDir() + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
inline void RemoveSave(const char* name) {
  std::error_code ec;
  std::filesystem::remove(SaveFuzzDir() + name, ec);
}

// The file `name` holds exactly `size` bytes equal to `data`.
inline void ExpectSavedAs(const char* name, const uint8_t* data, size_t size) {
  std::vector<uint8_t> saved;
  if (!eng::files::readFile(SaveFuzzDir() + name, saved)) __builtin_trap();
  if (saved.size() != size || (size && std::memcmp(saved.data(), data, size) != 0)) __builtin_trap();
}

inline ST_STAGE_INFO SentinelStage() {
  ST_STAGE_INFO s{};
  s.nScore = -1;
  s.nStage = 99;
  s.nValue3 = 12345;
  return s;
}
inline bool SameStage(const ST_STAGE_INFO& a, const ST_STAGE_INFO& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
