#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Ref.h"

namespace eng {
namespace {
// Share of a frame by which a sum may fall short of the interval and still count
// as reaching it: rounding in the frame times, never a real fraction of a frame.
constexpr double kReachShare = 1e-3;
}

Scheduler::~Scheduler() {
  for (TimerSlot* t = head_; t;) {
    TimerSlot* next = t->next;
    delete t;
    t = next;
  }
  for (TimerSlot* t : free_) delete t;
}

TimerSlot* Scheduler::find(const Node* target, TimerSel sel) {
  for (TimerSlot* t : target->timers_)
    if (t->sel == sel) return t;
  return nullptr;
}

TimerSlot* Scheduler::makeSlot() {
  if (free_.empty()) return new TimerSlot();
  TimerSlot* t = free_.back();
  free_.pop_back();
  *t = TimerSlot();
  return t;
}

void Scheduler::append(TimerSlot* t) {
  t->prev = tail_;
  t->next = nullptr;
  if (tail_) {
    tail_->next = t;
  } else {
    head_ = t;
  }
  tail_ = t;
}

void Scheduler::drop(TimerSlot* t) {
  if (t->prev) {
    t->prev->next = t->next;
  } else {
    head_ = t->next;
  }
  if (t->next) {
    t->next->prev = t->prev;
  } else {
    tail_ = t->prev;
  }
  if (t->target) {
    auto& mine = t->target->timers_;
    mine.erase(std::find(mine.begin(), mine.end(), t));
  }
  free_.push_back(t);
}

// Inside update() a timer stays in place until the sweep: scheduled again before then,
// it comes back at its old place in the order.
void Scheduler::markDead(TimerSlot* t) {
  t->dead = true;
  if (t->queued) return;
  t->queued = true;
  dead_.push_back(t);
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
      t->elapsed = 0;
      t->generation = generation_;
      t->paused = isTargetPaused(target);
    }
    t->interval = interval;
    return;
  }
  // Timers scheduled during update() carry its generation and wait for the next frame.
  TimerSlot* t = makeSlot();
  t->target = target;
  t->sel = sel;
  t->interval = interval;
  t->paused = isTargetPaused(target);
  t->generation = generation_;
  append(t);
  target->timers_.push_back(t);
}

void Scheduler::unschedule(Node* target, TimerSel sel) {
  if (!target) return;
  TimerSlot* t = find(target, sel);
  if (!t || t->dead) return;
  if (updating_) {
    markDead(t);
  } else {
    drop(t);
  }
}

void Scheduler::unscheduleAll(Node* target) {
  if (!target) return;
  auto& mine = target->timers_;
  if (updating_) {
    for (TimerSlot* t : mine) markDead(t);
  } else {
    while (!mine.empty()) drop(mine.back());
  }
}

void Scheduler::forgetTarget(const Node* target) {
  if (!target) return;
  auto* node = const_cast<Node*>(target);
  unscheduleAll(node);
  // Waiting for the sweep, they no longer point at the node.
  for (TimerSlot* t : node->timers_) t->target = nullptr;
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
  for (TimerSlot* t : target->timers_) t->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
  if (!target) return;
  unmarkPaused(target);
  for (TimerSlot* t : target->timers_) t->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const { return target && target->pausedSlot_ >= 0; }

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (const TimerSlot* t = head_; t; t = t->next)
    if (!t->dead) ++n;
  return n;
}

void Scheduler::sweep() {
  for (TimerSlot* t : dead_) {
    t->queued = false;
    if (t->dead) drop(t);
  }
  dead_.clear();
}

void Scheduler::update(float dt) {
  updating_ = true;
  ++generation_;
  // Timers scheduled by call-backs are linked after the frame's last one.
  TimerSlot* const last = tail_;
  for (TimerSlot* t = head_; t; t = t->next) {
    if (!t->dead && !t->paused && t->generation != generation_) {
      t->elapsed += dt;
      if (t->elapsed + kReachShare * dt >= t->interval) {
        const auto fired = static_cast<float>(t->elapsed);
        t->elapsed = 0;
        Node* target = t->target;
        const TimerSel sel = t->sel;
        RefGuard keep(target);
        (target->*sel)(fired);
      }
    }
    if (t == last) break;
  }
  updating_ = false;
  sweep();
}

void Scheduler::clear() {
  if (updating_) {
    for (TimerSlot* t = head_; t; t = t->next) markDead(t);
  } else {
    while (head_) drop(head_);
    dead_.clear();
  }
  for (Node* n : pausedTargets_) n->pausedSlot_ = -1;
  pausedTargets_.clear();
}

}  // namespace eng
