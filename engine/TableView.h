#pragma once
// Scroll view and table view.
//
// A table view lays its cells out top-down in its view rectangle and asks its data
// source only for the cells that are visible. Cells scrolled out of view are kept
// for reuse with their old children still attached (dequeueCell hands one back).
// reloadData keeps the content offset, clamped to the new content. A touch that
// begins and ends on a cell without dragging reports that cell to the delegate.
//
// Offsets: the content offset is the container's position; it ranges from
// minContainerOffset() (view size - content size, at most 0: the content's top at
// the view's top) to maxContainerOffset() = (0, 0). A table's content is at least
// the view's height, so a short list starts at the top; a new table shows its top.
// A cell is visible when it overlaps the view by more than an edge. Only the
// vertical direction lays cells out. A touch outside the view rectangle reaches
// nothing inside a scroll view (the director asks viewContains), so the hidden
// part of a cell takes no tap.
#include <vector>

#include "engine/Layer.h"

namespace eng {

class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  const char* className() const override { return "ScrollView"; }

  void setViewSize(const Size& s) { viewSize_ = s; }
  const Size& getViewSize() const { return viewSize_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  Node* getContainer() const { return container_; }
  virtual void setContentOffset(const Vec2& offset, bool animated = false);
  Vec2 getContentOffset() const;
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const;
  void setBounceable(bool b) { bounceable_ = b; }
  // Whether a design point falls inside the view rectangle on screen.
  bool viewContains(const Vec2& designPoint) const { return viewRectInWorld().contains(designPoint); }
  bool passesTouchToChildren(const Vec2& designPoint) const override { return viewContains(designPoint); }

  bool touchBegan(const Vec2& p) override;
  void touchMoved(const Vec2& p) override;
  void touchEnded(const Vec2& p) override;
  void touchCancelled(const Vec2& p) override;

 protected:
  ScrollView();
  virtual void onScrolled() {}
  virtual void onTapped(const Vec2& /*local point in the container*/) {}
  Rect viewRectInWorld() const;

  Node* container_ = nullptr;
  Size viewSize_;
  Direction direction_ = Direction::Vertical;
  bool bounceable_ = true;
  bool dragging_ = false;
  bool moved_ = false;
  Vec2 touchStart_;
  Vec2 lastTouch_;
};

class TableView;

class TableViewCell : public Node {
 public:
  static TableViewCell* create();
  const char* className() const override { return "TableViewCell"; }
  unsigned getIdx() const { return idx_; }
  void setIdx(unsigned i) { idx_ = i; }

 protected:
  TableViewCell() = default;

 private:
  unsigned idx_ = 0;
};

class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual Size cellSizeForTable(TableView* table) = 0;
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
  virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
 public:
  virtual ~TableViewDelegate() = default;
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void scrollViewDidScroll(ScrollView*) {}
};

class TableView : public ScrollView {
 public:
  static TableView* create(TableViewDataSource* source, const Size& viewSize);
  ~TableView() override;
  const char* className() const override { return "TableView"; }

  void setDataSource(TableViewDataSource* s) { source_ = s; }
  void setDelegate(TableViewDelegate* d) { delegate_ = d; }
  void reloadData();
  TableViewCell* dequeueCell();
  TableViewCell* cellAtIndex(unsigned idx) const;  // a visible cell, or nullptr
  const std::vector<TableViewCell*>& visibleCells() const { return used_; }
  void setContentOffset(const Vec2& offset, bool animated = false) override;

 protected:
  TableView() = default;
  void onScrolled() override;
  void onTapped(const Vec2& local) override;
  void layoutVisible();
  void updateContentSize();
  Size cellSize();

 private:
  TableViewDataSource* source_ = nullptr;
  TableViewDelegate* delegate_ = nullptr;
  std::vector<TableViewCell*> used_;
  std::vector<TableViewCell*> free_;
};

}  // namespace eng
