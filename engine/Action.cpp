#include "engine/Action.h"

#include <algorithm>

#include "engine/ClosingGaps.h"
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
void eraseFrom(std::vector<uint32_t>& list, uint32_t index) {
  auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) list.erase(it);
}
}  // namespace

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->retain();
  action->startWithTarget(target);
  ++action->runs_;
  // Started during update(): after the frame's last entry, so it steps from the next frame.
  target->actions_.push_back(static_cast<uint32_t>(entries_.size()));
  entries_.push_back(RunningAction{action, target, paused, false});
}

void ActionManager::kill(uint32_t index) {
  RunningAction& e = entries_[index];
  e.dead = true;
  ++dead_;
  if (updating_) stoppedInUpdate_.push_back(index);
  --e.action->runs_;
  eraseFrom(e.target->actions_, index);
}

void ActionManager::releaseIfIdle(uint32_t index) {
  if (updating_) return;
  Action* a = entries_[index].action;
  entries_[index].action = nullptr;
  a->release();
}

long ActionManager::findLive(const Action* action) const {
  if (action->runs_ == 0) return -1;
  // One run: its node's list. The same action started on several nodes: the first in order.
  if (action->runs_ == 1 && action->getTarget())
    for (uint32_t i : action->getTarget()->actions_)
      if (entries_[i].action == action) return i;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].action == action && !entries_[i].dead) return static_cast<long>(i);
  return -1;
}

void ActionManager::remove(Action* action) {
  if (!action) return;
  const long i = findLive(action);
  if (i < 0) return;
  kill(static_cast<uint32_t>(i));
  action->stop();
  releaseIfIdle(static_cast<uint32_t>(i));
}

// Every live action of the target is marked dead first, then each is stopped in order,
// then let go: a stop that reaches back into the manager sees none of them running.
void ActionManager::killAllOf(Node* target, bool stop) {
  if (target->actions_.empty()) return;
  std::vector<uint32_t> spare;
  std::vector<uint32_t>& mine = stopping_ ? spare : stopScratch_;
  const bool outer = !stopping_;
  stopping_ = true;
  mine.swap(target->actions_);  // the node's list is empty now; a stop may start new ones
  for (uint32_t i : mine) {
    entries_[i].dead = true;
    ++dead_;
    --entries_[i].action->runs_;
    if (updating_) stoppedInUpdate_.push_back(i);
  }
  if (stop)
    for (uint32_t i : mine) entries_[i].action->stop();
  for (uint32_t i : mine) releaseIfIdle(i);
  mine.clear();
  if (outer) stopping_ = false;
}

void ActionManager::removeAllFromTarget(Node* target) {
  if (target) killAllOf(target, true);
}

void ActionManager::forgetTarget(Node* target) {
  if (target) killAllOf(target, false);
}

void ActionManager::removeByTag(int tag, Node* target) {
  Action* a = getByTag(tag, target);
  if (a) remove(a);
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
  if (!target) return nullptr;
  for (uint32_t i : target->actions_)
    if (entries_[i].action->getTag() == tag) return entries_[i].action;
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const { return target ? target->actions_.size() : 0; }

void ActionManager::pauseTarget(Node* target) {
  if (!target) return;
  for (uint32_t i : target->actions_) entries_[i].paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (!target) return;
  for (uint32_t i : target->actions_) entries_[i].paused = false;
}

void ActionManager::settle() {
  if (updating_ || stopping_) return;
  if (!stoppedInUpdate_.empty()) {
    std::sort(stoppedInUpdate_.begin(), stoppedInUpdate_.end());
    std::vector<Action*> spare;
    std::vector<Action*>& batch = releaseBatch_.empty() ? releaseBatch_ : spare;
    for (uint32_t i : stoppedInUpdate_) {
      batch.push_back(entries_[i].action);
      entries_[i].action = nullptr;
    }
    stoppedInUpdate_.clear();
    for (size_t k = 0; k < batch.size(); ++k) batch[k]->release();
    batch.clear();
  }
  if (gapsWorthClosing(dead_, entries_.size())) compact();
}

void ActionManager::compact() {
  closeGaps(entries_, [](RunningAction& e) -> std::vector<uint32_t>& { return e.target->actions_; });
  dead_ = 0;
}

void ActionManager::update(float dt) {
  updating_ = true;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead || entries_[i].paused) continue;
    Action* action = entries_[i].action;
    RefGuard keep(entries_[i].target);  // a call-back may remove the node
    action->step(dt);
    if (!entries_[i].dead && action->isDone()) {  // adds may have moved the list: index again
      kill(static_cast<uint32_t>(i));
      action->stop();
    }
  }
  updating_ = false;
  settle();
}

void ActionManager::clear() {
  const bool wasUpdating = updating_;
  updating_ = true;  // let go only once every one is stopped
  std::vector<uint32_t> live;
  for (uint32_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].dead) live.push_back(i);
  for (uint32_t i : live) kill(i);
  for (uint32_t i : live) entries_[i].action->stop();
  updating_ = wasUpdating;
  settle();
}

}  // namespace eng
