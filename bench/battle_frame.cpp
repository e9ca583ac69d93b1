// One frame of a stage play in its busiest phase: 300 live objects of mixed kinds made
// by the battle's creators, the whole HUD and every play timer running. Also counts
// heap allocations per frame once nothing spawns any more.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "enemies/CCObjectMonster.h"
#include "engine/Engine.h"

using bench::g_allocs;

namespace {

constexpr int kLive = 300;
// Script types of the mix: the kinds that stay on the field (flyers, swimmers, thieves and
// the crazy zombie leave it within the warm-up): walkers, template walkers, specials,
// the kite, SWAT men and cars, a mini-boss.
constexpr uint16_t kMix[] = {1, 2, 4, 5, 7, 50, 51, 52, 53, 35, 72, 29, 30, 31, 9, 63, 11, 61, 62, 6, 26};

// With `quiet`, every enemy is paused after the warm-up, so the frame holds only the
// battle's own work: the HUD, the play timers and the field's tree. With `firing`, the
// fire button is held on the busiest phase: a hit test against the field per shot.
void runBattleFrames(benchmark::State& state, bool quiet, bool firing = false) {
  eng::Director& d = eng::Director::shared();
  d.reset();
  d.setFrameSize(960, 640);
  d.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
  d.setContentScaleFactor(2.0f);
  eng::setLogSink([](const std::string&) {});
  eng::files::setAssetRoot(ZD_BINARY_DIR "/assets");
  auto app = std::make_unique<GameApp>();
  app->LoadTextData();
  app->LoadZombieInfo();
  app->LoadItemInfo();
  app->LoadStarInfo();
  app->m_bStageMode = true;
  app->m_nStageSel[0] = app->m_nStageSel[8] = 4;
  app->m_nStageSel[1] = 5;
  app->m_nUserData[0] = 1;
  for (int flag : {17, 18, 23, 24, 25, 26, 27, 28, 29, 30, 31}) app->m_nUserData[flag] = 1;
  app->m_nWeaponState[1][1] = 1;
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
  // The wave: 300 records, one every frame, then nothing is left to spawn.
  auto& wave = battle->m_vtStageWave[0];
  wave.clear();
  for (int i = 0; i < kLive; ++i)
    wave.push_back(ST_WAVE_INFO{static_cast<uint8_t>(i % 5), 0, kMix[i % (sizeof kMix / sizeof kMix[0])]});
  battle->m_nWaveSpawned = 0;
  battle->getMonsterCountData();
  // The barricade stands through the warm-up, so its damage stays part of every frame.
  battle->m_nLife = battle->m_nLifeMax = 1000000000;
  // Warm up: everything spawned, the walkers reach the barricade and strike.
  for (int i = 0; i < 60 * 45; ++i) d.stepFrame(1.0f / 60);

  if (quiet)
    for (eng::Node* c : battle->m_pBgSprite->getChildren())
      if (auto* m = dynamic_cast<CCObjectMonster*>(c)) m->pauseZombie();
  for (int i = 0; i < 60; ++i) d.stepFrame(1.0f / 60);

  if (firing) {
    // The view on the barricade, the sight on the body of a walker there, rounds for the
    // whole run, and no kills, so that every shot is tested against all 300.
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
  for (auto _ : state) {
    d.stepFrame(1.0f / 60);
    ++frames;
  }
  const uint64_t allocs = g_allocs.load() - before;
  int live = 0;
  for (eng::Node* c : battle->m_pBgSprite->getChildren())
    if (auto* m = dynamic_cast<CCObjectMonster*>(c); m && !m->m_bDead) ++live;
  state.counters["live"] = live;
  if (firing) {
    state.counters["shots"] = shotsBefore - battle->m_nBullets[battle->m_nGunType];
    state.counters["kills"] = battle->m_nKillCount - killsBefore;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  d.reset();
  app.reset();
  eng::setLogSink(nullptr);
}
void BM_BattleFrame(benchmark::State& state) { runBattleFrames(state, false); }
void BM_BattleFrameEnemiesPaused(benchmark::State& state) { runBattleFrames(state, true); }
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_BattleFrameEnemiesPaused)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
void BM_BattleFrameFiring(benchmark::State& state) { runBattleFrames(state, false, true); }
BENCHMARK(BM_BattleFrameFiring)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
