#pragma once
// Scenes, layers and colour layers. A layer can switch on touch, tilt and the back key.
#include "engine/Node.h"
#include "engine/Tinted.h"

namespace eng {

class Scene : public Node {
 public:
  static Scene* create();
  const char* className() const override { return "Scene"; }

 protected:
  Scene();
};

// One tilt report: the acceleration along the device's axes and when the device took
// it, in seconds; a time of 0 marks a report the device did not really take.
struct Acceleration {
  float x = 0, y = 0, z = 0;
  double timestamp = 0;
};

class Layer : public Node {
 public:
  static Layer* create();
  const char* className() const override { return "Layer"; }

  ~Layer() override;
  void onEnter() override;
  void onExit() override;

  // Touch: a touch-enabled layer is offered touches after the menus above it.
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  virtual bool touchBegan(const Vec2& /*design point*/) { return false; }  // true claims the touch
  virtual void touchMoved(const Vec2&) {}
  virtual void touchEnded(const Vec2&) {}
  virtual void touchCancelled(const Vec2&) {}

  void setAccelerometerEnabled(bool on) { accelEnabled_ = on; }
  bool isAccelerometerEnabled() const { return accelEnabled_; }
  virtual void didAccelerate(const Acceleration&) {}

  void setKeypadEnabled(bool on) { keypadEnabled_ = on; }
  bool isKeypadEnabled() const { return keypadEnabled_; }
  virtual void keyBackClicked() {}

 protected:
  Layer();  // content size = the design size, anchor (0, 0)

 private:
  friend class Director;
  // On the director's touch list exactly while running with touch on.
  void relistTouch();
  int touchSlot_ = -1;
  bool touchEnabled_ = false;
  bool accelEnabled_ = false;
  bool keypadEnabled_ = false;
};

class LayerColor : public Tinted<Layer> {
 public:
  static LayerColor* create(const Color4B& color);  // covers the design size
  static LayerColor* create(const Color4B& color, float width, float height);
  const char* className() const override { return "LayerColor"; }
  std::string describe() const override;

 protected:
  LayerColor() = default;
};

// A new scene holding one layer made by L::create(), under the tag the game finds it by.
template <class L>
Scene* sceneWithLayer(int tag) {
  Scene* scene = Scene::create();
  if (L* layer = L::create()) scene->addChild(layer, 0, tag);
  return scene;
}

}  // namespace eng
