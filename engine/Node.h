#pragma once
// Scene-graph node. Children are kept sorted by z-order (equal z keeps insertion
// order). Colour and opacity live only on sprites, labels and colour layers: on a
// plain node setOpacity/setColor do nothing, so a fade run on it changes nothing.
// Timers and actions started while a node is not in the running scene are held and
// start when it enters; removing a node with clean-up stops every action and timer
// below it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;

class Node : public Ref {
 public:
  static Node* create();
  ~Node() override;

  // --- tree ---
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int z);
  virtual void addChild(Node* child, int z, int tag);
  Node* getChildByTag(int tag) const;  // first child with the tag
  const std::vector<Node*>& getChildren() const;  // sorted by z, then insertion
  size_t getChildrenCount() const { return children_.size(); }
  // Changes whenever a child comes, goes or changes tag; never repeats across nodes,
  // so an equal stamp on the same node means the same set of children.
  unsigned childrenStamp() const { return childrenStamp_; }
  Node* getParent() const { return parent_; }
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);  // one node a call
  void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  void reorderChild(Node* child, int z);

  int getTag() const { return tag_; }
  void setTag(int tag);
  int getZOrder() const { return z_; }
  void setZOrder(int z);

  // --- geometry ---
  const Vec2& getPosition() const { return position_; }
  virtual void setPosition(const Vec2& p) { position_ = p; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  const Vec2& getAnchorPoint() const { return anchor_; }
  virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
  const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& s) { contentSize_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getRotation() const { return rotation_; }  // degrees, clockwise
  void setRotation(float deg) { rotation_ = deg; }
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) { visible_ = v; }

  // Bounding box in the parent's space (position, anchor, scale; rotation ignored).
  Rect getBoundingBox() const;
  Vec2 convertToWorldSpace(const Vec2& local) const;
  Vec2 convertToNodeSpace(const Vec2& world) const;
  Vec2 getWorldPosition() const { return parent_ ? parent_->convertToWorldSpace(position_) : position_; }

  // --- colour and opacity: no-ops on a plain node ---
  virtual void setOpacity(uint8_t) {}
  virtual uint8_t getOpacity() const { return 255; }
  virtual void setColor(const Color3B&) {}
  virtual Color3B getColor() const { return {}; }
  virtual bool hasColor() const { return false; }

  // --- actions ---
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t numberOfRunningActions() const;

  // --- timers: member functions of this node (interval 0 = every frame) ---
  void schedule(TimerSel sel, float interval = 0.0f);
  void unschedule(TimerSel sel);
  void unscheduleAllSelectors();
  bool isScheduled(TimerSel sel) const;
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // --- life in the running scene ---
  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // Stops every action and timer of this node and its subtree.
  virtual void cleanup();

  // --- debugging ---
  virtual const char* className() const { return "Node"; }
  // Extra text for the tree dump (picture, text, ...).
  virtual std::string describe() const { return ""; }

  // Visit order for touch and drawing: children with z < 0, self, the others.
  template <class F>
  void visit(F&& f) const;
  // Whether a visits before b (both in one tree).
  static bool drawnBefore(const Node* a, const Node* b);
  // Whether a touch at the design point may reach what this node holds.
  virtual bool passesTouchToChildren(const Vec2& /*design point*/) const { return true; }

 protected:
  Node();
  void sortChildren() const;

 private:
  friend class ActionManager;
  friend class Scheduler;
  mutable std::vector<Node*> children_;
  std::vector<uint32_t> actions_;  // places in the action manager's list, in start order
  std::vector<uint32_t> timers_;   // places in the scheduler's list, in first-schedule order
  int pausedSlot_ = -1;                  // place in the scheduler's paused list
  unsigned childrenStamp_;
  void childrenChanged();
  mutable bool dirtyOrder_ = false;
  Node* parent_ = nullptr;
  int tag_ = -1;
  int z_ = 0;
  unsigned arrival_ = 0;  // insertion order among siblings
  unsigned nextArrival_ = 0;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  bool running_ = false;
};

template <class F>
void Node::visit(F&& f) const {
  sortChildren();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->getZOrder() < 0; ++i) children_[i]->visit(f);
  f(this);
  for (; i < children_.size(); ++i) children_[i]->visit(f);
}

// Typed lookup: the child with the tag, if it is of class T.
template <class T>
T* childAs(const Node* parent, int tag) {
  return parent ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

}  // namespace eng
