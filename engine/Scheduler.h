#pragma once
// Member timers. Each frame a timer adds dt to its accumulator; when the
// accumulator reaches the interval the timer fires once, with the accumulator as
// dt, and the accumulator restarts at 0 - at most one fire per frame. The sum is
// kept in double and "reaches" allows a thousandth of the frame, so float frame
// times that add up to the interval fire on that frame and not one later.
// Timers fire in the order they were first scheduled. Scheduling a selector that
// is already scheduled for the target only changes its interval. Unscheduling
// itself or another timer from inside a call-back is safe; unschedule followed by
// schedule inside the call-back re-arms from 0.
#include <cstddef>
#include <vector>

#include "engine/Types.h"

namespace eng {

class Scheduler {
 public:
  void schedule(Ref* target, TimerSel sel, float interval, bool paused);
  void unschedule(Ref* target, TimerSel sel);
  void unscheduleAll(Ref* target);
  bool isScheduled(const Ref* target, TimerSel sel) const;
  float intervalOf(const Ref* target, TimerSel sel) const;  // -1 when not scheduled
  void pauseTarget(Ref* target);
  void resumeTarget(Ref* target);
  bool isTargetPaused(const Ref* target) const;
  size_t timerCount() const;
  // unscheduleAll plus the paused mark (the target is being destroyed).
  void forgetTarget(const Ref* target);

  void update(float dt);
  void clear();

 private:
  struct Timer {
    Ref* target;
    TimerSel sel;
    float interval;
    double elapsed;
    bool paused;
    bool dead;
    unsigned generation;
  };
  std::vector<Timer> timers_;
  std::vector<Timer> added_;  // scheduled while update() runs
  std::vector<const Ref*> pausedTargets_;
  bool updating_ = false;
  unsigned generation_ = 0;
};

}  // namespace eng
