// The enemy factory: every battlefield object is made here, by one creation order
// (key, table row, position, walk time, then the enemy's own set-up calls).
#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectBogupBox.h"
#include "enemies/CCObjectBogup_1.h"
#include "enemies/CCObjectBogup_2.h"
#include "enemies/CCObjectFirend.h"
#include "enemies/CCObjectMonsterBoss1.h"
#include "enemies/CCObjectMonsterBoss2.h"
#include "enemies/CCObjectMonsterBoss3.h"
#include "enemies/CCObjectMonsterCartZom.h"
#include "enemies/CCObjectMonsterCrazy.h"
#include "enemies/CCObjectMonsterDona.h"
#include "enemies/CCObjectMonsterFasterZom.h"
#include "enemies/CCObjectMonsterFlyKite.h"
#include "enemies/CCObjectMonsterGassZom.h"
#include "enemies/CCObjectMonsterGirl.h"
#include "enemies/CCObjectMonsterGoldThief.h"
#include "enemies/CCObjectMonsterMiniBoss1.h"
#include "enemies/CCObjectMonsterMiniBoss2.h"
#include "enemies/CCObjectMonsterNormalZom.h"
#include "enemies/CCObjectMonsterRay.h"
#include "enemies/CCObjectMonsterSaharaZom.h"
#include "enemies/CCObjectMonsterSwat1.h"
#include "enemies/CCObjectMonsterSwatCar.h"
#include "enemies/CCObjectMonsterSwimDuck.h"
#include "enemies/CCObjectMonsterThief.h"
#include "enemies/CCObjectMonsterTypeA.h"
#include "enemies/CCObjectMonsterTypeB.h"
#include "enemies/CCObjectMonsterTypeC.h"
#include "enemies/CCObjectMonsterTypeD.h"
#include "enemies/CCObjectMonsterTypeE.h"
#include "enemies/CCObjectMonsterWaterSki.h"
#include "enemies/CCObjectMonsterWorkManZom.h"
#include "enemies/CCobjectMonsterFlyZom.h"
#include "engine/Random.h"
#include "net/NetGlobals.h"

namespace {

// Per-class values of the creation order.
struct Course {
  // The x where the walk ends; createEnemy and summonEnemy use the starting y for the end as well,
  // so the course is level.
  int goalX;
  // Added to y, so a walker meant for 150 comes in at 135 and a kite at 165.
  int miniOffset;  // y shift in a mini wave
  bool divides;    // walk time / 1.5 above game level 1
};
constexpr Course kWalker{750, -15, true};
constexpr Course kSteady{750, -15, false};  // thieves: the table's walk time at every level
constexpr Course kSwat{600, -15, false};
constexpr Course kSwatCar{620, -15, false};
constexpr Course kSahara{650, -15, true};
constexpr Course kEscort{950, -15, false};
constexpr Course kSwimmer{1000, -30, false};
constexpr Course kKite{750, 15, true};

constexpr int kMiniWave = 3;
constexpr int kWarpWalkerId = 53;
constexpr int kUberWalkerId = 5;
constexpr int kWalkerGoalX = 750;

int specialWave() { return HelloWorld::app().m_nStageSel[StageSel::kKind]; }

// The table row of an id; an id the table lacks takes the first row, noted in the log.
const ST_ZOMBIE_INFO* rowFor(int id) {
  // A null is passed on, and the callers then make nothing. A row with a different id is used as
  // it stands, so the object gets that row's values with the class that was asked for.
  const ST_ZOMBIE_INFO* row = HelloWorld::app().GetZombieInfo(id);
  if (!row)
    eng::log("HelloWorld factory: enemy table is empty, nothing made for id %d", id);
  else if (row->nId != id)
    eng::log("HelloWorld factory: enemy id %d is not in the table, using id %d", id, row->nId);
  return row;
}

// The walk time is passed apart from the row because callers may have shortened it for the game
// level.
void setRow(CCObjectMonster* obj, const ST_ZOMBIE_INFO& row, float walkTime) {
  obj->setZombie(row.nDamage, row.nAttackTime, row.nHp, row.nDefence, walkTime, row.nReward, row.nExtra);
}

void setCourse(CCObjectMonster* obj, int x, int y, int goalX, int goalY) {
  obj->setStartX(x);
  obj->setStartY(y);
  obj->setEndX(goalX);
  obj->setEndY(goalY);
}

// Key (after the course, since it derives the walk step), level, modes, onto the field.
void place(HelloWorld& w, CCObjectMonster* obj, int key, int level, int y, int zBase = CCObjectMonster::kZBase) {
  obj->setKey(key);
  obj->setGameLevel(level);
  obj->setMode(specialWave(), w.m_nHeadMode, w.m_nHpMode, w.m_nFourthMode);
  obj->addToField(w.m_pBgSprite, y, zBase);
}

// The common way onto the field for enemies that start at a given x. It returns null when there is
// no row, and the key it took is then simply left unused. It does not touch the wave counters.
template <class T>
T* createEnemy(HelloWorld& w, int x, int y, int id, const Course& c, const char* sound = nullptr) {
  // Raised first, so m_nKeyCounter is always the highest key in use, which forEachLiveGuideEnemy
  // relies on.
  const int key = ++w.m_nKeyCounter;
  // Done before the sprite and the course are made, so start, end and field position all get the
  // shift.
  if (specialWave() == kMiniWave) y += c.miniOffset;
  const ST_ZOMBIE_INFO* row = rowFor(id);
  if (!row) return nullptr;
  float walkTime = static_cast<float>(row->nWalkTime);
  // A table walk time of 30 becomes 20 at any level other than 1.
  if (c.divides && w.m_nGameLevel != 1) walkTime /= 1.5f;
  if (sound) PlaySoundEffect(sound);
  T* obj = CCObjectMonster::make<T>(eng::Vec2(x, y));
  setRow(obj, *row, walkTime);
  setCourse(obj, x, y, c.goalX, y);
  place(w, obj, key, w.m_nGameLevel, y);
  // Comes last, once the object has its values, course and key and is on the field.
  obj->start_go_monster();
  return obj;
}

// Crates drop where the view looks, whatever x the caller gives.
template <class T>
T* createDrop(HelloWorld& w, int y, int id) {
  const int key = ++w.m_nKeyCounter;
  const ST_ZOMBIE_INFO* row = rowFor(id);
  if (!row) return nullptr;
  // Phase 0 gives 270, phase 1 gives 520 and any other value 720.
  const int x = w.backgroundPhase == 0 ? 270 : w.backgroundPhase == 1 ? 520 : 720;
  T* obj = CCObjectMonster::make<T>(eng::Vec2(x, y));
  setRow(obj, *row, static_cast<float>(row->nWalkTime));
  // Start and end are the same point, so a drop has no distance to walk. The mini wave shift and
  // the level division are not applied here either.
  setCourse(obj, x, y, x, y);
  place(w, obj, key, w.m_nGameLevel, y);
  obj->start_go_monster();
  return obj;
}

// Summoned objects show up at the summoner's x and walk on from there.
template <class T>
T* summonEnemy(HelloWorld& w, float x, float y, int id, const Course& c) {
  const int key = ++w.m_nKeyCounter;
  const ST_ZOMBIE_INFO* row = rowFor(id);
  if (!row) return nullptr;
  // The course works in whole units while the sprite is made at the exact place, so 123.7 counts
  // as 123.
  const int sx = static_cast<int>(x);
  const int sy = static_cast<int>(y);
  float walkTime = static_cast<float>(row->nWalkTime);
  if (c.divides && w.m_nGameLevel != 1) walkTime /= 1.5f;
  T* obj = CCObjectMonster::make<T>(eng::Vec2(x, y));
  setRow(obj, *row, walkTime);
  obj->setSummonX(sx);
  // The course begins at 0, not at the summoner's x, which is handed over by setSummonX. The walk
  // step is thus worked out over the full way, and a summoned enemy keeps the pace of one that
  // walked in from the edge.
  setCourse(obj, 0, sy, c.goalX, sy);
  place(w, obj, key, w.m_nGameLevel, sy);
  obj->summon_start_go_monster();
  return obj;
}

// Adds one object to all three wave counters. myNotification lowers m_nWaveAlive for whatever
// leaves the field, so an object made outside the wave's own count must be added here or the
// number would come out too low.
void countExtra(HelloWorld& w) {
  ++w.m_nWaveTotal;
  ++w.m_nWaveSpawned;
  ++w.m_nWaveAlive;
}

}  // namespace

// Like the creators that follow, this only picks the class and the course. A missing row passes
// without notice to the caller.
void HelloWorld::createMonsterNormalXY(int x, int y, int id) {
  createEnemy<CCObjectMonsterNormalZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterTypeA(int x, int y, int id) {
  createEnemy<CCObjectMonsterTypeA>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterTypeB(int x, int y, int id) {
  createEnemy<CCObjectMonsterTypeB>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterTypeC(int x, int y, int id) {
  createEnemy<CCObjectMonsterTypeC>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterTypeD(int x, int y, int id) {
  createEnemy<CCObjectMonsterTypeD>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterTypeE(int x, int y, int id) {
  createEnemy<CCObjectMonsterTypeE>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterGirl(int x, int y, int id) { createEnemy<CCObjectMonsterGirl>(*this, x, y, id, kWalker); }
void HelloWorld::createMonsterCrazy(int x, int y, int id) {
  createEnemy<CCObjectMonsterCrazy>(*this, x, y, id, kWalker);
}
// The swat types end their walk earlier, at 600 and 620, and keep the table's walk time at every
// level.
void HelloWorld::createMonsterSwatXY(int x, int y, int id) {
  createEnemy<CCObjectMonsterSwat1>(*this, x, y, id, kSwat);
}
void HelloWorld::createMonsterSwatCarXY(int x, int y, int id) {
  createEnemy<CCObjectMonsterSwatCar>(*this, x, y, id, kSwatCar);
}
void HelloWorld::createMonsterThief(int x, int y, int id) {
  createEnemy<CCObjectMonsterThief>(*this, x, y, id, kSteady);
}
void HelloWorld::createMonsterGoldThief(int x, int y, int id) {
  createEnemy<CCObjectMonsterGoldThief>(*this, x, y, id, kSteady);
}
// The escorts walk on to 950, past the 750 of ordinary walkers, with no change of pace by level.
void HelloWorld::createMonsterDona(int x, int y, int id) { createEnemy<CCObjectMonsterDona>(*this, x, y, id, kEscort); }
void HelloWorld::createMonsterRay(int x, int y, int id) { createEnemy<CCObjectMonsterRay>(*this, x, y, id, kEscort); }
// Swimmers go furthest, to 1000, and drop by 30 instead of 15 in a mini wave.
void HelloWorld::createMonsterSwimDuck(int x, int y, int id) {
  createEnemy<CCObjectMonsterSwimDuck>(*this, x, y, id, kSwimmer);
}
void HelloWorld::createMonsterWaterSki(int x, int y, int id) {
  createEnemy<CCObjectMonsterWaterSki>(*this, x, y, id, kSwimmer);
}
void HelloWorld::createMonsterFlyKite(int x, int y, int id) {
  createEnemy<CCObjectMonsterFlyKite>(*this, x, y, id, kKite);
}
void HelloWorld::createMonsterFlyZom(int x, int y, int id) {
  createEnemy<CCobjectMonsterFlyZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterGass(int x, int y, int id) {
  createEnemy<CCObjectMonsterGassZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterFaster(int x, int y, int id) {
  createEnemy<CCObjectMonsterFasterZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterWorkMan(int x, int y, int id) {
  createEnemy<CCObjectMonsterWorkManZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterCart(int x, int y, int id) {
  createEnemy<CCObjectMonsterCartZom>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterSahara(int x, int y, int id) {
  createEnemy<CCObjectMonsterSaharaZom>(*this, x, y, id, kSahara);
}
void HelloWorld::createMonsterMiniBoss1(int x, int y, int id) {
  createEnemy<CCObjectMonsterMiniBoss1>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterMiniBoss2(int x, int y, int id) {
  createEnemy<CCObjectMonsterMiniBoss2>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterBoss1(int x, int y, int id) {
  // Passes a voice, which createEnemy plays only after the table row has been found.
  createEnemy<CCObjectMonsterBoss1>(*this, x, y, id, kWalker, "play/EFF_Play_Boss_Normal_Voice");
}
void HelloWorld::createMonsterBoss2(int x, int y, int id) {
  createEnemy<CCObjectMonsterBoss2>(*this, x, y, id, kWalker);
}
void HelloWorld::createMonsterBoss3(int x, int y, int id) {
  createEnemy<CCObjectMonsterBoss3>(*this, x, y, id, kWalker);
}

// The x is ignored, as createDrop takes it from the part of the background in view.
void HelloWorld::createBogup_1(int, int y, int id) { createDrop<CCObjectBogup_1>(*this, y, id); }
void HelloWorld::createBogup_2(int, int y, int id) { createDrop<CCObjectBogup_2>(*this, y, id); }
// Script code 994: an empty crate, nothing on the field.
void HelloWorld::createBogup_3(int, int, int) {}

void HelloWorld::createFriend(int, int y, int id) {
  CCObjectFirend* target = createDrop<CCObjectFirend>(*this, y, id);
  if (!target) return;
  // The first friend on the chosen stage lends the picture.
  target->setURL(g_vtRanker[2].empty() ? "" : g_vtRanker[2].front().url);
  // Reached only when the target was made, so a failed creation leaves the counters alone.
  countExtra(*this);
}

// Needs no table row and ignores the id: the values are fixed, with 1 hit point and no reward. It
// can therefore not fail for want of a row, and it is counted every time.
void HelloWorld::createBogupBox(int x, int y, int) {
  const int key = ++m_nKeyCounter;
  auto* sack = CCObjectMonster::make<CCObjectBogupBox>(eng::Vec2(x, y));
  sack->setZombie(0, 0, 1, 1, 30.0f, 0, 0);
  setCourse(sack, x, y, x, y);
  place(*this, sack, key, m_nGameLevel, y);
  sack->start_go_monster();
  countExtra(*this);
  const long a = eng::random::lrand48();
  const long b = eng::random::lrand48() % 10;
  const long c = eng::random::lrand48();
  const long d = eng::random::lrand48() % 10;
  // An odd draw moves the sack right by up to 9, an even one left by up to 18. With b = 4 that is
  // 4 or -8, and dy follows the same rule.
  const auto dx = static_cast<float>(a % 2 ? b : -2 * b);
  const auto dy = static_cast<float>(c % 2 ? d : -2 * d);
  // One hop, 60 high, to a point near the start. The course set above keeps the original x and y.
  sack->runAction(eng::JumpTo::create(0.3f, sack->getPosition() + eng::Vec2(dx, 5 + dy), 60, 1));
}

// The summoning versions share the courses of the ordinary ones, but the mini wave shift is not
// applied to them.
void HelloWorld::summonMonsterSwat(float x, float y, int id) {
  summonEnemy<CCObjectMonsterSwat1>(*this, x, y, id, kSwat);
}
void HelloWorld::summonMonsterGirl(float x, float y, int id) {
  summonEnemy<CCObjectMonsterGirl>(*this, x, y, id, kWalker);
}
void HelloWorld::summonMonsterNormalXY(float x, float y, int id) {
  summonEnemy<CCObjectMonsterNormalZom>(*this, x, y, id, kWalker);
}

// One bonus walker: the warp interlude's walkers D, or the uber shot's plain walkers.
void HelloWorld::spawnWarpWalker() {
  if (m_bPaused) return;
  // Places the walker between 120 and 169.
  const int b = static_cast<int>(eng::random::lrand48() % 50);
  const int y = 120 + b;
  CCObjectMonster* walker = nullptr;
  // The warp walker follows the usual rules: walk time divided by 1.5 above level 1, and the real
  // game level handed to the object.
  if (m_bWarpMode) {
    const int key = ++m_nKeyCounter;
    const ST_ZOMBIE_INFO* row = rowFor(kWarpWalkerId);
    if (!row) return;
    float walkTime = static_cast<float>(row->nWalkTime);
    if (m_nGameLevel != 1) walkTime /= 1.5f;
    walker = CCObjectMonster::make<CCObjectMonsterTypeD>(eng::Vec2(0, y));
    setRow(walker, *row, walkTime);
    setCourse(walker, 0, y, kWalkerGoalX, y);
    walker->setKey(key);
    walker->setGameLevel(m_nGameLevel);
  } else {
    // Only the plain walkers need spawning to be on; the warp walkers come regardless.
    if (!m_bSpawnOn) return;
    eng::random::lrand48();  // drawn and not used
    const int key = ++m_nKeyCounter;
    const ST_ZOMBIE_INFO* row = rowFor(kUberWalkerId);
    if (!row) return;
    float walkTime = static_cast<float>(row->nWalkTime);
    // Both divisions apply above level 1, which makes 2.24 in all: a table time of 44.8 becomes
    // 20. At level 1 only the 1.4 counts, and 28 becomes 20.
    if (m_nGameLevel != 1) walkTime /= 1.6f;
    walkTime /= 1.4f;
    walker = CCObjectMonster::make<CCObjectMonsterNormalZom>(eng::Vec2(0, y));
    setRow(walker, *row, walkTime);
    setCourse(walker, 0, y, kWalkerGoalX, y);
    walker->setKey(key);
    // The object is told level 1 whatever the game level is; the level has already gone into its
    // walk time.
    walker->setGameLevel(1);
  }
  // Shared by both kinds. The key was set after the course in each branch, and the walk starts
  // only once the walker is on the field.
  walker->setMode(specialWave(), m_nHeadMode, m_nHpMode, m_nFourthMode);
  walker->addToField(m_pBgSprite, y);
  walker->start_go_monster();
  countExtra(*this);
}

void HelloWorld::runUberTick(float) {
  // recv loses its own timer and is called by hand instead, so it runs once with each of these
  // ticks and not a second time in between.
  unschedule(ENG_TIMER(HelloWorld::recv));
  recv(0);
  // Tested after recv, so a halt that comes during that call ends this timer before another walker
  // is made.
  if (m_bHalted)
    unschedule(ENG_TIMER(HelloWorld::runUberTick));
  else
    spawnWarpWalker();
}
