// One frame of a busy scene: 1,000 animated sprites walking back and forth and
// 200 member timers. Also counts heap allocations per frame in steady state.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Engine.h"

using bench::g_allocs;

namespace {

class Ticker : public eng::Node {
 public:
  static Ticker* create() { return eng::autoreleased(new Ticker()); }
  void tick(float dt) { total += dt; }
  float total = 0;
};

// Resets the director first, because the benchmark library may call BM_EngineFrame several times
// and each call needs a fresh scene.
void buildScene() {
  auto& d = eng::Director::shared();
  d.reset();
  d.setFrameSize(960, 640);
  d.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
  d.setContentScaleFactor(2.0f);
  auto& textures = eng::TextureCache::shared();
  const char* pics[] = {"bench/z1.png", "bench/z2.png", "bench/z3.png", "bench/z4.png"};
  for (const char* p : pics) textures.registerImageSize(p, 64, 64);

  auto* walk = eng::Animation::create();
  for (const char* p : pics) walk->addSpriteFrameWithFile(p);
  walk->setDelayPerUnit(0.1f);

  auto* scene = eng::Scene::create();
  auto* layer = eng::Layer::create();
  scene->addChild(layer);
  for (int i = 0; i < 1000; ++i) {
    auto* s = eng::Sprite::create(pics[0]);
    // A grid of 40 columns and 25 rows, 12 units apart: the last sprite, i = 999, lands at (468,
    // 288), inside the 480 x 320 design area.
    s->setPosition(static_cast<float>(i % 40) * 12, static_cast<float>(i / 40) * 12);
    layer->addChild(s, i % 7);
    s->runAction(eng::RepeatForever::create(eng::Animate::create(walk)));
    // Each sprite moves 30 units out and back in equal times, so it doesn't drift. One leg lasts
    // 0.5 to 0.9 s depending on i % 5, which spreads the turning points over different frames.
    s->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.5f + (i % 5) * 0.1f, eng::Vec2(30, 0)),
         eng::MoveBy::create(0.5f + (i % 5) * 0.1f, eng::Vec2(-30, 0))})));
  }
  for (int i = 0; i < 200; ++i) {
    auto* t = Ticker::create();
    layer->addChild(t);
    // Odd timers get interval 0 and even ones 0.1 s, 100 of each, so both settings share the load.
    t->schedule(ENG_TIMER(Ticker::tick), (i % 2) ? 0.0f : 0.1f);
  }
  d.runWithScene(scene);
  for (int i = 0; i < 120; ++i) d.stepFrame();  // reach steady state
}

void BM_EngineFrame(benchmark::State& state) {
  buildScene();
  auto& d = eng::Director::shared();
  uint64_t frames = 0;
  // Read after buildScene, so the allocations of the set-up and the 120 warm-up frames stay out of
  // the result.
  const uint64_t before = g_allocs.load();
  for (auto _ : state) {
    d.stepFrame();
    ++frames;
  }
  const uint64_t allocs = g_allocs.load() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["allocs_total"] = static_cast<double>(allocs);
  d.reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
