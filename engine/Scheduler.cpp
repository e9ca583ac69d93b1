#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Ref.h"

namespace eng {
namespace {
// Share of a frame by which a sum may fall short of the interval and still count
// as reaching it: rounding in the frame times, never a real fraction of a frame.
constexpr double kReachShare = 1e-3;
}

void Scheduler::schedule(Ref* target, TimerSel sel, float interval, bool paused) {
  if (!target || !sel) return;
  if (interval < 0) interval = 0;
  if (paused && !isTargetPaused(target)) pausedTargets_.push_back(target);
  for (Timer& t : timers_) {
    if (t.target != target || t.sel != sel) continue;
    if (t.dead) {
      // Unscheduled earlier in this update: re-arm from 0, first fire next frame.
      t.dead = false;
      t.elapsed = 0;
      t.generation = generation_;
      t.paused = isTargetPaused(target);
    }
    t.interval = interval;
    return;
  }
  // Timers scheduled during update() carry its generation and wait for the next frame.
  timers_.push_back(Timer{target, sel, interval, 0.0, isTargetPaused(target), false, generation_});
}

void Scheduler::unschedule(Ref* target, TimerSel sel) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].target == target && timers_[i].sel == sel && !timers_[i].dead) {
      if (updating_) {
        timers_[i].dead = true;
      } else {
        timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
      }
      return;
    }
  }
}

void Scheduler::unscheduleAll(Ref* target) {
  if (updating_) {
    for (Timer& t : timers_)
      if (t.target == target) t.dead = true;
  } else {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [target](const Timer& t) { return t.target == target; }),
                  timers_.end());
  }
}

void Scheduler::forgetTarget(const Ref* target) {
  unscheduleAll(const_cast<Ref*>(target));
  pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target), pausedTargets_.end());
}

bool Scheduler::isScheduled(const Ref* target, TimerSel sel) const {
  for (const Timer& t : timers_)
    if (t.target == target && t.sel == sel && !t.dead) return true;
  return false;
}

float Scheduler::intervalOf(const Ref* target, TimerSel sel) const {
  for (const Timer& t : timers_)
    if (t.target == target && t.sel == sel && !t.dead) return t.interval;
  return -1.0f;
}

void Scheduler::pauseTarget(Ref* target) {
  if (!isTargetPaused(target)) pausedTargets_.push_back(target);
  for (Timer& t : timers_)
    if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
  pausedTargets_.erase(std::remove(pausedTargets_.begin(), pausedTargets_.end(), target), pausedTargets_.end());
  for (Timer& t : timers_)
    if (t.target == target) t.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
  return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (const Timer& t : timers_)
    if (!t.dead) ++n;
  return n;
}

void Scheduler::update(float dt) {
  updating_ = true;
  ++generation_;
  const size_t n = timers_.size();
  // Index loop: call-backs may append (reallocating) or mark timers dead.
  for (size_t i = 0; i < n && i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.dead || t.paused || t.generation == generation_) continue;
    t.elapsed += dt;
    if (t.elapsed + kReachShare * dt < t.interval) continue;
    const auto fired = static_cast<float>(t.elapsed);
    t.elapsed = 0;
    Ref* target = t.target;
    const TimerSel sel = t.sel;
    RefGuard keep(target);
    (target->*sel)(fired);
  }
  updating_ = false;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                timers_.end());
}

void Scheduler::clear() {
  if (updating_) {
    for (Timer& t : timers_) t.dead = true;
  } else {
    timers_.clear();
  }
  added_.clear();
  pausedTargets_.clear();
}

}  // namespace eng
