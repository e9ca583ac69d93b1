#include "core/UtilDraw.h"

#include <cstring>

#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Action.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"

namespace Controller {
namespace {
eng::Vec2 toGL(float x, float y) { return eng::Vec2(x, eng::Director::shared().getWinSize().height - y); }
eng::Vec2 toGL(const eng::Vec2& p) { return toGL(p.x, p.y); }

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
  if (effect && std::strlen(effect) > 1) PlaySoundEffect(effect);
}

void Draw::CleanEnd(eng::Node* node) {
  if (node) node->removeAllChildren(true);
}

eng::LayerColor* Draw::GetLineToRect(int x, int y, const eng::Size& size, const eng::Color4B& colour) {
  const int percent = colour.a > 100 ? 100 : colour.a;
  eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B{colour.r, colour.g, colour.b, 255});
  layer->setOpacity(static_cast<uint8_t>(percent * 255 / 100));
  layer->setContentSize(size);
  layer->setPosition(toGL(static_cast<float>(x), static_cast<float>(y) + size.height));
  return layer;
}

eng::Vec2 Draw::GetsImageConvertPos(eng::Node* node, float w, float h) {
  if (!node) return {};
  return eng::Vec2(node->getPositionX() - w / 2, node->getPositionY() - h / 2);
}

eng::Sprite* Draw::GetSpriteName(const char* name, float scale, float rotation, float x, float y) {
  eng::Sprite* s = eng::Sprite::create(name);
  if (!s) return nullptr;
  const eng::Size size = s->getContentSize();
  s->setScale(scale);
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
  if (s) s->setPosition(winSize().width / 2, winSize().height / 2);
  return s;
}

eng::Sprite* Draw::GetSpriteNameYCen(const char* name, float x) {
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
  if (s) s->setScaleX(scaleX);
  return s;
}

eng::Sprite* Draw::GetSpriteNameScaleY(const char* name, float scaleY, float x, float y) {
  eng::Sprite* s = byTopLeft(name, x, y);
  if (s) s->setScaleY(scaleY);
  return s;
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
  eng::MenuItemImage* item = eng::MenuItemImage::create(normal ? normal : "", pushed ? pushed : "", target, sel);
  const eng::Size size = item->getContentSize();
  item->setPosition(toGL(x + size.width / 2, y + size.height / 2));
  eng::Menu* menu = eng::Menu::create({item});
  menu->setPosition(0, 0);
  return menu;
}

void Menu::SetMenuPosition(eng::Menu* menu, float x, float y) {
  if (!menu) return;
  for (eng::Node* item : menu->getChildren()) item->setPosition(toGL(x, y));
}

eng::Vec2 Menu::GetMenuPos(eng::Menu* menu) {
  if (!menu || menu->getChildren().empty()) return eng::Vec2(0, 0);
  const eng::Rect box = menu->getChildren().front()->getBoundingBox();
  return eng::Vec2(box.minX(), eng::Director::shared().getWinSize().height - box.maxY());
}

bool Touch::GetImageTouch(const eng::Vec2& point, eng::Node* node) {
  return node && node->getBoundingBox().contains(toGL(point));
}

bool Touch::GetImageTouch2(eng::Node* parent, const eng::Vec2& point, eng::Node* node) {
  if (!node) return false;
  if (!parent) return GetImageTouch(point, node);
  return node->getBoundingBox().contains(parent->convertToNodeSpace(toGL(point)));
}

bool Touch::GetRectTouch(const eng::Vec2& point, const eng::Rect& rect) { return rect.contains(point); }

eng::ActionInterval* Action::GetMovetoAction(eng::Sprite* sprite, float duration, float x, float y) {
  if (!sprite) return nullptr;
  const eng::Size size = sprite->getContentSize();
  const eng::Vec2 a = sprite->getAnchorPoint();
  const eng::Vec2 to = toGL(x + size.width * sprite->getScaleX() * a.x,
                            y + size.height * sprite->getScaleY() * (1 - a.y));
  return eng::MoveTo::create(duration, to);
}

bool Action::OnAction(eng::Node* node) { return childrenRunActions(node, nullptr, nullptr); }
bool Action::OnAction2(eng::Node* node, eng::Node* except) { return childrenRunActions(node, except, nullptr); }
bool Action::OnAction3(eng::Node* node, eng::Node* except1, eng::Node* except2) {
  return childrenRunActions(node, except1, except2);
}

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

float Action::RelactiveGetPow(float x) { return (x + 144 + 60) / 55; }

}  // namespace Controller
