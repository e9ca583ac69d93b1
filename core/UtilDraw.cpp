/*
 * Builds sprites, gauges, strip animations, labels and menus from screen points whose y runs down
 * from the top, and handles touches and movement for them. toGL flips such points into the
 * engine's upward y. Many builders also add half the size, so that the caller names the top left
 * corner while the node is placed by its centre. Sprite builders pass on a null when the engine
 * cannot make the picture, and attaching the returned node is left to the caller. The functions
 * keep no state of their own; positions, rotations and running actions live in the nodes.
 */
#include "core/UtilDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace Controller {
namespace {
// The flip is its own inverse, so it also turns GL points back into screen points: in a window 320
// high, 20 becomes 300 and 300 becomes 20.
eng::Vec2 toGL(float x, float y) { return eng::Vec2(x, eng::Director::shared().getWinSize().height - y); }
eng::Vec2 toGL(const eng::Vec2& p) { return toGL(p.x, p.y); }

// Looks at direct children only: an action on the node itself or on a grandchild does not count. A
// null exception matches no child, which lets the three OnAction variants share this loop.
bool childrenRunActions(eng::Node* node, const eng::Node* except1, const eng::Node* except2) {
  if (!node) return false;
  for (eng::Node* child : node->getChildren()) {
    if (child == except1 || child == except2) continue;
    if (child->numberOfRunningActions() > 0) return true;
  }
  return false;
}
}  // namespace

void Draw::Start(eng::Node* node) {
  if (node) node->setVisible(true);
}

void Draw::End(eng::Node* node) {
  if (node) node->setVisible(false);
}

void Draw::Start2(eng::Node* node, const char* effect) {
  Start(node);
  // An effect name of one character counts as no sound, just like an empty or null one; the node
  // is shown either way.
  if (effect && std::strlen(effect) > 1) PlaySoundEffect(effect);
}

void Draw::CleanEnd(eng::Node* node) {
  if (node) node->removeAllChildren(true);
}

eng::LayerColor* Draw::GetLineToRect(int x, int y, const eng::Size& size, const eng::Color4B& colour) {
  // The alpha of `colour` is a percentage here, not a byte: 50 gives an opacity of 127, and values
  // above 100 count as 100.
  const int percent = colour.a > 100 ? 100 : colour.a;
  eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B{colour.r, colour.g, colour.b, 255});
  layer->setOpacity(static_cast<uint8_t>(percent * 255 / 100));
  layer->setContentSize(size);
  // Adding the height before the flip yields the bottom edge in GL: with a window 320 high, y 10
  // and height 50 the layer goes to 260.
  layer->setPosition(toGL(static_cast<float>(x), static_cast<float>(y) + size.height));
  return layer;
}

// Steps back by half of w and h from the node's position, which gives the lower left corner of a
// centred node. The result stays in the node's own upward coordinates and is not flipped to the
// screen.
eng::Vec2 Draw::GetsImageConvertPos(eng::Node* node, float w, float h) {
  if (!node) return {};
  return eng::Vec2(node->getPositionX() - w / 2, node->getPositionY() - h / 2);
}

eng::Sprite* Draw::GetSpriteName(const char* name, float scale, float rotation, float x, float y) {
  eng::Sprite* s = eng::Sprite::create(name);
  if (!s) return nullptr;
  const eng::Size size = s->getContentSize();
  s->setScale(scale);
  // The offset uses the unscaled size, so scaling happens around a fixed centre and x is the left
  // edge only at scale 1: a centred picture 100 wide at x 0 with scale 0.5 spans 25 to 75.
  s->setPosition(toGL(x + size.width / 2, y + size.height / 2));
  s->setRotation(rotation);
  return s;
}

eng::Sprite* Draw::GetSpriteName(const char* name, float scale, float rotation, float x, float y, bool flipX) {
  eng::Sprite* s = GetSpriteName(name, scale, rotation, x, y);
  if (s && flipX) s->setFlipX(true);
  return s;
}

namespace {
// A sprite whose centre sits at the screen point (x + width / 2, y + height / 2) of its unscaled size.
eng::Sprite* byTopLeft(const char* name, float x, float y) {
  eng::Sprite* s = eng::Sprite::create(name ? name : "");
  if (!s) return nullptr;
  const eng::Size size = s->getContentSize();
  s->setPosition(toGL(x + size.width / 2, y + size.height / 2));
  return s;
}
eng::Size winSize() { return eng::Director::shared().getWinSize(); }
}  // namespace

eng::Sprite* Draw::GetSpriteNameXYCen(const char* name) {
  eng::Sprite* s = eng::Sprite::create(name ? name : "");
  // No flip is needed, as half the height is the same point counted from either end.
  if (s) s->setPosition(winSize().width / 2, winSize().height / 2);
  return s;
}

eng::Sprite* Draw::GetSpriteNameYCen(const char* name, float x) {
  // The y of 0 is only a filler that the next step overwrites with the window's middle;
  // GetSpriteNameXCen does the same with x.
  eng::Sprite* s = byTopLeft(name, x, 0);
  if (s) s->setPositionY(winSize().height / 2);
  return s;
}

eng::Sprite* Draw::GetSpriteNameXCen(const char* name, float y) {
  eng::Sprite* s = byTopLeft(name, 0, y);
  if (s) s->setPositionX(winSize().width / 2);
  return s;
}

eng::Sprite* Draw::GetSpriteNameScaleX(const char* name, float scaleX, float x, float y) {
  eng::Sprite* s = byTopLeft(name, x, y);
  // Stretching comes after the placement and leaves the position alone, so a centred sprite grows
  // equally to both sides instead of keeping its left edge at x.
  if (s) s->setScaleX(scaleX);
  return s;
}

eng::Sprite* Draw::GetSpriteNameScaleY(const char* name, float scaleY, float x, float y) {
  eng::Sprite* s = byTopLeft(name, x, y);
  if (s) s->setScaleY(scaleY);
  return s;
}

namespace {
const char* orEmpty(const char* text) { return text ? text : ""; }

// A sprite of `part`, scaled, whose scaled top-left corner sits at the screen point.
eng::Sprite* partAt(const char* name, const eng::Rect& part, float sx, float sy, float x, float y) {
  eng::Sprite* s = eng::Sprite::create(orEmpty(name), part);
  if (!s) return nullptr;
  s->setScaleX(sx);
  s->setScaleY(sy);
  // The scaled size is used here, so the corner stays put, unlike in byTopLeft: a part 100 wide at
  // x 10 with scale 2 is centred at 110 and spans 10 to 210.
  s->setPosition(toGL(x + part.size.width * sx / 2, y + part.size.height * sy / 2));
  return s;
}

// Clamping keeps a gauge within its picture: 250 counts as full and -5 as empty.
float fraction(float percent) { return std::clamp(percent, 0.0f, 100.0f) / 100; }

// Creates a sprite just to read the picture's size and does not hand it on. A picture that cannot
// be made gives an empty rectangle.
eng::Rect wholePicture(const char* name) {
  eng::Sprite* probe = eng::Sprite::create(orEmpty(name));
  return probe ? eng::Rect(0, 0, probe->getContentSize().width, probe->getContentSize().height) : eng::Rect();
}

// The origin stays and only the width shrinks, so a horizontal gauge loses its right end first.
eng::Rect cutWidth(eng::Rect r, float percent) {
  r.size.width *= fraction(percent);
  return r;
}

eng::Rect cutHeight(eng::Rect r, float percent) {
  r.size.height *= fraction(percent);
  return r;
}

// Frames of `size` laid out from `origin`, one step apart.
std::vector<eng::SpriteFrame*> stripFrames(const char* name, const eng::Vec2& origin, const eng::Size& size,
                                           const eng::Vec2& step, int frames) {
  std::vector<eng::SpriteFrame*> out;
  // Frame i starts i steps from the origin: with a step of 32 in x, frame 3 begins 96 to the
  // right. A count of zero or less leaves the list empty, for which `animated` returns null.
  for (int i = 0; i < frames; ++i)
    out.push_back(eng::SpriteFrame::create(orEmpty(name), eng::Rect(origin.x + step.x * i, origin.y + step.y * i,
                                                                     size.width, size.height)));
  return out;
}

// Shared end of the animation builders: the sprite starts on the first frame and already has its
// action running when it is returned.
eng::Sprite* animated(const std::vector<eng::SpriteFrame*>& frames, float delay, int repeat, eng::Ref* target,
                      eng::CallNodeSel end, float x, float y, float scale) {
  if (frames.empty()) return nullptr;
  eng::Sprite* s = eng::Sprite::createWithSpriteFrame(frames.front());
  if (!s) return nullptr;
  const eng::Size size = frames.front()->getRect().size;
  s->setScale(scale);
  // As in partAt, the scaled size keeps the top left corner at (x, y) for any scale.
  s->setPosition(toGL(x + size.width * scale / 2, y + size.height * scale / 2));
  eng::Animate* play = eng::Animate::create(eng::Animation::create(frames, delay));
  // A repeat of zero or less loops forever, so `end` is never called. Otherwise it runs once after
  // the last round, and only when both target and selector are given.
  if (repeat <= 0) {
    s->runAction(eng::RepeatForever::create(play));
  } else if (target && end) {
    s->runAction(eng::Sequence::create(
        {eng::Repeat::create(play, static_cast<unsigned>(repeat)), eng::CallFuncN::create(target, end)}));
  } else {
    s->runAction(eng::Repeat::create(play, static_cast<unsigned>(repeat)));
  }
  return s;
}

eng::Menu* menuOf(eng::MenuItem* item) {
  eng::Menu* menu = eng::Menu::create({item});
  // Items are positioned relative to their menu, so a menu at the origin lets them use the window
  // positions that toGL yields.
  menu->setPosition(0, 0);
  return menu;
}

// Reads the content size, so an item must have its final size before it comes here, as in
// GetRectBtn.
void placeByTopLeft(eng::Node* item, float x, float y) {
  const eng::Size size = item->getContentSize();
  item->setPosition(toGL(x + size.width / 2, y + size.height / 2));
}

eng::Label* textLabel(const char* text, const char* font, float size, const eng::Color3B& colour) {
  eng::Label* label = eng::Label::create(orEmpty(text), orEmpty(font), size);
  label->setColor(colour);
  return label;
}
}  // namespace

eng::Sprite* Draw::GetSpriteTexture(const char* name, const eng::Rect& part, float x, float y) {
  return partAt(name, part, 1, 1, x, y);
}

eng::Sprite* Draw::GetSpriteTexture(const char* name, const eng::Rect& part, float scale, float x, float y) {
  return partAt(name, part, scale, scale, x, y);
}

eng::Sprite* Draw::GetSpriteTexture(const char* name, const eng::Rect& part, float scaleX, float scaleY, float x,
                                    float y) {
  return partAt(name, part, scaleX, scaleY, x, y);
}

// Cutting comes before placing, so the left edge stays at x while the gauge shrinks: a part 200
// wide at 25 percent becomes 50 wide and is centred at x + 25.
eng::Sprite* Draw::GetSpriteTextureXGage(const char* name, const eng::Rect& part, float percent, float x, float y) {
  return partAt(name, cutWidth(part, percent), 1, 1, x, y);
}

eng::Sprite* Draw::GetSpriteTextureYGage(const char* name, const eng::Rect& part, float percent, float x, float y) {
  return partAt(name, cutHeight(part, percent), 1, 1, x, y);
}

eng::Sprite* Draw::GetSpriteXGage(const char* name, float percent, float x, float y) {
  // The full extent is measured from the picture itself, so the caller needs no part rectangle;
  // the cut then works as in GetSpriteTextureXGage.
  return partAt(name, cutWidth(wholePicture(name), percent), 1, 1, x, y);
}

eng::Sprite* Draw::GetSpriteYGage(const char* name, float percent, float x, float y) {
  return partAt(name, cutHeight(wholePicture(name), percent), 1, 1, x, y);
}

eng::LabelAtlas* Draw::GetlWithString(const char* text, const char* charMap, int itemWidth, int itemHeight,
                                      char startChar, float x, float y) {
  eng::LabelAtlas* label = eng::LabelAtlas::create(orEmpty(text), orEmpty(charMap), itemWidth, itemHeight, startChar);
  // With the anchor at the right middle, x marks the end of the text, and a counter that gains
  // digits grows to the left.
  label->setAnchorPoint(eng::Vec2(1, 0.5f));
  label->setPosition(toGL(x, y));
  return label;
}

eng::LabelAtlas* Draw::GetlWithStringXCen(const char* text, const char* charMap, int itemWidth, int itemHeight,
                                          char startChar, float y) {
  eng::LabelAtlas* label = GetlWithString(text, charMap, itemWidth, itemHeight, startChar, 0, y);
  // Both the right-hand anchor and the filler x of 0 from GetlWithString must be replaced for the
  // text to sit in the middle.
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPositionX(eng::Director::shared().getWinSize().width / 2);
  return label;
}

eng::Label* Draw::GetLabel(const char* text, const char* font, float size, const eng::Size& box, eng::TextAlign align,
                           const eng::Color3B& colour, float x, float y) {
  eng::Label* label = eng::Label::create(orEmpty(text), orEmpty(font), size, box, align);
  label->setColor(colour);
  // Here (x, y) is the centre of the box, not its top left corner; `align` is left to place the
  // text inside the box.
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(toGL(x, y));
  return label;
}

eng::Sprite* Draw::GetAnimationY(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                 eng::CallNodeSel end, float x, float y) {
  const eng::Rect whole = wholePicture(name);
  if (frames <= 0) return nullptr;
  // The picture is a column of equal frames: 40 by 200 with 5 frames gives 40 by 40 each. The
  // count is checked first so that it never divides by zero.
  const eng::Size frame(whole.size.width, whole.size.height / frames);
  return animated(stripFrames(name, eng::Vec2(0, 0), frame, eng::Vec2(0, frame.height), frames), delay, repeat,
                  target, end, x, y, 1);
}

eng::Sprite* Draw::GetAnimationX(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                 eng::CallNodeSel end, float x, float y) {
  return GetAnimationX(name, frames, delay, repeat, target, end, x, y, 1);
}

eng::Sprite* Draw::GetAnimationX(const char* name, int frames, float delay, int repeat, eng::Ref* target,
                                 eng::CallNodeSel end, float x, float y, float scale) {
  const eng::Rect whole = wholePicture(name);
  if (frames <= 0) return nullptr;
  // Here the frames lie side by side, so the width is divided: 320 by 64 with 8 frames gives 40 by
  // 64 each.
  const eng::Size frame(whole.size.width / frames, whole.size.height);
  return animated(stripFrames(name, eng::Vec2(0, 0), frame, eng::Vec2(frame.width, 0), frames), delay, repeat,
                  target, end, x, y, scale);
}

eng::Sprite* Draw::GetAnimationTexture(const char* name, const eng::Rect& firstFrame, int frames, float delay,
                                       int repeat, eng::Ref* target, eng::CallNodeSel end, float x, float y) {
  if (frames <= 0) return nullptr;
  // Frames follow firstFrame to the right without gaps: if it starts at 10 and is 20 wide, the
  // third one starts at 50.
  return animated(stripFrames(name, firstFrame.origin, firstFrame.size, eng::Vec2(firstFrame.size.width, 0), frames),
                  delay, repeat, target, end, x, y, 1);
}

eng::Menu* Draw::GetMenuTextureBtn(const char* name, const eng::Rect& normal, const eng::Rect& pushed,
                                   eng::Ref* target, eng::MenuSel sel, float x, float y) {
  eng::MenuItemSprite* item = eng::MenuItemSprite::create(eng::Sprite::create(orEmpty(name), normal),
                                                          eng::Sprite::create(orEmpty(name), pushed), nullptr,
                                                          target, sel);
  placeByTopLeft(item, x, y);
  return menuOf(item);
}

eng::Menu* Draw::GetRectBtn(const eng::Rect& screenRect, eng::Ref* target, eng::MenuSel sel) {
  // A bare node has a size but no picture, which makes a button without any image of its own over
  // whatever lies beneath.
  eng::Node* area = eng::Node::create();
  area->setContentSize(screenRect.size);
  eng::MenuItemSprite* item = eng::MenuItemSprite::create(area, nullptr, nullptr, target, sel);
  // The item needs its size before placeByTopLeft reads it, or the offset to the centre would
  // depend on whatever size it had.
  item->setContentSize(screenRect.size);
  placeByTopLeft(item, screenRect.origin.x, screenRect.origin.y);
  return menuOf(item);
}

eng::Menu* Draw::GetLabelRightBtn(const char* text, const char* font, float size, const eng::Color3B& colour,
                                  eng::Ref* target, eng::MenuSel sel, float x, float y) {
  eng::MenuItemSprite* item = eng::MenuItemSprite::create(textLabel(text, font, size, colour),
                                                          textLabel(text, font, size, colour), nullptr, target, sel);
  // Anchored at the right middle, so x is where the text ends and a longer caption extends to the
  // left.
  item->setAnchorPoint(eng::Vec2(1, 0.5f));
  item->setPosition(toGL(x, y));
  return menuOf(item);
}

eng::Label* Draw::GetLabel(const char* text, const char* font, float size, const eng::Color3B& colour, float x,
                           float y) {
  eng::Label* label = eng::Label::create(text ? text : "", font ? font : "", size);
  label->setColor(colour);
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(toGL(x, y));
  return label;
}

eng::Menu* Draw::GetMenuImageBtn(const char* normal, const char* pushed, eng::Ref* target, eng::MenuSel sel, float x,
                                 float y) {
  eng::MenuItemImage* item = eng::MenuItemImage::create(orEmpty(normal), orEmpty(pushed), target, sel);
  placeByTopLeft(item, x, y);
  return menuOf(item);
}

void Menu::SetMenuPosition(eng::Menu* menu, float x, float y) {
  if (!menu) return;
  // Moves the items, since menuOf keeps the menu itself at the origin. Every item gets the same
  // point, which suits the one-button menus built here, and that point is the item's anchor rather
  // than its top left corner.
  for (eng::Node* item : menu->getChildren()) item->setPosition(toGL(x, y));
}

// Gives the top left corner of the first item in screen coordinates, where maxY is the upper edge
// in GL. It does not mirror SetMenuPosition: for a centred item the two differ by half its size.
eng::Vec2 Menu::GetMenuPos(eng::Menu* menu) {
  if (!menu || menu->getChildren().empty()) return eng::Vec2(0, 0);
  const eng::Rect box = menu->getChildren().front()->getBoundingBox();
  return eng::Vec2(box.minX(), eng::Director::shared().getWinSize().height - box.maxY());
}

// A bounding box is expressed in the parent's space, so this test fits nodes whose parent sits
// unscaled at the window's origin; GetImageTouch2 serves the others.
bool Touch::GetImageTouch(const eng::Vec2& point, eng::Node* node) {
  return node && node->getBoundingBox().contains(toGL(point));
}

bool Touch::GetImageTouch2(eng::Node* parent, const eng::Vec2& point, eng::Node* node) {
  if (!node) return false;
  if (!parent) return GetImageTouch(point, node);
  // The order matters: the point is first flipped to GL, then moved into the parent's space, where
  // the node's box is expressed.
  return node->getBoundingBox().contains(parent->convertToNodeSpace(toGL(point)));
}

// No flip here, as the point and the rectangle are compared in one and the same coordinate system.
bool Touch::GetRectTouch(const eng::Vec2& point, const eng::Rect& rect) { return rect.contains(point); }

eng::ActionInterval* Action::GetMovetoAction(eng::Sprite* sprite, float duration, float x, float y) {
  if (!sprite) return nullptr;
  const eng::Size size = sprite->getContentSize();
  const eng::Vec2 a = sprite->getAnchorPoint();
  // Aims the scaled sprite's top left corner at (x, y) for any anchor: at height 100 and scale 1 a
  // centred anchor adds 50 to y, while a top anchor of 1 adds nothing.
  const eng::Vec2 to = toGL(x + size.width * sprite->getScaleX() * a.x,
                            y + size.height * sprite->getScaleY() * (1 - a.y));
  return eng::MoveTo::create(duration, to);
}

bool Action::OnAction(eng::Node* node) { return childrenRunActions(node, nullptr, nullptr); }
bool Action::OnAction2(eng::Node* node, eng::Node* except) { return childrenRunActions(node, except, nullptr); }
bool Action::OnAction3(eng::Node* node, eng::Node* except1, eng::Node* except2) {
  return childrenRunActions(node, except1, except2);
}

// Tells whether `child` is still a direct child of `node`; despite the name, running actions play
// no part. The pointer is only compared, never followed.
bool Action::ChkAction(eng::Node* node, eng::Node* child) {
  if (!node || !child) return false;
  for (eng::Node* c : node->getChildren())
    if (c == child) return true;
  return false;
}

void Action::ResumeAction(eng::Node* node) {
  if (node) eng::Director::shared().getActionManager().resumeTarget(node);
}

// Paused rather than dropped, so ResumeAction can carry them on.
void Action::StopAction(eng::Node* node) {
  if (node) eng::Director::shared().getActionManager().pauseTarget(node);
}

eng::ActionInterval* Action::GetScaletoActionEaseOut(float duration, float scale, float rate) {
  return eng::EaseOut::create(eng::ScaleBy::create(duration, scale), rate);
}

eng::ActionInterval* Action::GetScalsetoAction(float duration, float scale) {
  return eng::ScaleBy::create(duration, scale);
}

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kStoppedSpeed = 0.01f;
}  // namespace

// The engine turns clockwise while GL angles grow counter-clockwise.
float Action::RelactiveRotation(eng::Sprite* sprite, float x, float y) {
  if (!sprite) return 0;
  const eng::Vec2 to = toGL(x, y);
  // Negating turns the GL angle into a clockwise one: a target straight to the right gives 0 and
  // one straight above gives -90. The sprite's position is already in GL, so only the target is
  // flipped.
  const float degrees = -std::atan2(to.y - sprite->getPositionY(), to.x - sprite->getPositionX()) * kDegreesPerRadian;
  sprite->setRotation(degrees);
  return degrees;
}

float Action::RelactiveMoving(eng::Sprite* sprite, float speed) {
  if (!sprite) return 0;
  // Undoes the negation of RelactiveRotation, so a sprite turned to -90 moves straight up.
  const float radians = -sprite->getRotation() / kDegreesPerRadian;
  sprite->setPosition(sprite->getPositionX() + speed * std::cos(radians),
                      sprite->getPositionY() + speed * std::sin(radians));
  // The result is the speed for the caller's next step, so the sprite brakes from call to call: 16
  // is divided by (16 + 204) / 55 = 4 and returns 4. Below kStoppedSpeed it becomes exactly 0,
  // which a caller can test for.
  const float next = speed / RelactiveGetPow(speed);
  return std::fabs(next) < kStoppedSpeed ? 0 : next;
}

// The divisor grows with the speed, so fast sprites brake harder; at 0 it is still about 3.7, so a
// speed of zero or more never increases.
float Action::RelactiveGetPow(float x) { return (x + 144 + 60) / 55; }

}  // namespace Controller
