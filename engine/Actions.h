#pragma once
// Concrete actions. Every create() returns an autoreleased action; runAction retains it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Action.h"

namespace eng {

class SpriteFrame;
class Sprite;

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& to);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  Vec2 from_, to_;
};

// Moves by an offset. Moves of others that run at the same time add up with it
// (two rises of 20 at once rise 40); alone it lands exactly on start + delta.
class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 private:
  Vec2 delta_;
  Vec2 last_;  // where this action last put the node
};

// Jumps along a straight line with `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  template <class J> static J* make(float duration, float height, int jumps);
  Vec2 from_, delta_;
  float height_ = 0;
  int jumps_ = 1;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& to, float height, int jumps);
  void startWithTarget(Node* t) override;
 private:
  Vec2 to_;
};

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float s);
  static ScaleTo* create(float duration, float sx, float sy);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float s);
  static ScaleBy* create(float duration, float sx, float sy);
  void startWithTarget(Node* t) override;
 private:
  float byX_ = 1, byY_ = 1;
};

class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  float from_ = 0, to_ = 0;
};

class RotateBy : public RotateTo {
 public:
  static RotateBy* create(float duration, float degrees);
  void startWithTarget(Node* t) override;
 private:
  float by_ = 0;
};

// Fades work through Node::setOpacity, so on a plain node they change nothing.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  template <class F> static F* make(float duration, uint8_t to);
  uint8_t from_ = 255, to_ = 255;
};
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  void startWithTarget(Node* t) override;
};
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
  void startWithTarget(Node* t) override;
  void update(float t) override;
 protected:
  Color3B from_, to_;
};

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  void update(float) override {}
};

class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percent);  // target: a ProgressBar
  void startWithTarget(Node* t) override;
  void update(float t) override;
 private:
  float from_ = 0, to_ = 0;
};

// Call-backs: a member of another object, optionally with the node that ran the action.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(Ref* target, CallSel sel);
  static CallFunc* create(std::function<void()> fn);
  ~CallFunc() override;  // the member target is retained until then
  void fire() override;
 private:
  Ref* obj_ = nullptr;
  CallSel sel_ = nullptr;
  std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(Ref* target, CallNodeSel sel);
  static CallFuncN* create(std::function<void(Node*)> fn);
  ~CallFuncN() override;
  void fire() override;
 private:
  Ref* obj_ = nullptr;
  CallNodeSel sel_ = nullptr;
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static Show* create();
  void fire() override;
};
class Hide : public ActionInstant {
 public:
  static Hide* create();
  void fire() override;
};
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& p);
  void fire() override;
 private:
  Vec2 p_;
};
// Removes the node that runs it from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  void fire() override;
};

// Runs its actions one after another; time left over by one carries into the next,
// and an instant action fires in the frame its time is reached.
class Sequence : public ActionInterval {
 public:
  // Children, in recycled memory like the actions themselves.
  using List = std::vector<FiniteTimeAction*, actionpool::Allocator<FiniteTimeAction*>>;
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  ~Sequence() override;
  void startWithTarget(Node* t) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  void update(float) override {}
  void stop() override;
 private:
  template <class Range> static Sequence* make(const Range& actions);
  List actions_;
  size_t index_ = 0;
  bool done_ = false;
};

class Spawn : public ActionInterval {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  ~Spawn() override;
  void startWithTarget(Node* t) override;
  void step(float dt) override;
  bool isDone() const override;
  void update(float) override {}
  void stop() override;
 private:
  Sequence::List actions_;
};

class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* inner, unsigned times);
  ~Repeat() override;
  void startWithTarget(Node* t) override;
  void step(float dt) override;
  bool isDone() const override { return count_ >= times_; }
  void update(float) override {}
  void stop() override;
 private:
  FiniteTimeAction* inner_ = nullptr;
  unsigned times_ = 1, count_ = 0;
};

class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* inner);
  ~RepeatForever() override;
  void startWithTarget(Node* t) override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  void stop() override;
 private:
  FiniteTimeAction* inner_ = nullptr;
};

// Eases: the wrapped action lands exactly on its target.
class EaseIn : public ActionInterval {
 public:
  static EaseIn* create(ActionInterval* inner, float rate);
  ~EaseIn() override;
  void startWithTarget(Node* t) override;
  void update(float t) override;
  void stop() override;
 protected:
  template <class E> static E* make(ActionInterval* inner, float rate);
  virtual float ease(float t) const;
  ActionInterval* inner_ = nullptr;
  float rate_ = 1;
};
class EaseOut : public EaseIn {
 public:
  static EaseOut* create(ActionInterval* inner, float rate);
 protected:
  float ease(float t) const override;
};
class EaseInOut : public EaseIn {
 public:
  static EaseInOut* create(ActionInterval* inner, float rate);
 protected:
  float ease(float t) const override;
};

// A list of pictures shown one after another on a sprite (repeats allowed).
class Animation : public Ref {
 public:
  static Animation* create();
  static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops = 1);
  // The numbered pictures first..last of a printf pattern with one %d, in order.
  static Animation* createWithFiles(const char* format, int first, int last, float delayPerFrame);
  ~Animation() override;
  void addSpriteFrame(SpriteFrame* frame);
  void addSpriteFrameWithFile(const std::string& picture);
  void setDelayPerUnit(float d) { delay_ = d; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned n) { loops_ = n; }
  unsigned getLoops() const { return loops_; }
  void setRestoreOriginalFrame(bool r) { restore_ = r; }
  bool getRestoreOriginalFrame() const { return restore_; }
  const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
  float getDuration() const { return delay_ * frames_.size() * loops_; }
 private:
  std::vector<SpriteFrame*> frames_;
  float delay_ = 0.1f;
  unsigned loops_ = 1;
  bool restore_ = false;
};

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);  // target: a Sprite
  ~Animate() override;
  void startWithTarget(Node* t) override;
  void update(float t) override;
  void stop() override;
  Animation* getAnimation() const { return animation_; }
 private:
  Animation* animation_ = nullptr;
  SpriteFrame* original_ = nullptr;
  int lastIndex_ = -1;
  Sprite* sprite_ = nullptr;  // the target, when it is a sprite
};

}  // namespace eng
