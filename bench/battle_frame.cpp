// One frame of a stage play in its busiest phase: N live objects of mixed kinds made
// by the battle's creators, the whole HUD and every play timer running. Also counts
// heap allocations per frame once nothing spawns any more. The floor does the same
// per-object work on flat arrays, so the engine's share shows in one run.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/AppRoot.h"
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "enemies/CCObjectMonster.h"
#include "engine/Engine.h"

using bench::g_allocs;

namespace {

constexpr int kCounts[] = {30, 100, 300, 1000, 3000};
// Script types of the mix: the kinds that stay on the field (flyers, swimmers, thieves and
// the crazy zombie leave it within the warm-up): walkers, template walkers, specials,
// the kite, SWAT men and cars, a mini-boss.
constexpr uint16_t kMix[] = {1, 2, 4, 5, 7, 50, 51, 52, 53, 35, 72, 29, 30, 31, 9, 63, 11, 61, 62, 6, 26};

enum class Load { Walk, Quiet, Fire, Tap };

// With Quiet, every enemy is paused after the warm-up, so the frame holds only the
// battle's own work: the HUD, the play timers and the field's tree. With Fire, the
// fire button is held on the busiest phase: a hit test against the field per shot.
// With Tap, a touch goes down and up on the battlefield every frame.
void runBattleFrames(benchmark::State& state, Load load) {
  const int live = static_cast<int>(state.range(0));
  const bool quiet = load == Load::Quiet;
  const bool firing = load == Load::Fire;
  eng::Director& d = eng::Director::shared();
  d.reset();
  d.setFrameSize(960, 640);
  d.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
  d.setContentScaleFactor(2.0f);
  eng::setLogSink([](const std::string&) {});
  eng::files::setAssetRoot(ZD_BINARY_DIR "/assets");
  app_root::install();  // the scene road and the server link, as the start-up installs them
  auto app = std::make_unique<GameApp>();
  app->LoadTextData();
  app->LoadZombieInfo();
  app->LoadItemInfo();
  app->LoadStarInfo();
  app->m_bStageMode = true;
  app->m_nStageSel[StageSel::kBattleWorld] = app->m_nStageSel[StageSel::kShownWorld] = 4;
  app->m_nStageSel[StageSel::kBattleStage] = 5;
  app->m_nUserData[UserData::kTutorialDone] = 1;
  for (int flag : {UserData::kGuideSupplyCrate, UserData::kGuideUberGauge, UserData::kGuideThief, UserData::kGuideSwatCar,
                   UserData::kGuideDuck, UserData::kGuideKite, UserData::kGuideCrossZombie, UserData::kGuideRedZombie,
                   UserData::kGuideBlueZombie, UserData::kGuideMiniZombie, UserData::kGuideRedHeadZombie})
    app->m_nUserData[flag] = 1;
  app->m_nWeaponState[WeaponState::kEquipped][1] = 1;
  d.runWithScene(HelloWorld::scene());
  d.stepFrame(1.0f / 60);
  auto* battle = dynamic_cast<HelloWorld*>(d.getRunningScene()->getChildByTag(4));
  if (!battle) {
    state.SkipWithError("no battle layer");
    return;
  }
  // Past the mission briefing: its start button, then the 2.1 s start banner.
  battle->ReadyStageGameCallback(nullptr);
  for (int i = 0; i < 60 * 3 && battle->m_nPlayState != 2; ++i) d.stepFrame(1.0f / 60);
  // The wave: N records, one every frame, then nothing is left to spawn.
  auto& wave = battle->m_vtStageWave[0];
  wave.clear();
  for (int i = 0; i < live; ++i)
    wave.push_back(ST_WAVE_INFO{static_cast<uint8_t>(i % 5), 0, kMix[i % (sizeof kMix / sizeof kMix[0])]});
  battle->m_nWaveSpawned = 0;
  battle->getMonsterCountData();
  // The barricade stands through the warm-up, so its damage stays part of every frame.
  battle->m_nLife = battle->m_nLifeMax = 1000000000;
  // Warm up: everything spawned, the walkers reach the barricade and strike.
  for (int i = 0; i < live + 60 * 45; ++i) d.stepFrame(1.0f / 60);

  if (quiet)
    for (eng::Node* c : battle->m_pBgSprite->getChildren())
      if (auto* m = dynamic_cast<CCObjectMonster*>(c)) m->pauseZombie();
  for (int i = 0; i < 60; ++i) d.stepFrame(1.0f / 60);

  if (firing) {
    // The view on the barricade, the sight on the body of a walker there, rounds for the
    // whole run, and no kills, so that every shot is tested against all N.
    battle->m_pBgSprite->setPositionX(0);
    for (eng::Node* c : battle->m_pBgSprite->getChildren())
      if (auto* m = dynamic_cast<CCObjectMonster*>(c)) m->m_nHp = 1000000000;
    eng::Vec2 target(735, 150);
    for (eng::Node* c : battle->m_pBgSprite->getChildren())
      if (auto* m = dynamic_cast<CCObjectMonster*>(c); m && !m->m_bDead && m->m_nKind == MonsterKind::NormalZom) {
        target = m->getPosition() + eng::Vec2(-10, -25);
        break;
      }
    const eng::Vec2 aim = battle->convertToNodeSpace(battle->m_pBgSprite->convertToWorldSpace(target));
    battle->m_pSight->setPosition(std::clamp(aim.x, 40.0f, 440.0f), std::clamp(aim.y, 20.0f, 300.0f));
    battle->m_nBullets[battle->m_nGunType] = 100000000;
    battle->m_nMainAmmo = 100000000;
    d.queueTouchBegan(battle->m_pFireButton->getWorldPosition());
    d.stepFrame(1.0f / 60);
  }
  const uint64_t before = g_allocs.load();
  const int shotsBefore = battle->m_nBullets[battle->m_nGunType];
  const int killsBefore = battle->m_nKillCount;
  uint64_t frames = 0;
  const eng::Vec2 tap(240, 200);
  for (auto _ : state) {
    if (load == Load::Tap) {
      d.queueTouchBegan(tap);
      d.queueTouchEnded(tap);
    }
    d.stepFrame(1.0f / 60);
    ++frames;
  }
  const uint64_t allocs = g_allocs.load() - before;
  int alive = 0;
  for (eng::Node* c : battle->m_pBgSprite->getChildren())
    if (auto* m = dynamic_cast<CCObjectMonster*>(c); m && !m->m_bDead) ++alive;
  state.counters["live"] = alive;
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(alive ? alive : 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (firing) {
    state.counters["shots"] = shotsBefore - battle->m_nBullets[battle->m_nGunType];
    state.counters["kills"] = battle->m_nKillCount - killsBefore;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  d.reset();
  app.reset();
  eng::setLogSink(nullptr);
}
void counts(benchmark::internal::Benchmark* b) {
  for (int n : kCounts) b->Arg(n);
  b->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}
void BM_BattleFrame(benchmark::State& state) { runBattleFrames(state, Load::Walk); }
void BM_BattleFrameEnemiesPaused(benchmark::State& state) { runBattleFrames(state, Load::Quiet); }
void BM_BattleFrameFiring(benchmark::State& state) { runBattleFrames(state, Load::Fire); }
void BM_BattleFrameTap(benchmark::State& state) { runBattleFrames(state, Load::Tap); }
BENCHMARK(BM_BattleFrame)->Apply(counts);
BENCHMARK(BM_BattleFrameEnemiesPaused)->Apply(counts);
BENCHMARK(BM_BattleFrameFiring)->Apply(counts);
BENCHMARK(BM_BattleFrameTap)->Apply(counts);

// The floor: the same per-object work of a frame on flat arrays. Each object walks to
// its goal in 1 s moves, then strikes every attack interval; a strike costs the
// barricade its damage. With `firing`, a shot a frame tests its bullet against every
// object's body and head rectangles.
struct FlatField {
  std::vector<float> x, y, goal, step, moveLeft, attackLeft;
  std::vector<int> hp;
  long long life = 1000000000;
};

void BM_Floor(benchmark::State& state, bool firing) {
  const auto n = static_cast<size_t>(state.range(0));
  FlatField f;
  for (auto* v : {&f.x, &f.y, &f.goal, &f.step, &f.moveLeft, &f.attackLeft}) v->resize(n);
  f.hp.assign(n, 1000000000);
  for (size_t i = 0; i < n; ++i) {
    f.x[i] = static_cast<float>(i % 97);
    f.y[i] = 80.0f + static_cast<float>(i % 5) * 20;
    f.goal[i] = 750;
    f.step[i] = 25;
    f.moveLeft[i] = static_cast<float>(i % 60) / 60;
    f.attackLeft[i] = 0.6f + static_cast<float>(i % 7) / 10;
  }
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      if (f.x[i] < f.goal[i]) {
        f.moveLeft[i] -= dt;
        if (f.moveLeft[i] <= 0) {
          f.x[i] = std::min(f.goal[i], f.x[i] + f.step[i]);
          f.moveLeft[i] += 1.0f;
        }
      } else if ((f.attackLeft[i] -= dt) <= 0) {
        f.life -= 10;
        f.attackLeft[i] += 2.0f;
      }
    }
    if (firing) {
      const eng::Rect bullet(735 + 20, 125 + 25, 20, 0);
      for (size_t i = 0; i < n; ++i) {
        const eng::Rect body(f.x[i] + 10, f.y[i] - 13, 25, 71), head(f.x[i] + 10, f.y[i] + 26, 25, 27);
        if (bullet.intersects(head) || bullet.intersects(body)) f.hp[i] -= 10;
      }
    }
    benchmark::DoNotOptimize(f.life);
    benchmark::DoNotOptimize(f.hp.data());
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_FloorWalk(benchmark::State& state) { BM_Floor(state, false); }
void BM_FloorFiring(benchmark::State& state) { BM_Floor(state, true); }
BENCHMARK(BM_FloorWalk)->Apply(counts);
BENCHMARK(BM_FloorFiring)->Apply(counts);

}  // namespace
