#pragma once
// Colour and opacity for the node kinds that draw something (sprites, labels,
// colour layers); plain nodes keep Node's no-op versions.
#include <cstdint>

#include "engine/Types.h"

namespace eng {

template <class Base>
class Tinted : public Base {
 public:
  void setOpacity(uint8_t o) override { opacity_ = o; }
  uint8_t getOpacity() const override { return opacity_; }
  void setColor(const Color3B& c) override { color_ = c; }
  Color3B getColor() const override { return color_; }
  bool hasColor() const override { return true; }

 protected:
  Tinted() = default;

  Color3B color_;
  uint8_t opacity_ = 255;
};

}  // namespace eng
