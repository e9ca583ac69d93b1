#pragma once
// What the stage's mission board asks of the gun in hand: a mission that counts the kills
// of one family of guns (main, secondary, special) wants that family in hand until its
// count is reached. And what it asks of the aim: a mission that counts the kills of an
// enemy that leaves the field when let be wants that enemy shot first.
#include <set>
#include <vector>

namespace eng {
class Node;
}  // namespace eng

namespace host {

enum class GunFamily { None = -1, Main = 0, Secondary = 1, Special = 2 };

// The family of a weapon by the id its HUD picture carries.
GunFamily gunFamilyOf(int weaponId);
// The family an unfinished mission on the board wants, None when no mission asks for one.
// Families whose guns in `empty` ran dry are not asked for.
GunFamily missionGunFamily(eng::Node* battle, const std::set<int>& empty);
// A mission on the board counted one family's kills and has reached its count.
bool missionGunDone(eng::Node* battle);
// The enemies (by their class name) an unfinished mission counts that run, swim or fly
// off: thieves, ducks, water-skiers, kite flyers. Empty when no such mission is open.
std::vector<const char*> missionQuarry(eng::Node* battle);

}  // namespace host
