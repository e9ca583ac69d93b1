// A whole stage play, stage 1-9, played by the host's scripted player with no server:
// game seconds per real second over the play (or its first ten minutes while a play
// cannot end), and the frame cost of the busiest second of it. The game's frame (touch
// dispatch included) and the scripted player's look at the screen are timed apart. The
// player carries what the campaign of world 1 has by then: the starting rifle with two
// levels of power and one each of reload and magazine bought, the pistol, the special gun
// bought in the first shop visit, the barricade raised two levels, and the items it holds
// for the play (two magazines, a medkit, an air support), and wins.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "AutoPlayer.h"
#include "BattleEntry.h"
#include "app/AppRoot.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 60 * 600;
// Weapon id, tier and levels of power, reload and magazine: the rifle, the pistol and the
// special gun; the barricade's level; carried items by type (magazines, medkit, air support).
struct KitWeapon {
  int id, tier, power, reload, magazine;
};
constexpr KitWeapon kKit[] = {{0, 0, 2, 1, 1}, {3, 0, 0, 0, 0}, {8, 0, 0, 0, 0}};
constexpr int kHpLevel = 2;
constexpr int kItems[GameApp::kPlayItems] = {0, 2, 1, 1, 0, 0, 0};
constexpr const char* kStage = "1-9";


bool inBattle() {
  eng::Scene* s = eng::Director::shared().getRunningScene();
  return s && !s->getChildren().empty() && !std::strcmp(s->getChildren().front()->className(), "HelloWorld");
}

void BM_StagePlayScripted(benchmark::State& state) {
  eng::setLogSink([](const std::string&) {});
  double gameSeconds = 0, wallSeconds = 0, busiest = 0, frameSeconds = 0, playerSeconds = 0;
  long long timedFrames = 0;
  int kills = 0, plays = 0, won = 0;
  for (auto _ : state) {
    eng::Director& d = eng::Director::shared();
    d.reset();
    d.setFrameSize(960, 640);
    d.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
    d.setContentScaleFactor(2.0f);
    eng::files::setAssetRoot(ZD_BINARY_DIR "/assets");
    eng::files::setWritableDir(ZD_BINARY_DIR "/bench-data");  // the play's save files
    // The battle seeds its draws from the clock: one fixed second makes every play alike.
    eng::platform::setTimeSource([] { return static_cast<time_t>(1767225600); });
    app_root::install();  // the scene road and the server link, as the start-up installs them
    auto app = std::make_unique<GameApp>();
    app->LoadTextData();
    app->LoadZombieInfo();
    app->LoadItemInfo();
    app->LoadStarInfo();
    app->m_nUserData[UserData::kTutorialDone] = 1;
    app->m_nHpLevel = kHpLevel;
    host::BattleChoice choice;
    host::parseBattle(kStage, choice);
    for (const KitWeapon& w : kKit) {
      // Owned and equipped; the tier and the levels as the shop leaves them.
      const int rows[6] = {1, 1, w.tier, w.power, w.reload, w.magazine};
      for (int row = 0; row < 6; ++row) app->m_nWeaponState[row][w.id] = rows[row];
    }
    std::copy(std::begin(kItems), std::end(kItems), choice.items.begin());
    host::enterBattle(choice);
    host::AutoPlayer player;
    player.setReport(false);
    const auto start = std::chrono::steady_clock::now();
    auto second = start;
    int frames = 0;
    d.stepFrame(kFrame);
    while (inBattle() && frames < kMaxFrames) {
      const auto t0 = std::chrono::steady_clock::now();
      d.stepFrame(kFrame);
      const auto t1 = std::chrono::steady_clock::now();
      player.onFrame();
      const auto t2 = std::chrono::steady_clock::now();
      frameSeconds += std::chrono::duration<double>(t1 - t0).count();
      playerSeconds += std::chrono::duration<double>(t2 - t1).count();
      ++timedFrames;
      if (++frames % 60 == 0) {
        const auto now = std::chrono::steady_clock::now();
        busiest = std::max(busiest, std::chrono::duration<double>(now - second).count() / 60);
        second = now;
      }
    }
    player.onFrame();
    player.finish();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += frames * kFrame;
    kills += player.lastPlay().kills;
    won += player.lastPlay().won ? 1 : 0;
    ++plays;
    d.reset();
    app.reset();
  }
  state.counters["game_s_per_real_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
  state.counters["game_s"] = plays ? gameSeconds / plays : 0;
  state.counters["kills"] = plays ? static_cast<double>(kills) / plays : 0;
  state.counters["won"] = plays ? static_cast<double>(won) / plays : 0;
  state.counters["busiest_frame_us"] = busiest * 1e6;
  const double perFrame = timedFrames ? 1e6 / static_cast<double>(timedFrames) : 0;
  state.counters["game_frame_us"] = frameSeconds * perFrame;
  state.counters["player_look_us"] = playerSeconds * perFrame;
  eng::setLogSink(nullptr);
  eng::platform::setTimeSource(nullptr);
}
BENCHMARK(BM_StagePlayScripted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
