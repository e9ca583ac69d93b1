#pragma once
// Screen-coordinate builders (origin top-left, y down) turned into the engine's
// coordinates (origin bottom-left) with the design height.
#include "engine/Types.h"

namespace eng {
class LayerColor;
class Node;
class Sprite;
}  // namespace eng

namespace Controller {
class Draw {
 public:
  static void Start(eng::Node* node);
  static void End(eng::Node* node);
  static void Start2(eng::Node* node, const char* effect);
  static void CleanEnd(eng::Node* node);
  // A colour layer over the screen rectangle at (x, y); the alpha byte is a percentage (above 100 counts as 100).
  static eng::LayerColor* GetLineToRect(int x, int y, const eng::Size& size, const eng::Color4B& colour);
  static eng::Vec2 GetsImageConvertPos(eng::Node* node, float w, float h);
  static eng::Sprite* GetSpriteName(const char* name, float scale, float rotation, float x, float y);
  static eng::Sprite* GetSpriteName(const char* name, float scale, float rotation, float x, float y, bool flipX);
};
}  // namespace Controller
