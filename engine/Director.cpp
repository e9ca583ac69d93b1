/*
 * Drives the game one frame at a time and holds what must last between frames: the running and
 * pending scenes, queued input and the layer that owns the current touch. Handlers called during a
 * step may change scenes, queue input or end the director, so the steps detach the state they work
 * on, hold references to what they call, and test again before calling. The list of foreign work
 * alone has a mutex, so the other calls belong on the frame thread.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Http.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Notification.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "engine/TableView.h"
#include "engine/Texture.h"

namespace eng {
namespace {
// Never destroyed: nodes released at process exit still unregister from them.
Scheduler& theScheduler() {
  static auto* s = new Scheduler();
  return *s;
}
ActionManager& theActions() {
  static auto* a = new ActionManager();
  return *a;
}

bool visibleChain(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// A touch reaches a layer of the scene whose whole chain is visible, unless a scroll
// view above it holds the touch outside its view.
bool touchReaches(const Layer* layer, const Node* scene, const Vec2& p) {
  if (!layer->isVisible()) return false;
  // The walk starts at the parent, so a layer's own passesTouchToChildren is not asked. Running
  // out of parents before meeting the scene means the layer hangs in another tree and gets no
  // touch.
  const Node* n = layer->getParent();
  for (; n; n = n->getParent()) {
    if (!n->isVisible() || !n->passesTouchToChildren(p)) return false;
    if (n == scene) return true;
  }
  return false;
}

template <class Pred>
std::vector<Layer*> collectLayers(const Node* root, Pred pred) {
  std::vector<Layer*> out;
  if (!root) return out;
  root->visit([&](const Node* n) {
    if (auto* layer = dynamic_cast<Layer*>(const_cast<Node*>(n)))
      if (pred(layer)) out.push_back(layer);
  });
  return out;
}

// Handlers may remove layers from the scene, so a collected list holds its own reference to each
// layer until releaseAll.
void retainAll(std::vector<Layer*>& v) {
  for (Layer* l : v) l->retain();
}
void releaseAll(std::vector<Layer*>& v) {
  for (Layer* l : v) l->release();
}
}  // namespace

Director::Director() = default;

Director& Director::shared() {
  static auto* d = new Director();
  return *d;
}

Scheduler& Director::getScheduler() { return theScheduler(); }
ActionManager& Director::getActionManager() { return theActions(); }

void Director::listTouchLayer(Layer* layer) {
  // A slot of 0 or more means already listed, which makes a second call harmless.
  if (!layer || layer->touchSlot_ >= 0) return;
  layer->touchSlot_ = static_cast<int>(touchLayers_.size());
  touchLayers_.push_back(layer);
}

void Director::unlistTouchLayer(Layer* layer) {
  if (!layer || layer->touchSlot_ < 0) return;
  const auto slot = static_cast<size_t>(layer->touchSlot_);
  // Removal in constant time: the last layer fills the hole. From [A, B, C], removing A leaves [C,
  // B] with C's slot now 0. The removed layer's slot is set to -1 last, because it may itself be
  // the one moved.
  Layer* moved = touchLayers_.back();
  touchLayers_[slot] = moved;
  moved->touchSlot_ = static_cast<int>(slot);
  touchLayers_.pop_back();
  layer->touchSlot_ = -1;
}

void Director::collectTouchLayers(const Vec2& p) {
  touchReached_.clear();
  for (Layer* l : touchLayers_)
    if (touchReaches(l, running_, p)) touchReached_.push_back(l);
  std::sort(touchReached_.begin(), touchReached_.end(), Node::drawnBefore);
}

void Director::releaseHeld() {
  if (releasing_) return;  // an onExit that ends the director again
  releasing_ = true;
  if (touchOwner_) {
    touchOwner_->release();
    touchOwner_ = nullptr;
  }
  if (running_) {
    Scene* old = running_;
    // Cleared before onExit, so code called from there finds no running scene and cannot release
    // this one a second time.
    running_ = nullptr;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->release();
  }
  // After the old scene's onExit, which may itself have asked for a replacement.
  if (pending_) {
    Scene* p = pending_;
    pending_ = nullptr;
    p->release();
  }
  theScheduler().clear();
  theActions().clear();
  input_.clear();
  inputSwap_.clear();
  {
    std::lock_guard<std::mutex> lock(foreignMutex_);
    foreign_.clear();
  }
  foreignSwap_.clear();
  drainAutoreleasePool();
  // Releases above may have queued more (actions freeing their call-back targets).
  drainAutoreleasePool();
  TextureCache::shared().removeAll();
  SpriteFrameCache::shared().removeAll();
  releasing_ = false;
}

// Gives geometry, clock and flags the values the members start with, so the shared director can
// run again after end().
void Director::reset() {
  releaseHeld();
  NotificationCenter::shared().reset();
  frames_ = 0;
  totalTime_ = 0;
  frameSize_ = Size(960, 640);
  designSize_ = Size(480, 320);
  policy_ = ResolutionPolicy::FillCrop;
  contentScale_ = 1.0f;
  interval_ = 1.0 / 60.0;
  animating_ = true;
  paused_ = false;
  ended_ = false;
  Audio::shared().reset();
}

// --- geometry ---

void Director::setFrameSize(float width, float height) { frameSize_ = Size(width, height); }

void Director::setDesignResolution(float width, float height, ResolutionPolicy policy) {
  designSize_ = Size(width, height);
  policy_ = policy;
}

Size Director::getVisibleSize() const {
  if (policy_ != ResolutionPolicy::FillCrop || designSize_.width <= 0 || designSize_.height <= 0 ||
      frameSize_.width <= 0 || frameSize_.height <= 0)
    return designSize_;
  // The larger ratio fills the frame in both directions. For a 1024 x 768 frame and a 480 x 320
  // design the ratios are 2.13 and 2.4; dividing by 2.4 shows about 426.7 x 320, and
  // getVisibleOrigin() then gives about (26.7, 0).
  float scale = std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
  return Size(frameSize_.width / scale, frameSize_.height / scale);
}

Vec2 Director::getVisibleOrigin() const {
  Size v = getVisibleSize();
  return Vec2((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
}

// --- scenes ---

void Director::runWithScene(Scene* scene) {
  if (!scene || scene == running_) return;
  // Taken before the old scene is torn down, so that letting the old one go cannot free the new
  // one.
  scene->retain();
  Scene* old = running_;
  running_ = scene;
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->release();
  }
  // The old scene's onExit may have run yet another scene, which releases this one. Comparing the
  // pointers first keeps a freed scene from being touched.
  if (running_ == scene && !scene->isRunning()) scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  // Retain comes before release: when the same scene is asked for twice, dropping the earlier
  // request must not free it.
  scene->retain();
  if (pending_) pending_->release();
  pending_ = scene;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  Scene* next = pending_;
  // Emptied before any call-back, so a replaceScene made in onExit or onEnter is kept for the next
  // frame.
  pending_ = nullptr;
  // Asking for the scene already running only gives back the extra reference; it neither exits nor
  // enters.
  if (next == running_) {
    next->release();
    return;
  }
  if (touchOwner_) {
    touchOwner_->release();
    touchOwner_ = nullptr;
  }
  Scene* old = running_;
  running_ = next;  // already retained by replaceScene
  if (old) {
    if (old->isRunning()) old->onExit();
    old->cleanup();
    old->release();
  }
  if (running_ == next && !next->isRunning()) next->onEnter();
}

// --- frame loop ---

void Director::end() {
  ended_ = true;
  animating_ = false;
  // Inside a frame the scene may be mid-call-back: it is let go when the frame ends.
  if (!inFrame_) releaseOnEnd();
}

void Director::releaseOnEnd() {
  // Goes first because it joins the worker: no answer can then be posted after releaseHeld has
  // emptied foreign_.
  HttpClient::shared().shutdown();  // requests in flight hold their targets
  releaseHeld();
}

void Director::stepFrame(float dt) {
  if (!animating_ || ended_) return;
  inFrame_ = true;
  stepOnce(dt);
  inFrame_ = false;
  // An end() called during the frame does not cut it short; the remaining steps of stepOnce run
  // before anything is let go.
  if (ended_) releaseOnEnd();
}

void Director::stepOnce(float dt) {
  ++frames_;
  // Clock and frame count advance while paused too; only a stopped or ended director holds them
  // still.
  totalTime_ += dt;
  applyPendingScene();
  deliverInput();
  if (!paused_) {
    theScheduler().update(dt);
    theActions().update(dt);
  }
  drainAutoreleasePool();
  // Runs after the drain, so objects autoreleased by this work live until a later drain, normally
  // the next frame's.
  runForeignWork();
}

// --- input ---

void Director::queueTouchBegan(const Vec2& p) { input_.push_back(Input{Input::Began, p, 0}); }
void Director::queueTouchMoved(const Vec2& p) { input_.push_back(Input{Input::Moved, p, 0}); }
void Director::queueTouchEnded(const Vec2& p) { input_.push_back(Input{Input::Ended, p, 0}); }
void Director::queueAcceleration(float x, float y, float z) { input_.push_back(Input{Input::Accel, Vec2(x, y), z}); }
void Director::queueAcceleration(const Acceleration& a) {
  input_.push_back(Input{Input::Accel, Vec2(a.x, a.y), a.z, a.timestamp});
}
void Director::queueBackKey() { input_.push_back(Input{Input::Back, Vec2(), 0}); }

void Director::deliverInput() {
  if (input_.empty()) return;
  inputSwap_.swap(input_);  // input queued by handlers waits for the next frame
  for (const Input& in : inputSwap_) {
    switch (in.kind) {
      case Input::Began:
        deliverTouchBegan(in.p);
        break;
      case Input::Moved:
        if (touchOwner_) {
          // The handler may cause touchOwner_ to be dropped; the guard keeps the layer alive until
          // the call returns.
          RefGuard keep(touchOwner_);
          if (touchOwner_->isRunning()) touchOwner_->touchMoved(in.p);
        }
        break;
      case Input::Ended:
        if (touchOwner_) {
          Layer* owner = touchOwner_;
          // Ownership moves to the local pointer first, so a touch begun inside touchEnded does
          // not find this layer as an owner to cancel.
          touchOwner_ = nullptr;
          if (owner->isRunning()) owner->touchEnded(in.p);
          owner->release();
        }
        break;
      case Input::Accel: {
        const Acceleration report{in.p.x, in.p.y, in.z, in.stamp == kStampAtDelivery ? totalTime_ : in.stamp};
        auto layers = collectLayers(running_, [](Layer* l) { return l->isAccelerometerEnabled(); });
        retainAll(layers);
        // Unlike a touch, a tilt report goes to each layer that wants it. The flags are tested
        // again because an earlier handler may have stopped a layer or switched its accelerometer
        // off.
        for (Layer* l : layers)
          if (l->isRunning() && l->isAccelerometerEnabled()) l->didAccelerate(report);
        releaseAll(layers);
        break;
      }
      case Input::Back: {
        auto layers = collectLayers(running_, [](Layer* l) { return l->isKeypadEnabled(); });
        retainAll(layers);
        for (Layer* l : layers)
          if (l->isRunning() && l->isKeypadEnabled()) l->keyBackClicked();
        releaseAll(layers);
        break;
      }
    }
  }
  inputSwap_.clear();
}

// The top-most layer that claims the touch owns it until it ends.
void Director::deliverTouchBegan(const Vec2& p) {
  if (touchOwner_) {  // a new touch without the old one's end: cancel it
    Layer* old = touchOwner_;
    touchOwner_ = nullptr;
    old->touchCancelled(p);
    old->release();
  }
  if (!running_) return;
  collectTouchLayers(p);
  // A handler may start another touch dispatch (a scene it runs): keep this one apart.
  std::vector<Layer*> layers;
  layers.swap(touchReached_);
  retainAll(layers);
  // The list is in drawing order, so walking it backwards asks the layer drawn last, the one on
  // top, first.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Layer* l = *it;
    // Tested again at each turn: a layer asked earlier in this loop may have removed, disabled or
    // hidden this one.
    if (!l->isRunning() || !l->isTouchEnabled() || !visibleChain(l)) continue;
    if (l->touchBegan(p)) {
      // The owner's own reference, apart from the one releaseAll takes back below; the touch's
      // end, its cancelling or a scene change releases it.
      l->retain();
      touchOwner_ = l;
      break;
    }
  }
  releaseAll(layers);
  layers.clear();
  if (touchReached_.empty()) touchReached_.swap(layers);  // its room serves the next touch
}

// --- other threads ---

void Director::postToFrameThread(std::function<void()> work) {
  if (!work) return;
  std::lock_guard<std::mutex> lock(foreignMutex_);
  foreign_.push_back(std::move(work));
}

void Director::runForeignWork() {
  {
    std::lock_guard<std::mutex> lock(foreignMutex_);
    if (foreign_.empty()) return;
    // The list is swapped out under the lock and run without it, so work may call
    // postToFrameThread without deadlock and other threads don't wait for it.
    foreignSwap_.swap(foreign_);
  }
  // Work posted while these run waits for the next frame.
  for (auto& w : foreignSwap_) w();
  foreignSwap_.clear();
}

}  // namespace eng
