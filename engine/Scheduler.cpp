#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/ClosingGaps.h"
#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {
namespace {
// Share of a frame by which a sum may fall short of the interval and still count
// as reaching it: rounding in the frame times, never a real fraction of a frame.
constexpr double kReachShare = 1e-3;
}

TimerSlot* Scheduler::find(const Node* target, TimerSel sel) {
  for (uint32_t i : target->timers_)
    if (timers_[i].sel == sel) return &timers_[i];
  return nullptr;
}

const TimerSlot* Scheduler::find(const Node* target, TimerSel sel) const {
  return const_cast<Scheduler*>(this)->find(target, sel);
}

void Scheduler::kill(uint32_t index) {
  TimerSlot& t = timers_[index];
  if (!t.dead) ++dead_;
  t.dead = true;
  if (!t.listed) return;
  if (updating_) {
    stoppedInUpdate_.push_back(index);
  } else {
    unlist(index);
  }
}

void Scheduler::unlist(uint32_t index) {
  TimerSlot& t = timers_[index];
  t.listed = false;
  auto& mine = t.target->timers_;
  mine.erase(std::find(mine.begin(), mine.end(), index));
}

void Scheduler::markPaused(Node* target) {
  if (target->pausedSlot_ >= 0) return;
  target->pausedSlot_ = static_cast<int>(pausedTargets_.size());
  pausedTargets_.push_back(target);
}

void Scheduler::unmarkPaused(Node* target) {
  const int slot = target->pausedSlot_;
  if (slot < 0) return;
  Node* moved = pausedTargets_.back();
  pausedTargets_[static_cast<size_t>(slot)] = moved;
  moved->pausedSlot_ = slot;
  pausedTargets_.pop_back();
  target->pausedSlot_ = -1;
}

void Scheduler::schedule(Node* target, TimerSel sel, float interval, bool paused) {
  if (!target || !sel) return;
  if (interval < 0) interval = 0;
  if (paused) markPaused(target);
  if (TimerSlot* t = find(target, sel)) {
    if (t->dead) {
      // Unscheduled earlier in this update: re-arm from 0, first fire next frame.
      t->dead = false;
      --dead_;
      t->elapsed = 0;
      t->generation = generation_;
      t->paused = isTargetPaused(target);
    }
    t->interval = interval;
    return;
  }
  // Timers scheduled during update() carry its generation and wait for the next frame.
  target->timers_.push_back(static_cast<uint32_t>(timers_.size()));
  timers_.push_back(TimerSlot{target, sel, interval, 0.0, isTargetPaused(target), false, true, generation_});
}

void Scheduler::unschedule(Node* target, TimerSel sel) {
  if (!target) return;
  TimerSlot* t = find(target, sel);
  if (t && !t->dead) kill(static_cast<uint32_t>(t - timers_.data()));
}

void Scheduler::unscheduleAll(Node* target) {
  if (!target) return;
  // Backwards: outside update() each one leaves the list.
  for (size_t k = target->timers_.size(); k-- > 0;) kill(target->timers_[k]);
}

void Scheduler::forgetTarget(const Node* target) {
  if (!target) return;
  auto* node = const_cast<Node*>(target);
  unscheduleAll(node);
  for (uint32_t i : node->timers_) timers_[i].listed = false;  // the node is going
  node->timers_.clear();
  unmarkPaused(node);
}

bool Scheduler::isScheduled(const Node* target, TimerSel sel) const {
  if (!target) return false;
  const TimerSlot* t = find(target, sel);
  return t && !t->dead;
}

float Scheduler::intervalOf(const Node* target, TimerSel sel) const {
  if (!target) return -1.0f;
  const TimerSlot* t = find(target, sel);
  return t && !t->dead ? t->interval : -1.0f;
}

void Scheduler::pauseTarget(Node* target) {
  if (!target) return;
  markPaused(target);
  for (uint32_t i : target->timers_) timers_[i].paused = true;
}

void Scheduler::resumeTarget(Node* target) {
  if (!target) return;
  unmarkPaused(target);
  for (uint32_t i : target->timers_) timers_[i].paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const { return target && target->pausedSlot_ >= 0; }

size_t Scheduler::timerCount() const { return timers_.size() - dead_; }

void Scheduler::settle() {
  // Still dead at the end of the frame: no longer to be re-armed in place.
  for (uint32_t i : stoppedInUpdate_)
    if (timers_[i].dead && timers_[i].listed) unlist(i);
  stoppedInUpdate_.clear();
  if (gapsWorthClosing(dead_, timers_.size())) compact();
}

void Scheduler::compact() {
  closeGaps(timers_, [](TimerSlot& t) -> std::vector<uint32_t>& { return t.target->timers_; });
  dead_ = 0;
}

void Scheduler::update(float dt) {
  updating_ = true;
  ++generation_;
  // Index loop: call-backs may append (reallocating) or mark timers dead.
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    TimerSlot& t = timers_[i];
    if (t.dead || t.paused || t.generation == generation_) continue;
    t.elapsed += dt;
    if (t.elapsed + kReachShare * dt < t.interval) continue;
    const auto fired = static_cast<float>(t.elapsed);
    t.elapsed = 0;
    Node* target = t.target;
    const TimerSel sel = t.sel;
    RefGuard keep(target);
    (target->*sel)(fired);
  }
  updating_ = false;
  settle();
}

void Scheduler::clear() {
  for (uint32_t i = 0; i < timers_.size(); ++i) kill(i);
  if (!updating_) {
    timers_.clear();
    dead_ = 0;
  }
  for (Node* n : pausedTargets_) n->pausedSlot_ = -1;
  pausedTargets_.clear();
}

}  // namespace eng
