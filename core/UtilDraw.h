#pragma once
// Screen-coordinate builders (origin top-left, y down) turned into the engine's
// coordinates (origin bottom-left) with the design height.
#include "engine/Menu.h"
#include "engine/Types.h"

namespace eng {
class ActionInterval;
class Label;
class LayerColor;
class Menu;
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
  // Centred on the screen on both axes, vertically (left edge at screen x) or horizontally (top at screen y).
  static eng::Sprite* GetSpriteNameXYCen(const char* name);
  static eng::Sprite* GetSpriteNameYCen(const char* name, float x);
  static eng::Sprite* GetSpriteNameXCen(const char* name, float y);
  // Placed by its top-left corner at the screen point and scaled along one axis.
  static eng::Sprite* GetSpriteNameScaleX(const char* name, float scaleX, float x, float y);
  static eng::Sprite* GetSpriteNameScaleY(const char* name, float scaleY, float x, float y);
  // A text label centred at the screen point.
  static eng::Label* GetLabel(const char* text, const char* font, float size, const eng::Color3B& colour, float x,
                              float y);
  // A menu holding one two-picture button whose top-left corner is at the screen point.
  static eng::Menu* GetMenuImageBtn(const char* normal, const char* pushed, eng::Ref* target, eng::MenuSel sel,
                                    float x, float y);
};

class Menu {
 public:
  // Every item of the menu at the screen point.
  static void SetMenuPosition(eng::Menu* menu, float x, float y);
  // The first item's top-left corner in screen coordinates; (0, 0) for an empty menu.
  static eng::Vec2 GetMenuPos(eng::Menu* menu);
};

class Touch {
 public:
  // Whether a screen point lies inside the node's bounding box (or the screen rectangle).
  static bool GetImageTouch(const eng::Vec2& point, eng::Node* node);
  static bool GetImageTouch2(eng::Node* parent, const eng::Vec2& point, eng::Node* node);
  static bool GetRectTouch(const eng::Vec2& point, const eng::Rect& rect);
};

class Action {
 public:
  // A move that brings the sprite's top-left corner to the screen point.
  static eng::ActionInterval* GetMovetoAction(eng::Sprite* sprite, float duration, float x, float y);
  // Whether any child runs actions (but the one or two given).
  static bool OnAction(eng::Node* node);
  static bool OnAction2(eng::Node* node, eng::Node* except);
  static bool OnAction3(eng::Node* node, eng::Node* except1, eng::Node* except2);
  // Whether `child` is among the node's children.
  static bool ChkAction(eng::Node* node, eng::Node* child);
  static void ResumeAction(eng::Node* node);
  static void StopAction(eng::Node* node);
  static float RelactiveGetPow(float x);
};
}  // namespace Controller
