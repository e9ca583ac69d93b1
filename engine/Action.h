#pragma once
// Action base classes and the action manager.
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

 private:
  friend class ActionManager;
  unsigned runs_ = 0;  // live manager entries holding this action
};

// One running action: a link in the manager's start order (the order actions step in)
// and an item of its node's own list.
struct RunningAction {
  Action* action = nullptr;
  Node* target = nullptr;
  RunningAction* prev = nullptr;
  RunningAction* next = nullptr;
  bool paused = false;
  bool dead = false;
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

// Actions step in the order they were started. Each node lists its own running actions,
// so lookups and stops cost what that node runs; stopped actions leave the start order
// at once outside update() and at its end inside it, so a frame never rescans the list.
class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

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
  RunningAction* makeEntry();
  void append(RunningAction* e);
  void unlink(RunningAction* e);
  // Marks the entry dead and takes it off its node's list; the sweep unlinks it.
  void kill(RunningAction* e);
  void killAllOf(Node* target, bool stop);
  // Unlinks the dead and releases their actions, unless an update or a stop loop runs.
  void sweep();
  RunningAction* findLive(const Action* action) const;

  RunningAction* head_ = nullptr;
  RunningAction* tail_ = nullptr;
  std::vector<RunningAction*> dead_;
  std::vector<RunningAction*> free_;
  std::vector<Action*> releaseScratch_;
  std::vector<RunningAction*> stopScratch_;
  bool updating_ = false;
  bool releasing_ = false;
  int holding_ = 0;  // stop loops in progress: entries they hold must not be recycled
};

}  // namespace eng
