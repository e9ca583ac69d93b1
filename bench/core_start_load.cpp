// Start-up reads: the five data tables and the main save file, as launching does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "app/AppRoot.h"
#include "core/GameApp.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

GameApp& benchApp() {
  static GameApp* app = [] {
    eng::files::setAssetRoot(ZD_BINARY_DIR "/assets");
    char dir[] = "/tmp/zd_bench_XXXXXX";
    eng::files::setWritableDir(mkdtemp(dir) ? dir : "/tmp");
    eng::setLogSink([](const std::string&) {});
    app_root::install();  // the scene road and the server link, as the start-up installs them
    auto* a = new GameApp();
    a->GameLoadData();  // first launch writes the save file the loop reads back
    return a;
  }();
  return *app;
}

void BM_LoadTablesAndSave(benchmark::State& state) {
  GameApp& app = benchApp();
  for (auto _ : state) {
    app.m_vtWeaponInfo.clear();
    app.m_vtItemInfo.clear();
    app.m_vtZombieInfo.clear();
    for (auto& list : app.m_vtStarInfo) list.clear();
    app.LoadWeaponInfo();
    app.LoadTextData();
    app.LoadItemInfo();
    app.LoadStarInfo();
    app.LoadZombieInfo();
    app.GameLoadData();
    benchmark::DoNotOptimize(app.m_vtText.data());
  }
  if (app.m_vtText.empty() || app.m_vtWeaponInfo.empty()) state.SkipWithError("sample tables not found");
}
BENCHMARK(BM_LoadTablesAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
