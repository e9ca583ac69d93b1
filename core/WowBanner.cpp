/*
 * Builds the whole banner animation as one sequence, so it needs no timer or state of its own;
 * without a layer it returns null and `end` is not run.
 */
#include "core/WowBanner.h"

#include <vector>

#include "engine/Actions.h"
#include "engine/Sprite.h"

namespace {
constexpr int kBounces = 25;
constexpr float kMoveSeconds = 0.08f;
constexpr float kEaseRate = 2;
const eng::Vec2 kOutOfSight(240, -320);
}  // namespace

eng::Sprite* showWowBanner(eng::Layer* layer, const eng::Vec2& centre, eng::FiniteTimeAction* end) {
  if (!layer) return nullptr;
  eng::Sprite* wow = eng::Sprite::create("playscene_ui/warp_wave/wow.png");
  wow->setPosition(kOutOfSight);
  layer->addChild(wow, 21);
  std::vector<eng::FiniteTimeAction*> moves;
  // Even steps go 20 below, so the 25th ends there; with the drop, 26 moves take 2.08 s.
  for (int i = 0; i < kBounces; ++i)
    moves.push_back(eng::EaseIn::create(
        eng::MoveTo::create(kMoveSeconds, i % 2 == 0 ? centre - eng::Vec2(0, 20) : centre), kEaseRate));
  moves.push_back(eng::EaseIn::create(eng::MoveTo::create(kMoveSeconds, kOutOfSight), kEaseRate));
  if (end) moves.push_back(end);
  wow->runAction(eng::Sequence::create(moves));
  return wow;
}
