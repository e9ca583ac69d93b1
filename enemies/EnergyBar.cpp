/*
 * Builds and updates a two-part bar on an enemy node. The parts are not stored anywhere: add hangs
 * them on the owner under fixed tags, and show finds the bar again by its tag, so add has to come
 * first and an owner without a bar is left alone.
 */
#include "enemies/EnergyBar.h"

#include <algorithm>
#include <cstdint>

#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"

namespace EnergyBar {

void add(eng::Node* owner, const std::string& background, const std::string& bar, const eng::Vec2& at) {
  eng::Sprite* bg = eng::Sprite::create(background);
  bg->setPosition(at);
  owner->addChild(bg, 1, kBackgroundTag);
  eng::ProgressBar* pb = eng::ProgressBar::create(eng::Sprite::create(bar));
  pb->setType(eng::ProgressBar::Type::Bar);
  pb->setMidpoint(eng::Vec2(0, 0));
  pb->setBarChangeRate(eng::Vec2(1, 0));
  pb->setPercentage(100);
  pb->setPosition(at);
  owner->addChild(pb, 1, kBarTag);
}

int percentFor(int hp, int maxHp) {
  if (maxHp <= 0) {
    eng::log("WARN : energy bar maximum %d, shown empty", maxHp);
    return 0;
  }
  // 64-bit so a large hit-point total cannot overflow the product.
  int64_t pct = static_cast<int64_t>(hp) * 100 / maxHp;
  // Division drops the fraction: 45 of 200 gives 4500 / 200 = 22, and 1 of 200 already shows 0.
  // Negative hit points become 0, and more than the maximum becomes 100.
  return static_cast<int>(std::clamp<int64_t>(pct, 0, 100));
}

void show(eng::Node* owner, int hp, int maxHp, bool asAction) {
  auto* bar = eng::childAs<eng::ProgressBar>(owner, kBarTag);
  if (!bar) return;
  float pct = static_cast<float>(percentFor(hp, maxHp));
  if (asAction) {
    bar->runAction(eng::ProgressTo::create(0, pct));
  } else {
    bar->setPercentage(pct);
  }
}

}  // namespace EnergyBar
