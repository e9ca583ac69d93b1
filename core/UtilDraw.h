#pragma once
// Screen-coordinate builders (origin top-left, y down) turned into the engine's
// coordinates (origin bottom-left) with the design height.
#include "engine/Label.h"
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
  // A part of a picture (design units within it), scaled, its top-left corner at the screen point.
  static eng::Sprite* GetSpriteTexture(const char* name, const eng::Rect& part, float x, float y);
  static eng::Sprite* GetSpriteTexture(const char* name, const eng::Rect& part, float scale, float x, float y);
  static eng::Sprite* GetSpriteTexture(const char* name, const eng::Rect& part, float scaleX, float scaleY, float x,
                                       float y);
  // Gauges: the part (or the whole picture) cut to `percent` (0 to 100) of its width or height,
  // its top-left corner staying at the screen point.
  static eng::Sprite* GetSpriteTextureXGage(const char* name, const eng::Rect& part, float percent, float x, float y);
  static eng::Sprite* GetSpriteTextureYGage(const char* name, const eng::Rect& part, float percent, float x, float y);
  static eng::Sprite* GetSpriteXGage(const char* name, float percent, float x, float y);
  static eng::Sprite* GetSpriteYGage(const char* name, float percent, float x, float y);
  // A digit label from a character-atlas picture: right edge at the screen point, or
  // centred on the screen's width at screen y.
  static eng::LabelAtlas* GetlWithString(const char* text, const char* charMap, int itemWidth, int itemHeight,
                                         char startChar, float x, float y);
  static eng::LabelAtlas* GetlWithStringXCen(const char* text, const char* charMap, int itemWidth, int itemHeight,
                                             char startChar, float y);
  // A text label centred at the screen point; the second lays the text out in a box.
  static eng::Label* GetLabel(const char* text, const char* font, float size, const eng::Color3B& colour, float x,
                              float y);
  static eng::Label* GetLabel(const char* text, const char* font, float size, const eng::Size& box,
                              eng::TextAlign align, const eng::Color3B& colour, float x, float y);
  // A sprite playing the frames of a picture strip (stacked vertically, horizontally, or
  // side by side from a part of a picture), `delay` s a frame, `repeat` times (0: for
  // ever), then the end call-back with the sprite (when given). Its first frame's
  // top-left corner is at the screen point.
  static eng::Sprite* GetAnimationY(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                    eng::CallNodeSel end, float x, float y);
  static eng::Sprite* GetAnimationX(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                    eng::CallNodeSel end, float x, float y);
  static eng::Sprite* GetAnimationX(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                    eng::CallNodeSel end, float x, float y, float scale);
  static eng::Sprite* GetAnimationTexture(const char* name, const eng::Rect& firstFrame, int frames, float delay,
                                          int repeat, eng::Ref* target, eng::CallNodeSel end, float x, float y);
  // A menu holding one button whose top-left corner is at the screen point: two pictures,
  // two parts of one picture, an invisible screen rectangle, or a label (right edge there).
  static eng::Menu* GetMenuImageBtn(const char* normal, const char* pushed, eng::Ref* target, eng::MenuSel sel,
                                    float x, float y);
  static eng::Menu* GetMenuTextureBtn(const char* name, const eng::Rect& normal, const eng::Rect& pushed,
                                      eng::Ref* target, eng::MenuSel sel, float x, float y);
  static eng::Menu* GetRectBtn(const eng::Rect& screenRect, eng::Ref* target, eng::MenuSel sel);
  static eng::Menu* GetLabelRightBtn(const char* text, const char* font, float size, const eng::Color3B& colour,
                                     eng::Ref* target, eng::MenuSel sel, float x, float y);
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
  // A scale-by action, eased out by `rate` (a new action at each call), or plain.
  static eng::ActionInterval* GetScaletoActionEaseOut(float duration, float scale, float rate);
  static eng::ActionInterval* GetScalsetoAction(float duration, float scale);
  // Turns the sprite so that its x axis points at the screen point; the new rotation in degrees.
  static float RelactiveRotation(eng::Sprite* sprite, float x, float y);
  // Moves the sprite `speed` design units along its rotation; the next, slower speed
  // (speed / RelactiveGetPow(speed)), 0 once it falls below 0.01.
  static float RelactiveMoving(eng::Sprite* sprite, float speed);
  static float RelactiveGetPow(float x);
};
}  // namespace Controller
