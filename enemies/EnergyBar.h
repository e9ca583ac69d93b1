#pragma once
// Energy bar of escorts and bosses: background sprite (tag 100) and progress bar
// (tag 101), both children of the enemy node at z 1.
#include <string>

#include "engine/Node.h"

namespace EnergyBar {

constexpr int kBackgroundTag = 100;
constexpr int kBarTag = 101;

// Adds both children at the same position, the bar filling from the left at 100 %.
void add(eng::Node* owner, const std::string& background, const std::string& bar, const eng::Vec2& at);

// hp x 100 / maxHp by integer division, clamped to 0..100; a maximum of zero or
// less gives an empty bar instead of a division by zero.
int percentFor(int hp, int maxHp);

// Sets the bar, when the owner has one: at once, or through a progress action of
// duration 0 (landing at the next action step).
void show(eng::Node* owner, int hp, int maxHp, bool asAction);

}  // namespace EnergyBar
