// Menus, the hold button and the table view under the director's touch dispatch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Keeps what menu items and hold buttons report in order of arrival, so that a test can check the
// sender, the number and the sequence of calls.
class Receiver : public Ref {
 public:
  std::vector<Ref*> senders;
  std::vector<HoldEvent> holds;
  void clicked(Ref* sender) { senders.push_back(sender); }
  void held(Ref*, HoldEvent e) { holds.push_back(e); }
  int count(HoldEvent e) const {
    int n = 0;
    for (auto h : holds) n += h == e;
    return n;
  }
};

// A layer that records the touches it is offered.
class Catcher : public Layer {
 public:
  // The pool owns the new layer, so a test adds it to the scene at once, before the pool drains.
  static Catcher* create() {
    auto* c = new Catcher();
    c->setTouchEnabled(true);
    return autoreleased(c);
  }
  // Returning true claims the touch. The layer is placed below other nodes, so began grows only
  // when nothing above has taken the touch.
  bool touchBegan(const Vec2&) override {
    ++began;
    return true;
  }
  int began = 0;
};

// Removes the menu it belongs to from inside the call-back.
class Remover : public Ref {
 public:
  // A plain pointer that holds no reference. The test sets it before the first tap, and it must
  // not be followed once the menu is gone.
  Node* menu = nullptr;
  int calls = 0;
  void clicked(Ref* sender) {
    ++calls;
    menu->removeFromParent();
    // Both stay alive until the call-back returns.
    EXPECT_TRUE(static_cast<MenuItem*>(sender)->isEnabled());
  }
};

// Gives each test a scene and a receiver. The picture sizes are registered by name, so the buttons
// get their size without any image files.
class VisualInput : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto& cache = TextureCache::shared();
    cache.registerImageSize("btn.png", 100, 60);  // 50 x 30 design
    cache.registerImageSize("btn_push.png", 100, 60);
    cache.registerImageSize("btn_off.png", 100, 60);
    scene = newScene();
    rx = new Receiver();
  }
  void TearDown() override {
    // The receiver was made with new, so the fixture owns one reference and gives it back here.
    rx->release();
    EngineFixture::TearDown();
  }
  // The item is anchored at its middle, so the given point is its centre. The caller still has to
  // put it in a menu and add that to the scene.
  MenuItemImage* button(Vec2 at) {
    auto* item = MenuItemImage::create("btn.png", "btn_push.png", "btn_off.png", rx, ENG_MENU(Receiver::clicked));
    item->setPosition(at);
    return item;
  }
  Scene* scene = nullptr;
  Receiver* rx = nullptr;
};

TEST_F(VisualInput, MenuItemImageShape) {
  MenuItemImage* item = button(Vec2(100, 100));
  EXPECT_EQ(item->getContentSize(), Size(50, 30));
  EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // The normal, pushed and disabled pictures are all children at the same time; a change of state
  // only switches which of them is visible.
  EXPECT_EQ(item->getChildrenCount(), 3u);
  EXPECT_TRUE(item->getNormalImage()->isVisible());
  EXPECT_FALSE(item->getSelectedImage()->isVisible());
  item->setEnabled(false);
  EXPECT_TRUE(item->getDisabledImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  // A menu stays at the origin with a corner anchor even when another anchor is set, so item
  // positions in a menu added straight to the scene are scene positions.
  Menu* m = Menu::create();
  m->setAnchorPoint(Vec2(0.5f, 0.5f));
  EXPECT_EQ(m->getPosition(), Vec2(0, 0));
  EXPECT_EQ(m->getAnchorPoint(), Vec2(0, 0));  // placed by its corner
}

TEST_F(VisualInput, TapActivatesOnlyInside) {
  MenuItemImage* item = button(Vec2(100, 100));  // covers (75..125, 85..115)
  scene->addChild(Menu::create({item}));
  struct Case {
    Vec2 at;
    bool hits;
  };
  // The two outer hits lie one unit inside opposite corners. Of the misses, (70, 100) is 5 left of
  // the edge at 75 and (100, 120) is 5 above the edge at 115.
  const Case cases[] = {{{100, 100}, true}, {{76, 86}, true}, {{124, 114}, true},
                        {{70, 100}, false}, {{100, 120}, false}, {{300, 300}, false}};
  for (const auto& c : cases) {
    rx->senders.clear();
    tap(c.at);
    if (c.hits) {
      ASSERT_EQ(rx->senders.size(), 1u) << c.at.x << "," << c.at.y;
      EXPECT_EQ(rx->senders[0], item);
    } else {
      EXPECT_TRUE(rx->senders.empty()) << c.at.x << "," << c.at.y;
    }
  }
}

TEST_F(VisualInput, PressShowsPressedAndEndingOutsideCancels) {
  MenuItemImage* item = button(Vec2(100, 100));
  scene->addChild(Menu::create({item}));
  touchDown(Vec2(100, 100));
  EXPECT_TRUE(item->isSelected());
  EXPECT_TRUE(item->getSelectedImage()->isVisible());
  EXPECT_FALSE(item->getNormalImage()->isVisible());
  // Leaving the item's area drops the pressed state at once, before the finger lifts, and the
  // release out there calls nobody.
  touchMove(Vec2(200, 200));
  EXPECT_FALSE(item->isSelected());
  touchUp(Vec2(200, 200));
  EXPECT_TRUE(rx->senders.empty());
  EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(VisualInput, DisabledOrHiddenClaimsNothing) {
  enum What { ItemOff, MenuOff, ItemHidden, MenuParentHidden };
  for (What w : {ItemOff, MenuOff, ItemHidden, MenuParentHidden}) {
    scene->removeAllChildren();
    // The catcher at order 0 lies under the holder at order 5, so it is offered the touch only if
    // the menu lets it pass. A silent receiver alone would not show that.
    Catcher* below = Catcher::create();
    scene->addChild(below, 0);
    Node* holder = Node::create();
    scene->addChild(holder, 5);
    MenuItemImage* item = button(Vec2(100, 100));
    Menu* menu = Menu::create({item});
    holder->addChild(menu);
    if (w == ItemOff) item->setEnabled(false);
    if (w == MenuOff) menu->setEnabled(false);
    if (w == ItemHidden) item->setVisible(false);
    // Here the menu and its item are still marked visible themselves; the hidden ancestor alone
    // must keep them from claiming the touch.
    if (w == MenuParentHidden) holder->setVisible(false);
    rx->senders.clear();
    tap(Vec2(100, 100));
    EXPECT_TRUE(rx->senders.empty()) << w;
    EXPECT_EQ(below->began, 1) << w;
  }
}

TEST_F(VisualInput, HigherMenuSwallowsTheTouch) {
  MenuItemImage* low = button(Vec2(100, 100));
  MenuItemImage* high = button(Vec2(110, 100));
  scene->addChild(Menu::create({low}), 1);
  scene->addChild(Menu::create({high}), 2);
  // The low item spans x 75..125 and the high one 85..135. At 105 both are hit and the menu with
  // the higher order wins; at 80 only the low one is.
  tap(Vec2(105, 100));
  ASSERT_EQ(rx->senders.size(), 1u);
  EXPECT_EQ(rx->senders[0], high);
  tap(Vec2(80, 100));  // only the low item is there
  ASSERT_EQ(rx->senders.size(), 2u);
  EXPECT_EQ(rx->senders[1], low);
}

TEST_F(VisualInput, CallBackMayRemoveItsOwnMenu) {
  auto* rm = new Remover();
  auto* item = MenuItemImage::create("btn.png", "btn_push.png", rm, ENG_MENU(Remover::clicked));
  item->setPosition(100, 100);
  Menu* menu = Menu::create({item});
  rm->menu = menu;
  scene->addChild(menu);
  tap(Vec2(100, 100));
  step(2);  // the pool drains; nothing may touch the freed menu
  EXPECT_EQ(rm->calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap(Vec2(100, 100));
  EXPECT_EQ(rm->calls, 1);
  rm->release();
}

TEST_F(VisualInput, HoldButtonRepeatsAtItsPace) {
  HoldButton* fire = HoldButton::create("btn.png", "btn_push.png", rx, ENG_HOLD(Receiver::held));
  fire->setRepeatInterval(0.1f);
  fire->setPosition(400, 60);
  scene->addChild(fire);
  EXPECT_EQ(fire->getContentSize(), Size(50, 30));

  // The button covers (375..425, 45..75), so this press misses it, while the later one at (410,
  // 70) is inside but off its centre.
  touchDown(Vec2(300, 60));  // outside
  EXPECT_TRUE(rx->holds.empty());
  touchUp(Vec2(300, 60));

  touchDown(Vec2(410, 70));
  ASSERT_EQ(rx->holds, std::vector<HoldEvent>{HoldEvent::Pressed});
  EXPECT_TRUE(fire->isHeld());
  // Elapsed since the press, and the repeats by then (one per 0.1 s, the first at 0.1 s).
  const std::pair<float, int> pace[] = {{0.05f, 0}, {0.15f, 1}, {0.25f, 2}, {0.55f, 5}};
  float at = 1.0f / 60;  // the press frame
  for (auto [until, repeats] : pace) {
    // runFor takes a span, not a moment: the first round runs 0.05 - 1/60, about 0.033 s, and the
    // second 0.1 s. The checks fall midway between two repeats, so the rounding to frames cannot
    // change the count.
    runFor(until - at);
    at = until;
    EXPECT_EQ(rx->count(HoldEvent::Repeat), repeats) << until;
  }
  touchUp(Vec2(410, 70));
  EXPECT_EQ(rx->holds.back(), HoldEvent::Released);
  EXPECT_FALSE(fire->isHeld());
  // Half a second would be room for five more repeats; the count must stay at 5 because the
  // release ended the hold.
  runFor(0.5f);
  EXPECT_EQ(rx->count(HoldEvent::Repeat), 5);

  Catcher* below = Catcher::create();
  scene->addChild(below, -1);
  // A disabled hold button must neither report anything nor claim the touch, which then reaches
  // the layer at order -1.
  fire->setEnabled(false);
  rx->holds.clear();
  touchDown(Vec2(400, 60));
  touchUp(Vec2(400, 60));
  EXPECT_TRUE(rx->holds.empty());
  EXPECT_EQ(below->began, 1);
}

// --- table view ---

class Rows : public TableViewDataSource, public TableViewDelegate {
 public:
  unsigned rows = 10;
  std::vector<unsigned> asked;
  std::vector<unsigned> touched;
  Size cellSizeForTable(TableView*) override { return Size(200, 40); }
  unsigned numberOfCellsInTableView(TableView*) override { return rows; }
  // Takes a free cell if the table has one and builds one otherwise. A reused cell is handed back
  // as it is, so the tag of its mark can differ from idx; the reuse test depends on that.
  TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
    asked.push_back(idx);
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
      cell = TableViewCell::create();
      Node* mark = Node::create();
      mark->setTag(static_cast<int>(idx));  // the row it was first made for
      cell->addChild(mark, 0, static_cast<int>(idx));
    }
    return cell;
  }
  // The index comes from the table, since tableCellAtIndex never sets it on the cell.
  void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
};

// Ten rows of 40 make 400 of content behind a view of 100. Rows count from the top while y grows
// upward, so row i starts at 400 - 40 * (i + 1): row 0 at 360, row 9 at 0. The rows object is both
// data source and delegate.
class VisualTable : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = newScene();
    table = TableView::create(&rows, Size(200, 100));  // 2.5 rows in view
    table->setDelegate(&rows);
    table->setPosition(40, 50);
    scene->addChild(table);
  }
  // Keeps the order of visibleCells, so comparing with a list also checks that the cells come top
  // row first.
  std::vector<unsigned> visibleIdx() const {
    std::vector<unsigned> v;
    for (auto* c : table->visibleCells()) v.push_back(c->getIdx());
    return v;
  }
  Rows rows;
  Scene* scene = nullptr;
  TableView* table = nullptr;
};

TEST_F(VisualTable, AsksOnlyForVisibleCellsTopDown) {
  EXPECT_EQ(rows.asked, (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));  // 400 of content, its top in view
  EXPECT_EQ(table->minContainerOffset(), Vec2(0, -300));
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 360));
  EXPECT_EQ(table->cellAtIndex(3), nullptr);

  // A row touching the view only along an edge is not visible.
  const std::pair<float, std::vector<unsigned>> cases[] = {
      {-280, {0, 1, 2}}, {-260, {1, 2, 3}}, {-240, {1, 2, 3}}, {0, {7, 8, 9}}, {-300, {0, 1, 2}}};
  // An offset y shows the content from -y to 100 - y. At -260 that is 260..360: row 0 starts at
  // 360 and only touches the edge, while the upper half of row 3 (240..280) shows.
  for (const auto& [y, expect] : cases) {
    table->setContentOffset(Vec2(0, y));
    EXPECT_EQ(visibleIdx(), expect) << y;
  }
}

TEST_F(VisualTable, ReusedCellsKeepTheirChildren) {
  rows.asked.clear();
  table->setContentOffset(Vec2(0, -180));  // rows 3..5; the cells of rows 0..2 are free
  EXPECT_EQ(rows.asked, (std::vector<unsigned>{3, 4, 5}));
  // Cells are reused in the order of the rows they leave: row 3 gets the one made for row 0, row 4
  // that of row 1, row 5 that of row 2.
  for (unsigned i = 0; i < 3; ++i) {
    TableViewCell* c = table->cellAtIndex(3 + i);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getChildrenCount(), 1u);
    EXPECT_EQ(c->getChildren()[0]->getTag(), static_cast<int>(i));  // made for row i
  }
  // All three cells are in use again, so there is none to hand out.
  EXPECT_EQ(table->dequeueCell(), nullptr);

  rows.rows = 2;  // two rows left visible: one cell stays free
  table->reloadData();
  TableViewCell* free = table->dequeueCell();
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->getChildrenCount(), 1u);
  // A free cell is detached from the table's nodes but keeps its own children.
  EXPECT_EQ(free->getParent(), nullptr);
}

TEST_F(VisualTable, ReloadKeepsTheOffsetClamped) {
  // This shows the content from 100 to 200: row 5 (160..200), row 6 and the upper half of row 7
  // (80..120).
  table->setContentOffset(Vec2(0, -100));
  rows.asked.clear();
  table->reloadData();
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -100));
  EXPECT_EQ(rows.asked, (std::vector<unsigned>{5, 6, 7}));

  rows.rows = 4;  // 160 of content: offsets -60..0
  // The lowest offset is now 100 - 160 = -60, so the kept offset of -100 is pulled up to it.
  table->reloadData();
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -60));
  table->setContentOffset(Vec2(0, -300));
  rows.rows = 1;  // shorter than the view: content = view, the row at the top
  table->reloadData();
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
  EXPECT_EQ(visibleIdx(), std::vector<unsigned>{0});
  // The single row hangs from the top of the view: 100 - 40 = 60.
  EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 60));
  rows.rows = 0;
  table->reloadData();
  EXPECT_TRUE(table->visibleCells().empty());
}

TEST_F(VisualTable, TapReportsTheCellAndDragScrolls) {
  // View (40..240, 50..150); row 0 at the top (110..150), row 1 below.
  tap(Vec2(100, 140));
  tap(Vec2(100, 100));
  EXPECT_EQ(rows.touched, (std::vector<unsigned>{0, 1}));
  tap(Vec2(100, 160));  // above the view
  EXPECT_EQ(rows.touched.size(), 2u);

  touchDown(Vec2(100, 60));
  touchMove(Vec2(100, 62));  // inside the tap slop: no scroll
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));
  touchMove(Vec2(100, 110));  // drag up 50: the content follows
  touchUp(Vec2(100, 110));
  // The content moves by the whole way from the press, 110 - 60 = 50, so the 2 units spent inside
  // the slop are not lost: -300 + 50 = -250.
  EXPECT_EQ(table->getContentOffset(), Vec2(0, -250));
  EXPECT_EQ(rows.touched.size(), 2u);  // a drag is no tap

  touchDown(Vec2(100, 60));
  // The move of 840 would bring the offset to 590; it stops at 0, where the last row sits at the
  // bottom of the view.
  touchMove(Vec2(100, 900));  // far past the end: clamped
  touchUp(Vec2(100, 900));
  EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
  // At offset 0 the point lies at 140 - 50 = 90 in the content, inside row 7 (80..120).
  tap(Vec2(100, 140));  // the top row of the view is now row 7
  EXPECT_EQ(rows.touched.back(), 7u);

  table->setVisible(false);
  Catcher* below = Catcher::create();
  scene->addChild(below, -1);
  tap(Vec2(100, 140));
  EXPECT_EQ(below->began, 1);
}

}  // namespace
