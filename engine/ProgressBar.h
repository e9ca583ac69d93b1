/*
 * Keeps the settings of a bar next to the sprite they apply to: the setters store values for the
 * getters to hand back, and only the percentage is checked on the way in. Objects come from
 * create(), since the constructor is protected.
 */
#pragma once
// Progress bar over a sprite (horizontal bar or radial); stores its settings.
#include "engine/Node.h"

namespace eng {

class Sprite;

class ProgressBar : public Node {
 public:
  enum class Type { Bar, Radial };
  static ProgressBar* create(Sprite* sprite);
  ~ProgressBar() override;
  const char* className() const override { return "ProgressBar"; }
  std::string describe() const override;

  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  void setMidpoint(const Vec2& m) { midpoint_ = m; }
  const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& r) { rate_ = r; }
  const Vec2& getBarChangeRate() const { return rate_; }
  void setPercentage(float p);  // clamped to 0..100
  float getPercentage() const { return percent_; }
  Sprite* getSprite() const { return sprite_; }

 protected:
  ProgressBar() = default;

 private:
  // Owned: retained in create(), released in the destructor, null for a bar made without a sprite.
  Sprite* sprite_ = nullptr;
  Type type_ = Type::Radial;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
  float percent_ = 0;
};

}  // namespace eng
