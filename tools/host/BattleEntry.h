#pragma once
// `--battle W-S` and `--battle endless`: enter the battle straight from start-up with
// what the shop's game start would hand over, so a play can run before the shop does.
#include <array>
#include <utility>
#include <vector>

namespace host {

struct BattleChoice {
  bool wanted = false;
  bool stageMode = true;
  int world = 1, stage = 1;
  std::array<int, 7> items{};  // carried items, as the shop writes them
  std::vector<std::pair<int, int>> weapons;  // weapon id and level: owned, equipped, upgraded
};

// "1-1" .. "7-9" or "endless"; false for anything else.
bool parseBattle(const char* text, BattleChoice& out);
// "a,b,c,d,e,f,g": the seven carried-item entries; false when malformed.
bool parseItems(const char* text, BattleChoice& out);
// "id:level,...": weapons owned and equipped at that level of power, reload and magazine.
bool parseWeapons(const char* text, BattleChoice& out);
// Hands the choice to the application object and replaces the running scene with the battle.
void enterBattle(const BattleChoice& choice);

}  // namespace host
