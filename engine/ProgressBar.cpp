/*
 * Builds a progress bar that holds its own reference to the sprite it wraps and takes its content
 * size from it once, at creation.
 */
#include "engine/ProgressBar.h"

#include <cmath>
#include <cstdio>

#include "engine/Sprite.h"

namespace eng {

ProgressBar* ProgressBar::create(Sprite* sprite) {
  auto* b = new ProgressBar();
  b->setAnchorPoint(Vec2(0.5f, 0.5f));
  if (sprite) {
    sprite->retain();
    b->sprite_ = sprite;
    b->setContentSize(sprite->getContentSize());
  }
  return autoreleased(b);
}

ProgressBar::~ProgressBar() {
  if (sprite_) sprite_->release();
}

void ProgressBar::setPercentage(float p) {
  // NaN fails both comparisons below and would be stored as it is, so it becomes 0 first.
  if (std::isnan(p)) p = 0;
  percent_ = p < 0 ? 0 : (p > 100 ? 100 : p);
}

std::string ProgressBar::describe() const {
  char buf[64];
  snprintf(buf, sizeof buf, "type=%s percent=%g", type_ == Type::Bar ? "bar" : "radial", percent_);
  std::string d = buf;
  if (sprite_) d += " picture=" + sprite_->getPicture();
  return d;
}

}  // namespace eng
