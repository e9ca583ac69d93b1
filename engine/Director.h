#pragma once
// The director: one running scene, design geometry, and the frame step.
//
// No wall clock inside: stepFrame(dt) runs one frame, in this fixed order:
//   1. pending scene replacement (the last replaceScene of the previous frame wins)
//   2. queued input (touches, tilt samples, back key), in arrival order
//   3. timers
//   4. actions
//   5. deferred releases (the autorelease pool)
//   6. work queued from other threads (HTTP answers, Java-side natives)
// While the animation is stopped stepFrame does nothing. While the director is
// paused, timers and actions stand still but touches still reach menus.
//
// Geometry: design size 480 x 320 with the fill-and-crop policy: the design is
// scaled to fill the frame and the overflow is cropped, so a 1280 x 720 frame
// shows (480, 270) of the design at origin (0, 25).
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/Types.h"

namespace eng {

class Scene;
class Node;
class Layer;
struct Acceleration;
class Scheduler;
class ActionManager;

enum class ResolutionPolicy { FillCrop, ShowAll, ExactFit };

class Director {
 public:
  static Director& shared();

  // Drops the scenes, timers, actions, observers, caches and queued input (tests).
  void reset();

  // --- geometry ---
  void setFrameSize(float width, float height);
  Size getFrameSize() const { return frameSize_; }
  void setDesignResolution(float width, float height, ResolutionPolicy policy);
  void setContentScaleFactor(float s) { contentScale_ = s; }
  float getContentScaleFactor() const { return contentScale_; }
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const;
  Vec2 getVisibleOrigin() const;

  // --- scenes ---
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);  // takes effect at the start of the next frame
  Scene* getRunningScene() const { return running_; }

  // --- frame loop ---
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void startAnimation() { animating_ = true; }
  void stopAnimation() { animating_ = false; }
  bool isAnimating() const { return animating_; }
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Ends the game: the scenes, timers, actions, queued work, HTTP requests and both
  // picture caches are let go at once, or when the current frame ends if called inside one.
  void end();
  bool hasEnded() const { return ended_; }
  void stepFrame(float dt = 1.0f / 60.0f);
  uint64_t getFrameCount() const { return frames_; }
  double getTotalTime() const { return totalTime_; }  // seconds stepped so far

  // --- input, delivered at the next frame's input step ---
  void queueTouchBegan(const Vec2& designPoint);
  void queueTouchMoved(const Vec2& designPoint);
  void queueTouchEnded(const Vec2& designPoint);
  // A tilt report taken now: stamped with the director's clock when it is delivered.
  void queueAcceleration(float x, float y, float z);
  // A report with the device's own time stamp, delivered as it is.
  void queueAcceleration(const Acceleration& report);
  void queueBackKey();

  // --- other threads ---
  // Thread-safe; the work runs on the frame thread at step 6 of a frame.
  void postToFrameThread(std::function<void()> work);

  Scheduler& getScheduler();
  ActionManager& getActionManager();

  // The running layers with touch on, in no order (layers keep themselves on it).
  void listTouchLayer(Layer* layer);
  void unlistTouchLayer(Layer* layer);
  size_t touchLayerCount() const { return touchLayers_.size(); }

 private:
  Director();
  struct Input {
    enum Kind { Began, Moved, Ended, Accel, Back } kind;
    Vec2 p;
    float z = 0;
    double stamp = kStampAtDelivery;
  };
  static constexpr double kStampAtDelivery = -1;
  void releaseHeld();
  void releaseOnEnd();
  void stepOnce(float dt);
  void applyPendingScene();
  void deliverInput();
  void deliverTouchBegan(const Vec2& p);
  // The listed layers a touch at p reaches, in drawing order.
  void collectTouchLayers(const Vec2& p);
  void runForeignWork();

  Size frameSize_{960, 640};
  Size designSize_{480, 320};
  ResolutionPolicy policy_ = ResolutionPolicy::FillCrop;
  float contentScale_ = 1.0f;
  Scene* running_ = nullptr;
  Scene* pending_ = nullptr;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool paused_ = false;
  bool ended_ = false;
  bool inFrame_ = false;
  bool releasing_ = false;
  uint64_t frames_ = 0;
  double totalTime_ = 0;
  std::vector<Input> input_;
  std::vector<Input> inputSwap_;
  std::mutex foreignMutex_;
  std::vector<std::function<void()>> foreign_;
  std::vector<std::function<void()>> foreignSwap_;
  Layer* touchOwner_ = nullptr;  // retained while it holds the touch
  std::vector<Layer*> touchLayers_;
  std::vector<Layer*> touchReached_;
};

}  // namespace eng
