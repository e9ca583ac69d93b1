/*
 * Turns option text into a BattleChoice, then copies that choice into the application object and
 * swaps the scene. Each parser checks the whole text before it writes to its output, so a rejected
 * text leaves the earlier choice as it was. Only parseBattle sets `wanted`; items and weapons
 * merely add to a choice. enterBattle writes the shared state first and asks for the battle scene
 * last.
 */
#include "BattleEntry.h"

#include <cstdio>
#include <cstring>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Records.h"
#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace host {

bool parseBattle(const char* text, BattleChoice& out) {
  if (std::strcmp(text, "endless") == 0) {
    out.wanted = true;
    out.stageMode = false;
    return true;
  }
  int w = 0, s = 0;
  char tail = 0;
  // The extra %c catches trailing text: "3-4" converts two fields and passes, "3-4x" converts
  // three and fails.
  if (std::sscanf(text, "%d-%d%c", &w, &s, &tail) != 2 || w < 1 || w > 7 || s < 1 || s > 9) return false;
  out.wanted = true;
  out.stageMode = true;
  out.world = w;
  out.stage = s;
  return true;
}

bool parseItems(const char* text, BattleChoice& out) {
  std::array<int, 7> v{};
  int used = 0;
  // %n is not counted in the result, so seven still means all numbers were read; `used` then shows
  // where reading stopped.
  if (std::sscanf(text, "%d,%d,%d,%d,%d,%d,%d%n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &used) != 7 ||
      text[used] != '\0')
    return false;
  for (int n : v)
    if (n < 0) return false;
  out.items = v;
  return true;
}

bool parseWeapons(const char* text, BattleChoice& out) {
  std::vector<std::pair<int, int>> list;
  for (const char* p = text; *p;) {
    int id = 0, level = 0, used = 0;
    if (std::sscanf(p, "%d:%d%n", &id, &level, &used) != 2 || id < 0 || id >= GameApp::kWeapons || level < 0 ||
        level > 9)
      return false;
    list.emplace_back(id, level);
    // For "0:3,2:5" the first pass reads three characters, steps over the comma and leaves "2:5".
    p += used;
    if (*p == ',') ++p;
    else if (*p) return false;
  }
  if (list.empty()) return false;
  out.weapons = list;
  return true;
}

void enterBattle(const BattleChoice& choice) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  app->m_bStageMode = choice.stageMode;
  if (choice.stageMode) {
    // What the stage select remembers of the chosen stage.
    app->m_nStageSel[StageSel::kBattleWorld] = choice.world;
    app->m_nStageSel[StageSel::kBattleStage] = choice.stage;
    app->m_nStageSel[StageSel::kShownWorld] = choice.world;
    app->m_nStageSel[StageSel::worldStage(choice.world)] = choice.stage;
    // World 2, stage 3 gives 13.
    app->m_nStageSel[StageSel::kCode] = 10 * (choice.world - 1) + choice.stage;
  }
  for (int i = 0; i < GameApp::kPlayItems; ++i) app->m_nPlayItem[i] = choice.items[i];
  app->m_bWeaponTest = false;
  app->m_bFriendMagazine = false;
  for (const auto& [id, level] : choice.weapons) {
    app->m_nWeaponState[WeaponState::kOwned][id] = 1;
    app->m_nWeaponState[WeaponState::kEquipped][id] = 1;
    // Every row from kTier on gets the same level.
    for (int row = WeaponState::kTier; row < WeaponState::kRows; ++row) app->m_nWeaponState[row][id] = level;
  }
  // Without a game server nothing may be equipped yet: take the first main weapon.
  bool armed = false;
  // Checked after the choice is applied, so a list without a main weapon still gets weapon 0 as
  // well.
  for (int id : kMainWeapons) armed = armed || app->m_nWeaponState[WeaponState::kEquipped][id] == 1;
  if (!armed) {
    app->m_nWeaponState[WeaponState::kOwned][0] = 1;
    app->m_nWeaponState[WeaponState::kEquipped][0] = 1;
  }
  eng::log("host: battle %s", choice.stageMode ? "stage play" : "endless play");
  StopSoundBack();
  eng::Director::shared().replaceScene(HelloWorld::scene());
}

}  // namespace host
