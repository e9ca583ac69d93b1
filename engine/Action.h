#pragma once
// Action base classes and the per-node action manager.
#include <cstddef>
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
  void compact(std::vector<Action*>& released);
  struct Entry {
    Action* action;
    Node* target;
    bool paused;
    bool dead;
  };
  std::vector<Entry> entries_;
  std::vector<Entry> added_;
  std::vector<Action*> releaseScratch_;
  bool updating_ = false;
};

}  // namespace eng
