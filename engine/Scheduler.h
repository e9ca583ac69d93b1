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
// Each node lists where its own timers stand and carries its paused mark, so scheduling,
// stopping and looking up a timer cost what that node has; the firing order is one list.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Types.h"

namespace eng {

// One timer, an item of the first-schedule order.
struct TimerSlot {
  Node* target;
  TimerSel sel;
  float interval;
  double elapsed;
  bool paused;
  bool dead;
  bool listed;  // on its node's list (a timer stopped inside update() stays there to be re-armed)
  unsigned generation;
};

class Scheduler {
 public:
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
  TimerSlot* find(const Node* target, TimerSel sel);
  const TimerSlot* find(const Node* target, TimerSel sel) const;
  // Dead at once; off the node's list too unless update() runs, when it may be re-armed.
  void kill(uint32_t index);
  void markPaused(Node* target);
  void unmarkPaused(Node* target);
  // Takes what update() stopped off the nodes' lists; closes the gaps once they are a
  // share of the list.
  void settle();
  void unlist(uint32_t index);
  void compact();

  std::vector<TimerSlot> timers_;
  std::vector<uint32_t> stoppedInUpdate_;
  std::vector<Node*> pausedTargets_;
  size_t dead_ = 0;
  bool updating_ = false;
  unsigned generation_ = 0;
};

}  // namespace eng
