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
// Each node lists its own timers and carries its paused mark, so scheduling, stopping
// and looking up a timer cost what that node has; the firing order is kept in one list.
#include <cstddef>
#include <vector>

#include "engine/Types.h"

namespace eng {

// One timer: a link in the first-schedule order and an item of its node's list.
struct TimerSlot {
  Node* target = nullptr;  // null once its node is gone
  TimerSel sel = nullptr;
  float interval = 0;
  double elapsed = 0;
  bool paused = false;
  bool dead = false;
  bool queued = false;  // waiting in the sweep list
  unsigned generation = 0;
  TimerSlot* prev = nullptr;
  TimerSlot* next = nullptr;
};

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler();

  void schedule(Node* target, TimerSel sel, float interval, bool paused);
  void unschedule(Node* target, TimerSel sel);
  void unscheduleAll(Node* target);
  bool isScheduled(const Node* target, TimerSel sel) const;
  float intervalOf(const Node* target, TimerSel sel) const;  // -1 when not scheduled
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;
  size_t timerCount() const;
  // unscheduleAll plus the paused mark (the target is being destroyed).
  void forgetTarget(const Node* target);

  void update(float dt);
  void clear();

 private:
  static TimerSlot* find(const Node* target, TimerSel sel);
  TimerSlot* makeSlot();
  void append(TimerSlot* t);
  // Unlinks the timer and takes it off its node's list.
  void drop(TimerSlot* t);
  void markDead(TimerSlot* t);
  void markPaused(Node* target);
  void unmarkPaused(Node* target);
  void sweep();

  TimerSlot* head_ = nullptr;
  TimerSlot* tail_ = nullptr;
  std::vector<TimerSlot*> dead_;  // unscheduled during update()
  std::vector<TimerSlot*> free_;
  std::vector<Node*> pausedTargets_;
  bool updating_ = false;
  unsigned generation_ = 0;
};

}  // namespace eng
