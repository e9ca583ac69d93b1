#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

Scene::Scene() { setContentSize(Director::shared().getWinSize()); }
Scene* Scene::create() { return autoreleased(new Scene()); }

Layer::Layer() { setContentSize(Director::shared().getWinSize()); }
Layer* Layer::create() { return autoreleased(new Layer()); }

Layer::~Layer() {
  if (touchSlot_ >= 0) Director::shared().unlistTouchLayer(this);
}

void Layer::onEnter() {
  Node::onEnter();
  relistTouch();
}

void Layer::onExit() {
  Node::onExit();
  relistTouch();
}

void Layer::setTouchEnabled(bool on) {
  touchEnabled_ = on;
  relistTouch();
}

void Layer::relistTouch() {
  const bool listed = touchSlot_ >= 0;
  if (touchEnabled_ && isRunning() && !listed) Director::shared().listTouchLayer(this);
  if ((!touchEnabled_ || !isRunning()) && listed) Director::shared().unlistTouchLayer(this);
}

LayerColor* LayerColor::create(const Color4B& color) {
  Size s = Director::shared().getWinSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* l = new LayerColor();
  l->setContentSize(Size(width, height));
  l->color_ = Color3B{color.r, color.g, color.b};
  l->opacity_ = color.a;
  return autoreleased(l);
}

std::string LayerColor::describe() const {
  return "color=(" + std::to_string(color_.r) + "," + std::to_string(color_.g) + "," +
         std::to_string(color_.b) + ") opacity=" + std::to_string(opacity_);
}

}  // namespace eng
