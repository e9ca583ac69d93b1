/*
 * Scrolls a container node inside a fixed view and, for tables, fills it with just the cells in
 * sight. A touch runs through touchBegan(), touchMoved() and touchEnded(), and ends either as a
 * drag, which moves the container and calls onScrolled(), or as a tap, which calls onTapped(). In
 * a table, scrolling and reloading both lead to layoutVisible(), which moves cells between used_
 * and free_. The container keeps the cells in used_ alive, while each cell in free_ carries a
 * reference owned by the table.
 */
#include "engine/TableView.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kTapSlop = 5.0f;  // design units a tap may wander

// A node's own flag is not enough: a hidden parent hides it too, so the walk goes up to the root.
bool shownWithAncestors(const Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// --- ScrollView ---

ScrollView::ScrollView() { setTouchEnabled(true); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
  auto* v = new ScrollView();
  v->viewSize_ = viewSize;
  v->setContentSize(viewSize);
  v->container_ = container ? container : Node::create();
  // With the anchor and position at the origin, the container's position is the content offset
  // itself.
  v->container_->setAnchorPoint(Vec2(0, 0));
  v->container_->setPosition(0, 0);
  v->addChild(v->container_);
  return autoreleased(v);
}

void ScrollView::setContentOffset(const Vec2& offset, bool /*animated: no animation headless*/) {
  if (!container_) return;
  container_->setPosition(offset);
  onScrolled();
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

Vec2 ScrollView::minContainerOffset() const {
  if (!container_) return Vec2();
  const Size& c = container_->getContentSize();
  // Content of height 400 in a view of 100 gives -300; content smaller than the view gives 0, so
  // it cannot be scrolled.
  return Vec2(std::min(0.0f, viewSize_.width - c.width * container_->getScaleX()),
              std::min(0.0f, viewSize_.height - c.height * container_->getScaleY()));
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(0, 0); }

Rect ScrollView::viewRectInWorld() const {
  Vec2 a = convertToWorldSpace(Vec2(0, 0));
  Vec2 b = convertToWorldSpace(Vec2(viewSize_.width, viewSize_.height));
  // The corners may swap places under a negative scale, so the smaller coordinate is taken as the
  // origin and the sizes are made positive.
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool ScrollView::touchBegan(const Vec2& p) {
  // A second touch is refused while one is being tracked.
  if (dragging_ || !container_ || !shownWithAncestors(this) || !viewRectInWorld().contains(p)) return false;
  dragging_ = true;
  moved_ = false;
  touchStart_ = lastTouch_ = p;
  return true;
}

void ScrollView::touchMoved(const Vec2& p) {
  if (!dragging_) return;
  // lastTouch_ stays at the start until the slop is passed, so no distance is lost: from y=0, a
  // move to 3 is ignored and a move to 6 scrolls by the full 6.
  if (!moved_ && distance(p, touchStart_) < kTapSlop) return;
  moved_ = true;
  Vec2 d = p - lastTouch_;
  lastTouch_ = p;
  if (direction_ == Direction::Vertical) d.x = 0;
  if (direction_ == Direction::Horizontal) d.y = 0;
  Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  Vec2 o = getContentOffset() + d;
  o = Vec2(clampf(o.x, lo.x, hi.x), clampf(o.y, lo.y, hi.y));
  // At the end of the range the clamped offset does not change, and no scroll is reported.
  if (!(o == getContentOffset())) setContentOffset(o);
}

void ScrollView::touchEnded(const Vec2& p) {
  if (!dragging_) return;
  dragging_ = false;
  if (moved_ || distance(p, touchStart_) >= kTapSlop || !container_) return;
  // The tap handler may remove this view, which has to last until the call returns.
  RefGuard self(this);
  onTapped(container_->convertToNodeSpace(p));
}

void ScrollView::touchCancelled(const Vec2&) { dragging_ = false; }

// --- TableViewCell ---

TableViewCell* TableViewCell::create() { return autoreleased(new TableViewCell()); }

// --- TableView ---

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
  auto* t = new TableView();
  t->source_ = source;
  t->viewSize_ = viewSize;
  t->setContentSize(viewSize);
  t->container_ = Node::create();
  t->container_->setAnchorPoint(Vec2(0, 0));
  t->addChild(t->container_);
  // The order matters: the content size sets the lowest offset, and the offset decides which cells
  // are laid out. The data source is already called here, before the caller has the table.
  t->updateContentSize();
  t->container_->setPosition(t->minContainerOffset());  // the top of the list
  t->layoutVisible();
  return autoreleased(t);
}

TableView::~TableView() {
  for (TableViewCell* c : free_) c->release();
}

Size TableView::cellSize() { return source_ ? source_->cellSizeForTable(this) : Size(); }

void TableView::updateContentSize() {
  unsigned n = source_ ? source_->numberOfCellsInTableView(this) : 0;
  float h = static_cast<float>(n) * cellSize().height;
  // Content at least as tall as the view keeps a short list at the top instead of the bottom.
  container_->setContentSize(Size(viewSize_.width, std::max(h, viewSize_.height)));
}

void TableView::reloadData() {
  if (!container_) return;
  RefGuard self(this);
  for (TableViewCell* c : used_) {
    // Retained before removal, since the container may hold the last reference; this one then
    // belongs to free_.
    c->retain();
    free_.push_back(c);
    container_->removeChild(c, false);
  }
  used_.clear();
  updateContentSize();
  Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  Vec2 o = getContentOffset();
  // Moves the container directly, so the delegate gets no scroll call for a reload.
  container_->setPosition(Vec2(clampf(o.x, lo.x, hi.x), clampf(o.y, lo.y, hi.y)));
  layoutVisible();
}

TableViewCell* TableView::dequeueCell() {
  if (free_.empty()) return nullptr;
  TableViewCell* c = free_.front();
  free_.erase(free_.begin());
  // A caller that does not attach or retain the cell loses it at the next drain of the pool.
  return autoreleased(c);  // our reference goes to the pool; the caller adds it back
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
  for (TableViewCell* c : used_)
    if (c->getIdx() == idx) return c;
  return nullptr;
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
  ScrollView::setContentOffset(offset, animated);
}

void TableView::onScrolled() {
  layoutVisible();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void TableView::layoutVisible() {
  if (!container_ || !source_) return;
  unsigned n = source_->numberOfCellsInTableView(this);
  Size cs = cellSize();
  float contentH = container_->getContentSize().height;
  // The view's vertical range in the container's space.
  float scale = container_->getScaleY() != 0 ? container_->getScaleY() : 1;
  // The container sits at minus the scroll distance: offset -300 with scale 1 and a view of 100
  // shows container heights 300 to 400.
  float viewLo = -getContentOffset().y / scale;
  float viewHi = viewLo + viewSize_.height / scale;
  // Cell 0 is at the top. With content 400 and cells of 40, cell 2 spans 280 to 320 and overlaps a
  // view of 300 to 400; cell 3 ends at 280 and does not.
  auto visible = [&](unsigned i) {
    float top = contentH - static_cast<float>(i) * cs.height;
    float bottom = top - cs.height;
    return i < n && cs.height > 0 && bottom < viewHi && top > viewLo;
  };

  // Cells gone out of view are kept for reuse, children and all.
  for (auto it = used_.begin(); it != used_.end();) {
    TableViewCell* c = *it;
    if (visible(c->getIdx())) {
      ++it;
      continue;
    }
    c->retain();
    free_.push_back(c);
    container_->removeChild(c, false);
    it = used_.erase(it);
  }

  if (n == 0 || cs.height <= 0) return;
  // Skips straight to the first row that can be in view: with a content height of 400 and viewHi
  // at 320, (400 - 320) / 40 starts at row 2.
  float first = std::floor((contentH - viewHi) / cs.height);
  unsigned from = first < 0 ? 0u : static_cast<unsigned>(first);
  for (unsigned i = from; i < n; ++i) {
    if (contentH - static_cast<float>(i) * cs.height <= viewLo) break;  // below the view
    // Cells still in place are kept, so the data source is asked only for rows that have just come
    // into view.
    if (!visible(i) || cellAtIndex(i)) continue;
    TableViewCell* c = source_->tableCellAtIndex(this, i);
    if (!c) continue;
    c->setIdx(i);
    c->setAnchorPoint(Vec2(0, 0));
    c->setPosition(0, contentH - static_cast<float>(i + 1) * cs.height);
    // A reused cell comes without a parent, but the source may also return one that is attached
    // elsewhere.
    if (c->getParent() != container_) {
      if (c->getParent()) c->removeFromParent(false);
      container_->addChild(c);
    }
    used_.push_back(c);
  }
  // Scrolling back up appends lower rows after higher ones, so the order by index is restored
  // here.
  std::sort(used_.begin(), used_.end(), [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
}

void TableView::onTapped(const Vec2& local) {
  if (!delegate_) return;
  Size cs = cellSize();
  for (TableViewCell* c : used_) {
    Rect r(c->getPositionX(), c->getPositionY(), cs.width, cs.height);
    if (r.contains(local)) {
      // The delegate may reload the table or remove the cell during the call. The return right
      // after it also matters, as used_ may have changed under the loop.
      RefGuard keep(c);
      delegate_->tableCellTouched(this, c);
      return;
    }
  }
}

}  // namespace eng
