#pragma once
// Action base classes and the action manager.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ActionPool.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Node;

class Action : public Ref {
 public:
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  virtual const char* className() const { return "Action"; }

  // Actions are made and dropped every frame: their memory is recycled.
  static void* operator new(std::size_t bytes) { return actionpool::allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { actionpool::release(p, bytes); }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;

 private:
  friend class ActionManager;
  unsigned runs_ = 0;  // live manager entries holding this action
};

// One running action: an item of the manager's start order (the order actions step in).
struct RunningAction {
  Action* action;  // null once released
  Node* target;
  bool paused;
  bool dead;
};

// An action with a duration.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }

 protected:
  float duration_ = 0;
};

// Runs update(t) with t from 0 to 1 over its duration; it lands exactly on 1.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return elapsed_ >= duration_ && started_; }
  virtual void update(float t) = 0;
  float getElapsed() const { return elapsed_; }
  // Time past the end in the last step (a sequence carries it into the next action).
  float excess() const { return excess_; }

 protected:
  float elapsed_ = 0;
  float excess_ = 0;
  bool started_ = false;
  double clock_ = 0;  // double so long actions at small dt land on their frame
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  virtual void fire() = 0;

 protected:
  bool done_ = false;
};

// Actions step in the order they were started, kept side by side in one list. Each node
// lists where its own running actions stand, so lookups and stops cost what that node
// runs; a stopped action leaves a gap, closed once the gaps are a share of the list.
class ActionManager {
 public:
  void add(Action* action, Node* target, bool paused);
  void remove(Action* action);
  void removeAllFromTarget(Node* target);
  void removeByTag(int tag, Node* target);
  Action* getByTag(int tag, const Node* target) const;
  size_t countFor(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);

  // Drops the target's actions without stop() (the target is being destroyed).
  void forgetTarget(Node* target);

  void update(float dt);
  void clear();

 private:
  // Marks the entry dead and takes it off its node's list.
  void kill(uint32_t index);
  // Outside update() a dead action is let go at once; inside, when update() ends.
  void releaseIfIdle(uint32_t index);
  void killAllOf(Node* target, bool stop);
  // Releases what update() stopped, in list order, once the lists are consistent (a
  // release may destroy nodes that call back into the manager); closes the gaps when
  // they have grown to a share of the list.
  void settle();
  void compact();
  long findLive(const Action* action) const;

  std::vector<RunningAction> entries_;
  std::vector<uint32_t> stoppedInUpdate_;
  std::vector<Action*> releaseBatch_;
  std::vector<uint32_t> stopScratch_;
  size_t dead_ = 0;
  bool updating_ = false;
  bool stopping_ = false;
};

}  // namespace eng
