/*
 * Changes nodes over time or at a single moment. A timed action reads its starting value in
 * startWithTarget() and sets values worked out from it in update(t); an instant does its work in
 * fire(). The containers and eases retain the actions they wrap and pass start and stop on to
 * them; the eases drive theirs through update(), the others through step(). Stopping clears
 * target_, so a container checks it after a child's step: the child may have caused the container
 * itself to be stopped.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Node.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {
// The end value is returned as it is, because a + (b - a) can miss b by a rounding error.
float lerp(float a, float b, float t) { return t >= 1.0f ? b : a + (b - a) * t; }
// Rounds to the nearest value instead of cutting off: 0 to 255 at t = 0.5 gives 127.5, stored as
// 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
  if (t >= 1.0f) return b;
  float v = a + (static_cast<float>(b) - a) * t;
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
// Time a finished child left over from the step it got (an instant uses none).
float leftover(FiniteTimeAction* a, float given) {
  if (auto* iv = dynamic_cast<ActionInterval*>(a)) return iv->excess();
  return given;
}
void retainAll(const Sequence::List& v) {
  for (auto* a : v) a->retain();
}
void releaseAll(Sequence::List& v) {
  for (auto* a : v) a->release();
  v.clear();
}
}  // namespace

// --- moves ---

MoveTo* MoveTo::create(float duration, const Vec2& to) {
  auto* a = new MoveTo();
  a->duration_ = duration;
  a->to_ = to;
  return autoreleased(a);
}
// The start is read here and not in create(), so a move waiting in a sequence leaves from wherever
// the earlier actions put the node.
void MoveTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
void MoveTo::update(float t) {
  if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
  auto* a = new MoveBy();
  a->duration_ = duration;
  a->delta_ = delta;
  return autoreleased(a);
}
// The end is worked out on each start, so a repeated move goes on from where the last round ended.
// The base call comes first because it fills from_.
void MoveBy::startWithTarget(Node* t) {
  MoveTo::startWithTarget(t);
  to_ = from_ + delta_;
  last_ = from_;
}
// With two rises of 20 running together, at t = 0.5 the first sets y to 10 and the second, seeing
// a shift of 10, sets 20. At t = 1 the first sees a shift of 10 and sets 30, and the second then
// sets 40.
void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since our last step shifts our course with it.
  const Vec2 shift = target_->getPosition() - last_;
  from_ = from_ + shift;
  to_ = to_ + shift;
  MoveTo::update(t);
  last_ = target_->getPosition();
}

template <class J>
J* JumpBy::make(float duration, float height, int jumps) {
  auto* a = new J();
  a->duration_ = duration;
  a->height_ = height;
  // At least one hop: a count of 0 would flatten the path and a negative one would bend it below
  // the line.
  a->jumps_ = std::max(1, jumps);
  return autoreleased(a);
}
JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
  auto* a = make<JumpBy>(duration, height, jumps);
  a->delta_ = delta;
  return a;
}
void JumpBy::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getPosition();
}
void JumpBy::update(float t) {
  if (!target_) return;
  if (t >= 1.0f) {
    target_->setPosition(from_ + delta_);
    return;
  }
  // hop is the progress within the current jump, and 4 * hop * (1 - hop) rises from 0 to 1 and
  // falls back. With 2 jumps of height 40, t = 0.25 gives hop 0.5 and y = 40; t = 0.5 gives hop 0
  // and y = 0.
  float hop = std::fmod(t * jumps_, 1.0f);
  float y = height_ * 4.0f * hop * (1.0f - hop);
  target_->setPosition(from_.x + delta_.x * t, from_.y + delta_.y * t + y);
}

JumpTo* JumpTo::create(float duration, const Vec2& to, float height, int jumps) {
  auto* a = make<JumpTo>(duration, height, jumps);
  a->to_ = to;
  return a;
}
// Turns the fixed end point into an offset once from_ is known, so JumpBy::update() serves both.
void JumpTo::startWithTarget(Node* t) {
  JumpBy::startWithTarget(t);
  delta_ = to_ - from_;
}

// --- scale and rotation ---

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
  auto* a = new ScaleTo();
  a->duration_ = duration;
  a->toX_ = sx;
  a->toY_ = sy;
  return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  fromX_ = t->getScaleX();
  fromY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
  if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
  auto* a = new ScaleBy();
  a->duration_ = duration;
  a->byX_ = sx;
  a->byY_ = sy;
  return autoreleased(a);
}
// Multiplies the scale found at the start: 1.5 on a node at scale 2 ends at 3, and a second run
// from there ends at 4.5.
void ScaleBy::startWithTarget(Node* t) {
  ScaleTo::startWithTarget(t);
  toX_ = fromX_ * byX_;
  toY_ = fromY_ * byY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
  auto* a = new RotateTo();
  a->duration_ = duration;
  a->to_ = degrees;
  return autoreleased(a);
}
void RotateTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getRotation();
}
// Angles are blended as plain numbers, not by the shorter way round: from 350 to 10 turns back
// through 340 degrees.
void RotateTo::update(float t) {
  if (target_) target_->setRotation(lerp(from_, to_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
  auto* a = new RotateBy();
  a->duration_ = duration;
  a->by_ = degrees;
  return autoreleased(a);
}
void RotateBy::startWithTarget(Node* t) {
  RotateTo::startWithTarget(t);
  to_ = from_ + by_;
}

// --- opacity and colour ---

template <class F>
F* FadeTo::make(float duration, uint8_t to) {
  auto* a = new F();
  a->duration_ = duration;
  a->to_ = to;
  return autoreleased(a);
}
FadeTo* FadeTo::create(float duration, uint8_t opacity) { return make<FadeTo>(duration, opacity); }
void FadeTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getOpacity();
}
void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) { return make<FadeIn>(duration, 255); }
void FadeIn::startWithTarget(Node* t) {
  FadeTo::startWithTarget(t);
  from_ = 0;  // a fade-in always rises from transparent
}

FadeOut* FadeOut::create(float duration) { return make<FadeOut>(duration, 0); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
  auto* a = new TintTo();
  a->duration_ = duration;
  a->to_ = Color3B{r, g, b};
  return autoreleased(a);
}
void TintTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  from_ = t->getColor();
}
void TintTo::update(float t) {
  if (target_)
    target_->setColor(Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

DelayTime* DelayTime::create(float duration) {
  auto* a = new DelayTime();
  a->duration_ = duration;
  return autoreleased(a);
}

ProgressTo* ProgressTo::create(float duration, float percent) {
  auto* a = new ProgressTo();
  a->duration_ = duration;
  a->to_ = percent;
  return autoreleased(a);
}
// On a target that is no ProgressBar, nothing is read here and update() sets nothing.
void ProgressTo::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  if (auto* bar = dynamic_cast<ProgressBar*>(t)) from_ = bar->getPercentage();
}
void ProgressTo::update(float t) {
  if (auto* bar = dynamic_cast<ProgressBar*>(target_)) bar->setPercentage(lerp(from_, to_, t));
}

// --- instants ---

CallFunc* CallFunc::create(Ref* target, CallSel sel) {
  auto* a = new CallFunc();
  a->obj_ = target;
  a->sel_ = sel;
  // Retained so the object still exists when the call is made; the destructor gives the reference
  // back.
  if (target) target->retain();
  return autoreleased(a);
}
// Nothing is retained here: whatever fn captures by pointer or reference must live until the call.
CallFunc* CallFunc::create(std::function<void()> fn) {
  auto* a = new CallFunc();
  a->fn_ = std::move(fn);
  return autoreleased(a);
}
CallFunc::~CallFunc() {
  if (obj_) obj_->release();
}
void CallFunc::fire() {
  // The call may drop the last other reference to the node or to the called object, so both are
  // held until it returns.
  RefGuard keep(target_);
  if (fn_) {
    fn_();
  } else if (obj_ && sel_) {
    RefGuard keepObj(obj_);
    (obj_->*sel_)();
  }
}

CallFuncN* CallFuncN::create(Ref* target, CallNodeSel sel) {
  auto* a = new CallFuncN();
  a->obj_ = target;
  a->sel_ = sel;
  if (target) target->retain();
  return autoreleased(a);
}
CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
  auto* a = new CallFuncN();
  a->fn_ = std::move(fn);
  return autoreleased(a);
}
CallFuncN::~CallFuncN() {
  if (obj_) obj_->release();
}
void CallFuncN::fire() {
  Node* sender = target_;
  RefGuard keep(sender);
  if (fn_) {
    fn_(sender);
  } else if (obj_ && sel_) {
    RefGuard keepObj(obj_);
    (obj_->*sel_)(sender);
  }
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::fire() {
  if (target_) target_->setVisible(true);
}
Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::fire() {
  if (target_) target_->setVisible(false);
}
Place* Place::create(const Vec2& p) {
  auto* a = new Place();
  a->p_ = p;
  return autoreleased(a);
}
void Place::fire() {
  if (target_) target_->setPosition(p_);
}
RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::fire() {
  if (target_) target_->removeFromParent(true);
}

// --- Sequence ---

template <class Range>
Sequence* Sequence::make(const Range& actions) {
  // Null entries are left out, so step() and stop() can use the children unchecked.
  auto* s = new Sequence();
  s->actions_.reserve(actions.size());
  for (auto* a : actions)
    if (a) s->actions_.push_back(a);
  retainAll(s->actions_);
  for (auto* a : s->actions_) s->duration_ += a->getDuration();
  return autoreleased(s);
}
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) { return make(actions); }
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return make(actions); }
Sequence::~Sequence() { releaseAll(actions_); }

// Only the first child starts now. Later ones start in step() when their turn comes, and so read
// the node as the earlier ones left it.
void Sequence::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  index_ = 0;
  done_ = false;
  if (!actions_.empty()) actions_[0]->startWithTarget(t);
}

// With children of 0.5 s and 1 s, a step of 0.75 ends the first with 0.25 over, and the second
// starts and runs 0.25 in the same frame. An empty sequence finishes on its first step and passes
// the whole dt on as excess.
void Sequence::step(float dt) {
  if (done_) return;
  elapsed_ += dt;
  float remaining = dt;
  while (index_ < actions_.size()) {
    FiniteTimeAction* a = actions_[index_];
    a->step(remaining);
    if (!target_) return;  // stopped from inside the step (node cleaned up)
    if (!a->isDone()) return;
    remaining = leftover(a, remaining);
    a->stop();
    ++index_;
    if (index_ < actions_.size()) actions_[index_]->startWithTarget(target_);
  }
  done_ = true;
  excess_ = remaining;
}

// Only the child at index_ can be running: step() stopped those before it, and those after it have
// not started.
void Sequence::stop() {
  if (!done_ && index_ < actions_.size()) actions_[index_]->stop();
  ActionInterval::stop();
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  auto* s = new Spawn();
  s->actions_.reserve(actions.size());
  for (auto* a : actions)
    if (a) s->actions_.push_back(a);
  retainAll(s->actions_);
  for (auto* a : s->actions_) s->duration_ = std::max(s->duration_, a->getDuration());
  return autoreleased(s);
}
Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  for (auto* a : actions_) a->startWithTarget(t);
}

// The children run side by side, so each unfinished one gets the whole dt. The excess is measured
// against the longest: a clock of 2.25 on a duration of 2 leaves 0.25.
void Spawn::step(float dt) {
  clock_ += dt;
  elapsed_ = static_cast<float>(clock_);
  for (auto* a : actions_) {
    if (a->isDone()) continue;
    a->step(dt);
    if (!target_) return;
    if (a->isDone()) a->stop();
  }
  excess_ = static_cast<float>(std::max(0.0, clock_ - duration_));
}

// Asks the children and not the clock, so a rounding error in the time cannot end the group early.
// With no children it is done once started.
bool Spawn::isDone() const {
  for (auto* a : actions_)
    if (!a->isDone()) return false;
  return started_;
}

void Spawn::stop() {
  for (auto* a : actions_)
    if (!a->isDone()) a->stop();
  ActionInterval::stop();
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
  auto* r = new Repeat();
  r->inner_ = inner;
  r->times_ = times;
  if (inner) {
    inner->retain();
    r->duration_ = inner->getDuration() * times;
  }
  return autoreleased(r);
}
Repeat::~Repeat() {
  if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  // Without an inner action the count starts full, so isDone() is true and step() never reaches
  // the null pointer.
  count_ = inner_ ? 0 : times_;
  if (inner_ && times_ > 0) inner_->startWithTarget(t);
}

// With an inner action of 0.5 s and 3 rounds, a step of 1.25 completes two rounds and gives the
// third 0.25. An inner instant uses no time, so its rounds all run in one step.
void Repeat::step(float dt) {
  float remaining = dt;
  while (count_ < times_) {
    inner_->step(remaining);
    if (!target_) return;
    if (!inner_->isDone()) return;
    remaining = leftover(inner_, remaining);
    ++count_;
    // After the last round the inner action is not stopped here; stop() does that.
    if (count_ < times_) {
      inner_->stop();
      inner_->startWithTarget(target_);
    }
  }
  excess_ = remaining;
}

void Repeat::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(FiniteTimeAction* inner) {
  auto* r = new RepeatForever();
  r->inner_ = inner;
  if (inner) inner->retain();
  return autoreleased(r);
}
RepeatForever::~RepeatForever() {
  if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* t) {
  Action::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}

// Time left over goes into the next round, as in Repeat, but at most 1000 rounds run in one step
// and time left after that is dropped. The inner action is restarted before returning, so it is
// ready for the next frame.
void RepeatForever::step(float dt) {
  if (!inner_) return;
  float remaining = dt;
  // A zero-length inner action runs once a frame, not forever.
  for (int guard = 0; guard < 1000; ++guard) {
    inner_->step(remaining);
    if (!target_) return;
    if (!inner_->isDone()) return;
    remaining = leftover(inner_, remaining);
    inner_->stop();
    inner_->startWithTarget(target_);
    if (inner_->getDuration() <= 0 || remaining <= 0) return;
  }
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

// --- eases ---

template <class E>
E* EaseIn::make(ActionInterval* inner, float rate) {
  auto* e = new E();
  e->inner_ = inner;
  e->rate_ = rate;
  if (inner) {
    inner->retain();
    e->duration_ = inner->getDuration();
  }
  return autoreleased(e);
}
EaseIn* EaseIn::create(ActionInterval* inner, float rate) { return make<EaseIn>(inner, rate); }
EaseIn::~EaseIn() {
  if (inner_) inner_->release();
}
void EaseIn::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  if (inner_) inner_->startWithTarget(t);
}
// The inner action's step() is not called, so its own clock stands still and it must do its work
// in update(). The end is passed as exactly 1, whatever ease() would make of it.
void EaseIn::update(float t) {
  if (inner_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}
void EaseIn::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}
// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* inner, float rate) { return make<EaseOut>(inner, rate); }
// The inverse curve of EaseIn, with a fast start: rate 2 takes t = 0.25 to 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) { return make<EaseInOut>(inner, rate); }
// Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut::ease(float t) const {
  t *= 2;
  if (t < 1) return 0.5f * std::pow(t, rate_);
  return 1.0f - 0.5f * std::pow(2.0f - t, rate_);
}

// --- frame animation ---

Animation* Animation::create() { return autoreleased(new Animation()); }
Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
  auto* a = new Animation();
  for (auto* f : frames) a->addSpriteFrame(f);
  a->delay_ = delayPerFrame;
  a->loops_ = loops;
  return autoreleased(a);
}
Animation::~Animation() {
  for (auto* f : frames_) f->release();
}
void Animation::addSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame->retain();
  frames_.push_back(frame);
}
void Animation::addSpriteFrameWithFile(const std::string& picture) { addSpriteFrame(SpriteFrame::create(picture)); }
// A first above last gives an empty animation. A name longer than 127 characters is cut off by
// snprintf().
Animation* Animation::createWithFiles(const char* format, int first, int last, float delayPerFrame) {
  Animation* a = create();
  char name[128];
  for (int i = first; i <= last; ++i) {
    std::snprintf(name, sizeof name, format, i);
    a->addSpriteFrameWithFile(name);
  }
  a->setDelayPerUnit(delayPerFrame);
  return a;
}

Animate* Animate::create(Animation* animation) {
  auto* a = new Animate();
  a->animation_ = animation;
  if (animation) {
    animation->retain();
    // Taken once: a later change to the animation's delay, loops or frames does not alter how long
    // this action runs, though update() reads frames and loops afresh.
    a->duration_ = animation->getDuration();
  }
  return autoreleased(a);
}
Animate::~Animate() {
  if (animation_) animation_->release();
  if (original_) original_->release();
}

void Animate::startWithTarget(Node* t) {
  ActionInterval::startWithTarget(t);
  // A restart without a stop() in between still holds the earlier frame, which is given back
  // first.
  if (original_) original_->release();
  original_ = nullptr;
  lastIndex_ = -1;
  sprite_ = dynamic_cast<Sprite*>(t);
  if (sprite_) {
    original_ = sprite_->displayFrame();
    if (original_) original_->retain();
  }
}

void Animate::update(float t) {
  Sprite* sprite = target_ ? sprite_ : nullptr;
  if (!sprite || !animation_) return;
  const auto& frames = animation_->getFrames();
  if (frames.empty()) return;
  // Loops are laid end to end: 4 frames and 2 loops make 8 units, and t = 0.5 falls on unit 4, the
  // first frame of the second loop. A loop count of 0 counts as 1, so units stays above 0.
  const size_t units = frames.size() * std::max(1u, animation_->getLoops());
  // The small bias keeps float time from showing a frame one step late.
  size_t idx = static_cast<size_t>(std::max(0.0f, t) * units + 1e-4f);
  // At t = 1 the index would be one past the end, so the last frame is kept.
  if (idx >= units) idx = units - 1;
  if (static_cast<int>(idx) == lastIndex_) return;
  lastIndex_ = static_cast<int>(idx);
  sprite->setDisplayFrame(frames[idx % frames.size()]);
}

// The frame is put back before the base call, which clears target_. Clearing original_ keeps a
// second stop() or the destructor from releasing it again.
void Animate::stop() {
  if (animation_ && animation_->getRestoreOriginalFrame() && original_)
    if (target_ && sprite_) sprite_->setDisplayFrame(original_);
  if (original_) original_->release();
  original_ = nullptr;
  sprite_ = nullptr;
  ActionInterval::stop();
}

}  // namespace eng
