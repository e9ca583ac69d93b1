#include "core/UtilDraw.h"

#include <cstring>

#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace Controller {
namespace {
eng::Vec2 toGL(float x, float y) { return eng::Vec2(x, eng::Director::shared().getWinSize().height - y); }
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

}  // namespace Controller
