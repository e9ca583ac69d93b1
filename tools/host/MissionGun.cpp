/*
 * Reads the two mission slots of a battle's board and tells which gun family or enemies the
 * missions still ask for. The number in a slot's picture name gives the mission's kind, which is
 * matched to a family or an enemy class, while the slot's two counters tell whether it is reached.
 * Nothing is remembered between calls, so each answer reflects the board as it stands.
 */
#include "MissionGun.h"

#include <cstdio>
#include <string>

#include "MenuTap.h"
#include "engine/Sprite.h"

namespace host {
namespace {

// The board's two slots: the mission's picture, its target and its progress.
constexpr int kBoardPicture[2] = {1660, 1760};
constexpr int kBoardTarget[2] = {1661, 1761};
constexpr int kBoardProgress[2] = {1663, 1763};
constexpr char kBoardPrefix[] = "playscene_ui/mission/stage/msg/";
// Mission pictures of the kills of one family of guns.
constexpr int kSecondaryKills = 2, kSpecialKills = 13;
// Mission pictures of the kills of one enemy that leaves the field, and that enemy.
struct Quarry {
  int kind;
  const char* className;
};
constexpr Quarry kQuarries[] = {{8, "CCObjectMonsterThief"},
                                {9, "CCObjectMonsterSwimDuck"},
                                {14, "CCObjectMonsterWaterSki"},
                                {21, "CCObjectMonsterFlyKite"}};

GunFamily familyAsked(int kind) {
  return kind == kSecondaryKills ? GunFamily::Secondary : kind == kSpecialKills ? GunFamily::Special : GunFamily::None;
}

bool reached(eng::Node* battle, int slot) {
  // A label that can't be read gives -1. Without the test for a positive target, two missing
  // labels would compare as -1 >= -1 and pass for a reached mission.
  const long target = shownNumber(battle, kBoardTarget[slot]);
  return target > 0 && shownNumber(battle, kBoardProgress[slot]) >= target;
}

int boardKind(eng::Node* battle, int slot) {
  auto* picture = dynamic_cast<eng::Sprite*>(battle->getChildByTag(kBoardPicture[slot]));
  if (!picture) return -1;
  const std::string& name = picture->getPicture();
  if (name.compare(0, sizeof kBoardPrefix - 1, kBoardPrefix) != 0) return -1;
  int kind = -1;
  // A name going on with "13_msg" after the prefix gives 13, a special gun mission. Failures give
  // -1, which matches no kind.
  return std::sscanf(name.c_str() + sizeof kBoardPrefix - 1, "%d_msg", &kind) == 1 ? kind : -1;
}

}  // namespace

GunFamily gunFamilyOf(int weaponId) {
  // The ids of a family are not one range: 9 to 12 belong to the first two families again.
  switch (weaponId) {
    case 0: case 1: case 2: case 9: case 10: return GunFamily::Main;
    case 3: case 4: case 5: case 11: case 12: return GunFamily::Secondary;
    case 6: case 7: case 8: return GunFamily::Special;
    default: return GunFamily::None;
  }
}

// The first slot goes before the second. One id of the asked family in `empty` is enough to pass a
// slot over: with 4 in it, a secondary mission is skipped.
GunFamily missionGunFamily(eng::Node* battle, const std::set<int>& empty) {
  if (!battle) return GunFamily::None;
  for (int slot = 0; slot < 2; ++slot) {
    const GunFamily family = familyAsked(boardKind(battle, slot));
    if (family == GunFamily::None || reached(battle, slot)) continue;
    bool dry = false;
    for (int id : empty) dry = dry || gunFamilyOf(id) == family;
    if (!dry) return family;
  }
  return GunFamily::None;
}

// One reached gun mission is enough, even while the other slot still asks for a gun.
bool missionGunDone(eng::Node* battle) {
  if (!battle) return false;
  for (int slot = 0; slot < 2; ++slot)
    if (familyAsked(boardKind(battle, slot)) != GunFamily::None && reached(battle, slot)) return true;
  return false;
}

// The names point to string literals, so they stay valid after the call. Two open slots of the
// same kind list their enemy twice.
std::vector<const char*> missionQuarry(eng::Node* battle) {
  std::vector<const char*> out;
  if (!battle) return out;
  for (int slot = 0; slot < 2; ++slot) {
    if (reached(battle, slot)) continue;
    const int kind = boardKind(battle, slot);
    for (const Quarry& q : kQuarries)
      if (q.kind == kind) out.push_back(q.className);
  }
  return out;
}

}  // namespace host
