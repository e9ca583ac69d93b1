// The spawn timeline: the play's run timer walks the current wave's records and
// creates what each names once its delay has passed.
#include "battle/HelloWorld.h"
#include "core/GameApp.h"

namespace {

// A flag of 0 means that guide has not been shown yet. runSpawnStep uses this to let a held enemy
// in before its delay is over.
bool anyGuideFlagOpen(GameApp& app) {
  for (int flag : UserData::kGuideFlags)
    if (app.m_nUserData[flag] == 0) return true;
  return false;
}

// First-encounter pages: the type, its guide flag and its doctor page.
struct FirstEncounter {
  // The flag is an index into m_nUserData, not a value; the page is what runDoctor receives.
  int type, flag, page;
};
constexpr FirstEncounter kFirstEncounters[] = {{8, UserData::kGuideThief, 3},
                                               {6, UserData::kGuideSwatCar, 4},
                                               {10, UserData::kGuideDuck, 5},
                                               {11, UserData::kGuideKite, 6},
                                               {991, UserData::kGuideSupplyCrate, 7}};

// Null means the type has no introduction and can be spawned at once. A result points into the
// constant table, so it stays valid.
const FirstEncounter* firstEncounter(int type) {
  for (const auto& f : kFirstEncounters)
    if (f.type == type) return &f;
  return nullptr;
}

}  // namespace

// Lanes run from 0 to 4; any other number gives 0. Lane 2 gives 155, and a type 10 enemy there is
// created at 215 because spawnScriptType adds 60.
int HelloWorld::laneY(int lane) {
  static const int ys[] = {90, 130, 155, 190, 210};
  return lane >= 0 && lane < 5 ? ys[lane] : 0;
}

// While this timer runs it polls the server itself, so the separate recv timer is taken off;
// stopRunTick puts it back. Polling comes before the check, so it goes on while an uber start
// holds the spawning.
void HelloWorld::runTick(float dt) {
  unschedule(ENG_TIMER(HelloWorld::recv));
  recv(0);
  if (!m_bUberStarting) runSpawnStep(dt);
}

// Handles at most one record per call. m_nWaveNext is the place in the list and m_nWaveSpawned the
// count towards m_nWaveTotal; they move together.
void HelloWorld::runSpawnStep(float dt) {
  GameApp& app = *GameApp::shared();
  const std::vector<ST_WAVE_INFO>* list = currentWaveList();
  const bool recordsLeft =
      list && m_nWaveNext < static_cast<int>(list->size()) && m_nWaveSpawned < m_nWaveTotal;
  // The wave clock only runs while spawning is allowed, so a break or a hold never
  // piles up time that the next records would spend at once.
  if (recordsLeft && m_bSpawnOn && !m_bPaused && !m_bWaveOver) m_nTimelineElapsed += static_cast<int>(dt * 1000);
  if (!list || m_nWaveNext >= static_cast<int>(list->size())) return;

  // Milliseconds since the previous record came due, not since the wave began: a tick of 0.02 s
  // adds 20 to the clock.
  m_nTimelineDelay = (*list)[m_nWaveNext].delay;
  // A held enemy may pass early, but only while some guide flag is still 0. Otherwise it waits out
  // its record's delay a second time, because the clock was reset when the page came up.
  if (m_nTimelineElapsed < m_nTimelineDelay && !(m_nHeldType != 0 && anyGuideFlagOpen(app))) return;
  // Only a held enemy let through early reaches the subtraction. A clock of 20 with a delay of
  // 1500 becomes -1480, and the next record has to wait that much longer.
  if (m_nTimelineDelay <= m_nTimelineElapsed)
    m_nTimelineElapsed = 0;
  else
    m_nTimelineElapsed -= m_nTimelineDelay;

  if (m_bWaveOver) {
    stopRunTick();
    return;
  }
  if (!m_bSpawnOn || m_bPaused) return;

  if (m_pWaveMarker && m_nWaveTotal > 0)
    m_pWaveMarker->setPosition(waveMarkerX(m_nWaveSpawned, m_nWaveTotal),
                               m_visibleOrigin.y + 20 + m_pWaveBar->getContentSize().height / 2);
  if (m_nWaveSpawned == m_nWaveTotal || m_nWaveNext == static_cast<int>(list->size())) return;

  eng::log("HelloWorld::runTick time = %f", static_cast<double>(dt));
  const ST_WAVE_INFO& record = (*list)[m_nWaveNext];
  const int y = laneY(record.lane);
  int type = record.type;
  // The held type replaces the record's own, while the lane still fits, because the index was
  // stepped back to the same record.
  if (m_nHeldType != 0) {
    type = m_nHeldType;
    m_nHeldType = 0;
  }
  const FirstEncounter* first = firstEncounter(type);
  if (first && app.m_nUserData[first->flag] == 0) {
    // Set before the page opens, so the next pass finds it seen and spawns the enemy instead of
    // showing the page again.
    app.m_nUserData[first->flag] = 1;
    runDoctor(first->page);
    // Cancels the two increments below. With m_nWaveNext at 4 it goes to 3 and back to 4, so the
    // same record is visited again after the page.
    --m_nWaveSpawned;
    --m_nWaveNext;
    m_nHeldType = type;
    app.GameSaveData();
  } else {
    spawnScriptType(type, y);
  }
  ++m_nWaveSpawned;
  ++m_nWaveNext;
}

// Each enemy starts at x 0 and is given its script type. Some types are raised above their lane:
// type 6 in lane 0 starts at 90 + 90 = 180. A number without a case becomes a normal enemy.
void HelloWorld::spawnScriptType(int type, int y) {
  switch (type) {
    case 3: createMonsterFlyZom(0, y, type); break;
    case 6: createMonsterSwatCarXY(0, y + 90, type); break;
    case 8: createMonsterThief(0, y, type); break;
    case 9: createMonsterGass(0, y, type); break;
    case 10:
      createMonsterSwimDuck(0, y + 60, type);
      WelcomDuckZom();
      break;
    case 11: createMonsterFlyKite(0, y, type); break;
    case 12: createMonsterWaterSki(0, y + 60, type); break;
    case 24: createMonsterBoss1(0, y, type); break;
    case 25: createMonsterBoss2(0, y, type); break;
    case 26: createMonsterMiniBoss1(0, y, type); break;
    case 27: createMonsterMiniBoss2(0, y, type); break;
    case 28: createMonsterBoss3(0, y, type); break;
    case 29: createMonsterFaster(0, y, type); break;
    case 30: createMonsterWorkMan(0, y, type); break;
    case 31: createMonsterCart(0, y, type); break;
    case 32: createMonsterDona(0, y, type); break;
    case 33: createMonsterRay(0, y, type); break;
    case 34: createMonsterGoldThief(0, y, type); break;
    case 35: createMonsterTypeE(0, y, type); break;
    case 50: createMonsterTypeA(0, y, type); break;
    case 51: createMonsterTypeB(0, y, type); break;
    case 52: createMonsterTypeC(0, y, type); break;
    case 53: createMonsterTypeD(0, y, type); break;
    case 61:
    case 62: createMonsterSwatXY(0, y, type); break;
    case 63: createMonsterSahara(0, y, type); break;
    case 71: createMonsterCrazy(0, y, type); break;
    case 72: createMonsterGirl(0, y, type); break;
    case 991:
      // Outside stage mode the first crate is made by createBogup_2 and later ones by
      // createBogup_1; stage mode uses createBogup_1 throughout.
      if (!GameApp::shared()->m_bStageMode && m_nFirstCrate == 0) {
        m_nFirstCrate = 1;
        createBogup_2(0, y, 991);
      } else {
        createBogup_1(0, y, 991);
      }
      break;
    case 994: createBogup_3(0, y, type); break;
    case 995: createNewZomAction(0, y, type); break;
    default: createMonsterNormalXY(0, y, type); break;
  }
}
