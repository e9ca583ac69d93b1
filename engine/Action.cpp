#include "engine/Action.h"

#include <algorithm>

#include "engine/Node.h"

namespace eng {

// --- ActionInterval ---

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  clock_ = 0;
  elapsed_ = 0;
  excess_ = 0;
  started_ = true;
}

void ActionInterval::step(float dt) {
  clock_ += dt;
  // Tolerance: float frame times summed over a duration must still land on its frame.
  const double tol = 1e-6 * (1.0 + duration_);
  if (duration_ <= 0 || clock_ >= duration_ - tol) {
    excess_ = static_cast<float>(std::max(0.0, clock_ - duration_));
    elapsed_ = std::max(static_cast<float>(clock_), duration_);
    update(1.0f);
  } else {
    excess_ = 0;
    elapsed_ = static_cast<float>(clock_);
    update(static_cast<float>(clock_ / duration_));
  }
}

// --- ActionInstant ---

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float) {
  if (done_) return;
  done_ = true;  // before fire(): the call-back may stop this action
  fire();
}

// --- ActionManager ---

namespace {
void eraseFrom(std::vector<RunningAction*>& list, const RunningAction* e) {
  auto it = std::find(list.begin(), list.end(), e);
  if (it != list.end()) list.erase(it);
}
}  // namespace

ActionManager::~ActionManager() {
  for (RunningAction* e = head_; e;) {
    RunningAction* next = e->next;
    delete e;
    e = next;
  }
  for (RunningAction* e : free_) delete e;
}

RunningAction* ActionManager::makeEntry() {
  if (free_.empty()) return new RunningAction();
  RunningAction* e = free_.back();
  free_.pop_back();
  *e = RunningAction();
  return e;
}

void ActionManager::append(RunningAction* e) {
  e->prev = tail_;
  e->next = nullptr;
  if (tail_) {
    tail_->next = e;
  } else {
    head_ = e;
  }
  tail_ = e;
}

void ActionManager::unlink(RunningAction* e) {
  if (e->prev) {
    e->prev->next = e->next;
  } else {
    head_ = e->next;
  }
  if (e->next) {
    e->next->prev = e->prev;
  } else {
    tail_ = e->prev;
  }
  e->prev = e->next = nullptr;
}

void ActionManager::kill(RunningAction* e) {
  e->dead = true;
  --e->action->runs_;
  eraseFrom(e->target->actions_, e);
  dead_.push_back(e);
}

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->retain();
  action->startWithTarget(target);
  RunningAction* e = makeEntry();
  e->action = action;
  e->target = target;
  e->paused = paused;
  ++action->runs_;
  // Started during update(): linked after the frame's last entry, so it steps next frame.
  append(e);
  target->actions_.push_back(e);
}

RunningAction* ActionManager::findLive(const Action* action) const {
  if (action->runs_ == 0) return nullptr;
  // One run: its node's list. The same action started on several nodes: the first in order.
  if (action->runs_ == 1 && action->getTarget())
    for (RunningAction* e : action->getTarget()->actions_)
      if (e->action == action) return e;
  for (RunningAction* e = head_; e; e = e->next)
    if (e->action == action && !e->dead) return e;
  return nullptr;
}

void ActionManager::remove(Action* action) {
  if (!action) return;
  RunningAction* e = findLive(action);
  if (!e) return;
  kill(e);
  action->stop();
  sweep();
}

// Every live action of the target is marked dead first, then each is stopped in order:
// a stop that reaches back into the manager sees none of them running.
void ActionManager::killAllOf(Node* target, bool stop) {
  std::vector<RunningAction*>& mine = target->actions_;
  if (mine.empty()) return;
  std::vector<RunningAction*> spare;
  std::vector<RunningAction*>& held = holding_ == 0 ? stopScratch_ : spare;
  held.swap(mine);
  ++holding_;
  for (RunningAction* e : held) {
    e->dead = true;
    --e->action->runs_;
    dead_.push_back(e);
  }
  if (stop)
    for (RunningAction* e : held) e->action->stop();
  held.clear();
  --holding_;
}

void ActionManager::removeAllFromTarget(Node* target) {
  if (!target) return;
  killAllOf(target, true);
  sweep();
}

void ActionManager::forgetTarget(Node* target) {
  if (!target) return;
  killAllOf(target, false);
  sweep();
}

void ActionManager::removeByTag(int tag, Node* target) {
  Action* a = getByTag(tag, target);
  if (a) remove(a);
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
  if (!target) return nullptr;
  for (const RunningAction* e : target->actions_)
    if (e->action->getTag() == tag) return e->action;
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const { return target ? target->actions_.size() : 0; }

void ActionManager::pauseTarget(Node* target) {
  if (!target) return;
  for (RunningAction* e : target->actions_) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (!target) return;
  for (RunningAction* e : target->actions_) e->paused = false;
}

// Releases only once the order is consistent, since a release may destroy nodes that
// call back into the manager; a sweep from inside a release keeps its own batch.
void ActionManager::sweep() {
  if (updating_ || holding_ > 0 || dead_.empty()) return;
  std::vector<Action*> spare;
  std::vector<Action*>& released = releasing_ ? spare : releaseScratch_;
  for (RunningAction* e : dead_) {
    unlink(e);
    released.push_back(e->action);
    free_.push_back(e);
  }
  dead_.clear();
  const bool outer = !releasing_;
  releasing_ = true;
  for (size_t i = 0; i < released.size(); ++i) released[i]->release();
  released.clear();
  if (outer) releasing_ = false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  RunningAction* const last = tail_;
  for (RunningAction* e = head_; e; e = e->next) {
    if (!e->dead && !e->paused) {
      Action* action = e->action;
      RefGuard keep(e->target);  // a call-back may remove the node
      action->step(dt);
      if (!e->dead && action->isDone()) {
        kill(e);
        action->stop();
      }
    }
    if (e == last) break;
  }
  updating_ = false;
  sweep();
}

void ActionManager::clear() {
  std::vector<RunningAction*> live;
  for (RunningAction* e = head_; e; e = e->next)
    if (!e->dead) live.push_back(e);
  ++holding_;
  for (RunningAction* e : live) kill(e);
  for (RunningAction* e : live) e->action->stop();
  --holding_;
  sweep();
}

}  // namespace eng
