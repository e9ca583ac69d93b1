// 300 live walkers of mixed kinds walking and striking, one frame at 60 frames a second.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "enemies/CCObjectMonsterCartZom.h"
#include "enemies/CCObjectMonsterFasterZom.h"
#include "enemies/CCObjectMonsterFlyKite.h"
#include "enemies/CCObjectMonsterGassZom.h"
#include "enemies/CCObjectMonsterGirl.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "enemies/CCObjectMonsterSaharaZom.h"
#include "enemies/CCObjectMonsterTypeA.h"
#include "enemies/CCObjectMonsterTypeB.h"
#include "enemies/CCObjectMonsterTypeC.h"
#include "enemies/CCObjectMonsterTypeD.h"
#include "enemies/CCObjectMonsterTypeE.h"
#include "enemies/CCObjectMonsterWorkManZom.h"
#include "enemies/CCobjectMonsterFlyZom.h"
#include "engine/Engine.h"

namespace {

constexpr int kLive = 300;

// Parent node for the walkers. live() and frame() cast its children to CCObjectMonster without a
// check, so nothing else may be added directly to it.
class Field : public eng::Node {
 public:
  static Field* make() {
    auto* f = new Field();
    f->autorelease();
    // The field stays registered as an observer until removeAllObservers is called; BM_Walkers300
    // does that while the field still exists.
    eng::NotificationCenter::shared().addObserver(f, ENG_NOTICE(Field::removeNotice), "removeCCNpc");
    return f;
  }
  // The notice's number is a monster key, turned into the child tag by tagForKey. A key with no
  // matching child is ignored.
  void removeNotice(const eng::Payload& p) {
    auto* obj = dynamic_cast<CCObjectMonster*>(getChildByTag(CCObjectMonster::tagForKey(p.number)));
    if (!obj) return;
    if (obj->m_pBody) obj->removeChild(obj->m_pBody, true);
    removeChild(obj, true);
  }

  template <class T>
  CCObjectMonster* spawn(int goal) {
    // Keys start at 1 and also choose the variant: key 7 passes 1 + 7 % 3 = 2 to setZombie and 7 %
    // 4 = 3 with flag 1 to setMode.
    const int key = ++keys;
    // Rows run from 100 to 219 and walk values from 3 to 27. BM_Walkers300 seeds the generator
    // before the first spawn, so these draws can repeat from run to run.
    const int y = 100 + static_cast<int>(eng::random::lrand48() % 120);
    const float walk = 3.0f + static_cast<float>(eng::random::lrand48() % 25);
    T* m = CCObjectMonster::make<T>(eng::Vec2(0, static_cast<float>(y)));
    m->setZombie(5, 1 + static_cast<int>(key % 3), 1000000, 0, walk, 10, 0);
    m->setStartX(0);
    m->setStartY(y);
    m->setEndX(goal);
    m->setEndY(y);
    m->setKey(key);
    m->setGameLevel(1);
    m->setMode(static_cast<int>(key % 4), static_cast<int>(key % 7 == 0), 0, 0);
    m->addToField(this, y);
    m->start_go_monster();
    return m;
  }

  void spawnOne() {
    using Spawner = CCObjectMonster* (Field::*)(int);
    static const Spawner kinds[] = {
        &Field::spawn<CCObjectMonsterNormalZom>,  &Field::spawn<CCObjectMonsterTypeA>,
        &Field::spawn<CCObjectMonsterTypeB>,      &Field::spawn<CCObjectMonsterTypeC>,
        &Field::spawn<CCObjectMonsterTypeD>,      &Field::spawn<CCObjectMonsterTypeE>,
        &Field::spawn<CCObjectMonsterGirl>,       &Field::spawn<CCObjectMonsterCartZom>,
        &Field::spawn<CCObjectMonsterWorkManZom>, &Field::spawn<CCObjectMonsterFasterZom>,
        &Field::spawn<CCObjectMonsterGassZom>,    &Field::spawn<CCObjectMonsterFlyKite>,
        &Field::spawn<CCobjectMonsterFlyZom>,
    };
    const size_t n = sizeof kinds / sizeof kinds[0];
    // Here keys still holds the number of earlier spawns. The values 0 to 12 go through the table
    // in order, 13 makes a Sahara walker with the nearer goal 650, and 14 continues at index 14 %
    // 13 = 1.
    if (keys % 14 == 13)
      spawn<CCObjectMonsterSaharaZom>(650);
    else
      (this->*kinds[static_cast<size_t>(keys) % n])(750);
  }

  int live() const {
    int n = 0;
    for (eng::Node* c : getChildren())
      if (!static_cast<CCObjectMonster*>(c)->m_bDead) ++n;
    return n;
  }

  // Keeps the field at kLive live objects; one kill every 10 frames keeps deaths in the mix.
  void frame(uint64_t frameNo) {
    if (frameNo % 10 == 0)
      for (eng::Node* c : getChildren()) {
        auto* m = static_cast<CCObjectMonster*>(c);
        if (!m->m_bDead) {
          m->damageNpc(10000000, 0, 0, static_cast<int>(frameNo % 8), 0);
          // One live child per kill is enough, and leaving at once avoids iterating further after
          // a damage call that may change the children.
          break;
        }
      }
    // Dead objects still in the tree don't count as live, so their replacements arrive without
    // waiting for the removal notice.
    for (int n = live(); n < kLive; ++n) spawnOne();
  }

  int keys = 0;
};

void BM_Walkers300(benchmark::State& state) {
  eng::Director& d = eng::Director::shared();
  d.reset();
  eng::random::srand48(7);
  eng::setLogSink([](const std::string&) {});
  eng::Scene* scene = eng::Scene::create();
  d.runWithScene(scene);
  Field* field = Field::make();
  scene->addChild(field);
  uint64_t frame = 0;
  // Warm up: the first walkers reach the barricade and start striking.
  for (int i = 0; i < 60 * 8; ++i) {
    // The first call finds an empty field and spawns all 300. The frame number runs on into the
    // timed loop, which keeps the kill rhythm unbroken.
    field->frame(frame++);
    d.stepFrame(1.0f / 60);
  }
  for (auto _ : state) {
    field->frame(frame++);
    d.stepFrame(1.0f / 60);
  }
  state.counters["live"] = field->live();
  // Includes dead children not yet removed, so it can be higher than the live count.
  state.counters["children"] = static_cast<double>(field->getChildrenCount());
  eng::NotificationCenter::shared().removeAllObservers(field);
  d.reset();
  eng::setLogSink(nullptr);
}
BENCHMARK(BM_Walkers300)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
