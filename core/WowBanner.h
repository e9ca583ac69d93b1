#pragma once
// The "wow" banner of a top score: it rises from below the screen, bounces at the
// visible centre and drops back out of sight.
#include "engine/Layer.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng

// The banner at (240, -320) on `layer` (z 21): 25 eased moves of 0.08 s between 20 below
// `centre` and `centre`, one back down, then `end` (nothing when null).
eng::Sprite* showWowBanner(eng::Layer* layer, const eng::Vec2& centre, eng::FiniteTimeAction* end);
