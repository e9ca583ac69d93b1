#pragma once
// Driving the director headless as a player would, without a test framework: the game's
// screen geometry, stepped frames and taps by position. Shared by the test fixtures and
// the scene fuzzers.
#include "engine/Engine.h"

namespace driver {

constexpr float kFrame = 1.0f / 60.0f;

// Design 480 x 320, fill-and-crop, on a frame of `width` x `height`.
inline void useFrameSize(float width, float height) {
  eng::Director::shared().setFrameSize(width, height);
  eng::Director::shared().setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
}
// A reset director with the game's geometry: 960 x 640 at content scale 2.0.
inline void resetDirector() {
  eng::Director::shared().reset();
  useFrameSize(960, 640);
  eng::Director::shared().setContentScaleFactor(2.0f);
}

inline void step(int frames = 1, float dt = kFrame) {
  for (int i = 0; i < frames; ++i) eng::Director::shared().stepFrame(dt);
}

inline eng::Vec2 worldCentre(const eng::Node* node) {
  const eng::Size& s = node->getContentSize();
  return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// A touch down and up at a design point, delivered by one stepped frame.
inline void tap(eng::Vec2 p) {
  eng::Director::shared().queueTouchBegan(p);
  eng::Director::shared().queueTouchEnded(p);
  step();
}

}  // namespace driver
