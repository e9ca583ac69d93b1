#include "engine/Notification.h"

#include <algorithm>

#include "engine/Ref.h"

namespace eng {

NotificationCenter& NotificationCenter::shared() {
  static auto* c = new NotificationCenter();  // never destroyed: observers may die at exit
  return *c;
}

void NotificationCenter::addObserver(Ref* target, NoticeSel sel, const std::string& name) {
  if (!target || !sel) return;
  for (const Observer& o : observers_)
    if (o.target == target && o.sel == sel && o.name == name) return;
  observers_.push_back(Observer{target, sel, name, nextId_++});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [&](const Observer& o) { return o.target == target && o.name == name; }),
                   observers_.end());
}

void NotificationCenter::removeAllObservers(Ref* target) {
  observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                  [&](const Observer& o) { return o.target == target; }),
                   observers_.end());
}

void NotificationCenter::post(const std::string& name, const Payload& payload) {
  if (recorder_) recorder_(name, payload);
  // Snapshot by id: observers added during the post wait for the next one, removed
  // ones are skipped. Each nesting depth keeps its buffer, so a post does not allocate.
  const size_t depth = static_cast<size_t>(posting_);
  if (snapshots_.size() <= depth) snapshots_.resize(depth + 1);
  snapshots_[depth].clear();
  for (const Observer& o : observers_)
    if (o.name == name) snapshots_[depth].push_back(o.id);
  if (snapshots_[depth].empty()) return;
  ++posting_;
  for (size_t k = 0; k < snapshots_[depth].size(); ++k) {  // by index: a nested post may grow snapshots_
    const unsigned id = snapshots_[depth][k];
    auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    Ref* target = it->target;
    NoticeSel sel = it->sel;
    RefGuard keep(target);
    (target->*sel)(payload);
  }
  --posting_;
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  return static_cast<size_t>(
      std::count_if(observers_.begin(), observers_.end(), [&](const Observer& o) { return o.name == name; }));
}

void NotificationCenter::reset() {
  observers_.clear();
  removedDuringPost_.clear();
}

}  // namespace eng
