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

void ActionManager::add(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  action->retain();
  action->startWithTarget(target);
  Entry e{action, target, paused, false};
  if (updating_) {
    added_.push_back(e);
  } else {
    entries_.push_back(e);
  }
}

void ActionManager::remove(Action* action) {
  if (!action) return;
  for (auto* list : {&entries_, &added_}) {
    for (Entry& e : *list) {
      if (e.action == action && !e.dead) {
        e.dead = true;
        action->stop();
        if (!updating_) compactNow();
        return;
      }
    }
  }
}

void ActionManager::removeAllFromTarget(Node* target) {
  bool any = false;
  for (auto* list : {&entries_, &added_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      Entry& e = (*list)[i];
      if (e.target == target && !e.dead) {
        e.dead = true;
        any = true;
        e.action->stop();
      }
    }
  }
  if (any && !updating_) compactNow();
}

void ActionManager::forgetTarget(Node* target) {
  bool any = false;
  for (auto* list : {&entries_, &added_})
    for (Entry& e : *list)
      if (e.target == target && !e.dead) {
        e.dead = true;
        any = true;
      }
  if (any && !updating_) compactNow();
}

void ActionManager::removeByTag(int tag, Node* target) {
  Action* a = getByTag(tag, target);
  if (a) remove(a);
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
  for (auto* list : {&entries_, &added_})
    for (const Entry& e : *list)
      if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
  return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
  size_t n = 0;
  for (auto* list : {&entries_, &added_})
    for (const Entry& e : *list)
      if (e.target == target && !e.dead) ++n;
  return n;
}

void ActionManager::pauseTarget(Node* target) {
  for (auto* list : {&entries_, &added_})
    for (Entry& e : *list)
      if (e.target == target) e.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  for (auto* list : {&entries_, &added_})
    for (Entry& e : *list)
      if (e.target == target) e.paused = false;
}

// Removes dead entries; releases their actions only once the lists are consistent,
// since a release may destroy nodes that call back into the manager.
void ActionManager::compact(std::vector<Action*>& released) {
  auto sweep = [&released](std::vector<Entry>& list) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].dead) {
        released.push_back(list[i].action);
      } else {
        list[out++] = list[i];
      }
    }
    list.resize(out);
  };
  sweep(entries_);
  sweep(added_);
  for (size_t i = 0; i < released.size(); ++i) released[i]->release();
  released.clear();
}

void ActionManager::update(float dt) {
  updating_ = true;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead || entries_[i].paused) continue;
    Action* action = entries_[i].action;
    RefGuard keep(entries_[i].target);  // a call-back may remove the node
    action->step(dt);
    Entry& e = entries_[i];  // adds go to added_, so no reallocation
    if (!e.dead && action->isDone()) {
      e.dead = true;
      action->stop();
    }
  }
  updating_ = false;
  entries_.insert(entries_.end(), added_.begin(), added_.end());
  added_.clear();
  bool anyDead = false;
  for (const Entry& e : entries_)
    if (e.dead) {
      anyDead = true;
      break;
    }
  if (!anyDead) return;
  compactNow();
}

void ActionManager::compactNow() {
  if (!releaseScratch_.empty()) {  // re-entered from a release: keep the outer batch
    std::vector<Action*> released;
    compact(released);
    return;
  }
  compact(releaseScratch_);
}

void ActionManager::clear() {
  std::vector<Entry> all;
  all.swap(entries_);
  all.insert(all.end(), added_.begin(), added_.end());
  added_.clear();
  for (Entry& e : all)
    if (!e.dead) e.action->stop();
  for (Entry& e : all) e.action->release();
}

}  // namespace eng
