/*
 * Keeps the scene tree and hands its timers and actions to the scheduler and action manager that
 * Director owns. A parent holds one reference to each child, while the child's parent pointer
 * holds none. Adding to a running node enters the child at once; removal runs exit, then optional
 * clean-up, then the release. Sorting waits until an ordered list is needed, so changes of z only
 * set a flag. Walks that run call-backs work on retained copies, since those call-backs may alter
 * the tree.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Notification.h"
#include "engine/Scheduler.h"

namespace eng {
namespace {
Scheduler& scheduler() { return Director::shared().getScheduler(); }
ActionManager& actions() { return Director::shared().getActionManager(); }

// Children snapshot for call-backs that may change the tree while we walk it.
std::vector<Node*> retainedCopy(const std::vector<Node*>& v) {
  // The extra references keep each child alive even if a call-back removes it; every copy must be
  // handed to releaseAll afterwards.
  std::vector<Node*> out(v);
  for (Node* n : out) n->retain();
  return out;
}
void releaseAll(std::vector<Node*>& v) {
  for (Node* n : v) n->release();
}
}  // namespace

namespace {
// One counter serves all nodes, which is why a stamp taken from one node does not turn up on
// another.
unsigned g_lastStamp = 0;
}

Node::Node() : childrenStamp_(++g_lastStamp) {}

void Node::childrenChanged() { childrenStamp_ = ++g_lastStamp; }

void Node::setTag(int tag) {
  // Tag lookups go through the parent, so its stamp has to move too, or a result remembered
  // against the old stamp would look current.
  tag_ = tag;
  if (parent_) parent_->childrenChanged();
}

Node* Node::create() { return autoreleased(new Node()); }

Node::~Node() {
  // The managers and the notification centre refer to this node by plain pointer, so they must
  // drop it before its memory goes.
  scheduler().forgetTarget(this);
  actions().forgetTarget(this);
  NotificationCenter::shared().removeAllObservers(this);
  std::vector<Node*> kids;
  kids.swap(children_);
  for (Node* c : kids) {
    // A child may outlive this node if someone else retains it, so its parent pointer is cleared
    // before the release.
    c->parent_ = nullptr;
    c->release();
  }
}

// --- tree ---

void Node::addChild(Node* child) {
  if (child) addChild(child, child->z_, child->tag_);
}
void Node::addChild(Node* child, int z) {
  if (child) addChild(child, z, child->tag_);
}
void Node::addChild(Node* child, int z, int tag) {
  if (!child) {
    log("Node::addChild: null child");
    return;
  }
  if (child->parent_) {
    log("Node::addChild: child already has a parent");
    return;
  }
  if (child == this) {
    log("Node::addChild: a node cannot be its own child");
    return;
  }
  child->retain();
  child->parent_ = this;
  child->z_ = z;
  child->tag_ = tag;
  child->arrival_ = nextArrival_++;
  children_.push_back(child);
  dirtyOrder_ = true;
  childrenChanged();
  // Entering comes last, so the child's onEnter already sees its parent, z, tag and place in the
  // list.
  if (running_) child->onEnter();
}

void Node::sortChildren() const {
  if (!dirtyOrder_) return;
  dirtyOrder_ = false;
  // Mostly sorted already: insertion sort, no allocation.
  for (size_t i = 1; i < children_.size(); ++i) {
    Node* n = children_[i];
    size_t j = i;
    // Equal z falls back on arrival number, so the vector's current order never decides a tie.
    while (j > 0 && (children_[j - 1]->z_ > n->z_ ||
                     (children_[j - 1]->z_ == n->z_ && children_[j - 1]->arrival_ > n->arrival_))) {
      children_[j] = children_[j - 1];
      --j;
    }
    children_[j] = n;
  }
}

const std::vector<Node*>& Node::getChildren() const {
  sortChildren();
  return children_;
}

Node* Node::getChildByTag(int tag) const {
  // Sorting first makes duplicate tags predictable: the lowest z wins, then the earliest arrival.
  sortChildren();
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // The list may hold the last reference, and onExit may drop it; the guard keeps the child valid
  // through the calls below.
  RefGuard keep(child);
  if (child->running_) child->onExit();
  if (cleanup) child->cleanup();
  // onExit may have changed the list.
  it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  childrenChanged();
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
  Node* c = getChildByTag(tag);
  if (c) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  std::vector<Node*> kids;
  // Emptying the list first means a removeChild from a child's onExit finds nothing and returns,
  // so no child is released twice.
  kids.swap(children_);
  childrenChanged();
  for (Node* c : kids) {
    if (c->running_) c->onExit();
    if (cleanup) c->cleanup();
    c->parent_ = nullptr;
  }
  for (Node* c : kids) c->release();
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  // A new arrival number moves the child behind siblings of equal z, even when z is unchanged:
  // with A and B both at 0, reordering A to 0 gives B, A. setZOrder keeps the old number and would
  // leave A, B.
  child->arrival_ = nextArrival_++;
  child->z_ = z;
  dirtyOrder_ = true;
}

void Node::setZOrder(int z) {
  z_ = z;
  if (parent_) parent_->dirtyOrder_ = true;
}

namespace {
size_t depthOf(const Node* n) {
  size_t d = 0;
  for (; n->getParent(); n = n->getParent()) ++d;
  return d;
}
}  // namespace

// Lifts the deeper node to the other's depth, then climbs both until they share a parent and
// compares those siblings. If one is the other's ancestor, the branch just below it decides: a
// child at z -1 comes before its parent, a child at 0 after it.
bool Node::drawnBefore(const Node* a, const Node* b) {
  if (a == b) return false;
  size_t da = depthOf(a), db = depthOf(b);
  const Node* belowA = nullptr;  // the ancestor of a (or a) one level under where the climb stops
  const Node* belowB = nullptr;
  for (; da > db; --da) belowA = a, a = a->parent_;
  for (; db > da; --db) belowB = b, b = b->parent_;
  // One is an ancestor of the other: the other comes first when it hangs under z < 0.
  if (a == b) return belowA ? belowA->z_ < 0 : belowB->z_ >= 0;
  while (a->parent_ != b->parent_) {
    a = a->parent_;
    b = b->parent_;
  }
  return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
}

// --- geometry ---

Rect Node::getBoundingBox() const {
  float w = contentSize_.width * scaleX_, h = contentSize_.height * scaleY_;
  float x = position_.x - anchor_.x * w, y = position_.y - anchor_.y * h;
  // A negative scale flips the box, so it is normalised: width 100, scale -1, anchor 0.5 at
  // position 0 gives x 50, w -100, which becomes x -50, w 100.
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  return Rect(x, y, w, h);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
  float lx = (local.x - anchor_.x * contentSize_.width) * scaleX_;
  float ly = (local.y - anchor_.y * contentSize_.height) * scaleY_;
  Vec2 p(lx, ly);
  if (rotation_ != 0) {
    float r = rotation_ * static_cast<float>(M_PI) / 180.0f;  // clockwise
    float c = std::cos(r), s = std::sin(r);
    // With y pointing up, a clockwise quarter turn takes (10, 0) to (0, -10).
    p = Vec2(lx * c + ly * s, -lx * s + ly * c);
  }
  p = p + position_;
  return parent_ ? parent_->convertToWorldSpace(p) : p;
}

// Undoes convertToWorldSpace from the root down: position, rotation, scale, then anchor. An axis
// with zero scale cannot be inverted and yields the anchor's coordinate.
Vec2 Node::convertToNodeSpace(const Vec2& world) const {
  Vec2 p = parent_ ? parent_->convertToNodeSpace(world) : world;
  p = p - position_;
  if (rotation_ != 0) {
    float r = rotation_ * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    p = Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  }
  float x = scaleX_ != 0 ? p.x / scaleX_ : 0;
  float y = scaleY_ != 0 ? p.y / scaleY_ : 0;
  return Vec2(x + anchor_.x * contentSize_.width, y + anchor_.y * contentSize_.height);
}

// --- actions ---

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // An action given to a node that is outside the running scene or paused is added in the paused
  // state.
  actions().add(action, this, !running_ || scheduler().isTargetPaused(this));
  return action;
}
void Node::stopAllActions() { actions().removeAllFromTarget(this); }
void Node::stopAction(Action* action) { actions().remove(action); }
void Node::stopActionByTag(int tag) { actions().removeByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getByTag(tag, this); }
size_t Node::numberOfRunningActions() const { return actions().countFor(this); }

// --- timers ---

void Node::schedule(TimerSel sel, float interval) { scheduler().schedule(this, sel, interval, !running_); }
void Node::unschedule(TimerSel sel) { scheduler().unschedule(this, sel); }
void Node::unscheduleAllSelectors() { scheduler().unscheduleAll(this); }
bool Node::isScheduled(TimerSel sel) const { return scheduler().isScheduled(this, sel); }
void Node::pauseSchedulerAndActions() {
  scheduler().pauseTarget(this);
  actions().pauseTarget(this);
}
void Node::resumeSchedulerAndActions() {
  scheduler().resumeTarget(this);
  actions().resumeTarget(this);
}

// --- life ---

void Node::onEnter() {
  // Set before the walk, so a child added by a call-back is entered by addChild; the running check
  // below then skips children already entered.
  running_ = true;
  sortChildren();
  std::vector<Node*> kids = retainedCopy(children_);
  for (Node* c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
  releaseAll(kids);
  // A child's onEnter may have taken this node out of the scene again, in which case its timers
  // stay paused.
  if (running_) resumeSchedulerAndActions();
}

void Node::onExit() {
  // Timers and actions are only paused here; cleanup is what discards them, so a node removed
  // without it can resume on re-entry.
  pauseSchedulerAndActions();
  running_ = false;
  sortChildren();
  std::vector<Node*> kids = retainedCopy(children_);
  for (Node* c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
  releaseAll(kids);
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllSelectors();
  std::vector<Node*> kids = retainedCopy(children_);
  for (Node* c : kids) c->cleanup();
  releaseAll(kids);
}

}  // namespace eng
