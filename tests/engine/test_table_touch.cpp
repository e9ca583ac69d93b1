// A button in a table cell takes taps only where the cell shows inside the view.
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Taps : public Ref {
 public:
  void hit(Ref* sender) { tags.push_back(static_cast<Node*>(sender)->getTag()); }
  std::vector<int> tags;
};

// Rows of 200 x 40, each one button as large as its row, tagged with its row.
class ButtonRows : public TableViewDataSource {
 public:
  Size cellSizeForTable(TableView*) override { return Size(200, 40); }
  unsigned numberOfCellsInTableView(TableView*) override { return 10; }
  TableViewCell* tableCellAtIndex(TableView*, unsigned idx) override {
    TableViewCell* cell = TableViewCell::create();
    auto* button = MenuItemImage::create("row.png", "row.png", taps, ENG_MENU(Taps::hit));
    button->setTag(static_cast<int>(idx));
    button->setPosition(100, 20);
    cell->addChild(Menu::create({button}));
    return cell;
  }
  Taps* taps = nullptr;
};

class TableTouchTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TextureCache::shared().registerImageSize("row.png", 400, 80);  // 200 x 40 at scale 2
    taps = new Taps();
    rows.taps = taps;
    scene = newScene();
    // A button drawn beneath the table, around the strip just below the view.
    auto* under = MenuItemImage::create("row.png", "row.png", taps, ENG_MENU(Taps::hit));
    under->setTag(99);
    under->setPosition(140, 40);
    scene->addChild(Menu::create({under}));
    table = TableView::create(&rows, Size(200, 100));  // view (40, 50) to (240, 150)
    table->setPosition(40, 50);
    scene->addChild(table);
  }
  void TearDown() override {
    director().reset();
    taps->release();
    EngineFixture::TearDown();
  }
  Taps* taps = nullptr;
  ButtonRows rows;
  Scene* scene = nullptr;
  TableView* table = nullptr;
};

TEST_F(TableTouchTest, TheHiddenPartOfARowTakesNoTap) {
  const struct {
    float offset;
    Vec2 point;
    std::vector<int> tags;  // what the tap reaches
  } cases[] = {
      // Rows 0, 1 and the top half of row 2 show; row 2's lower half lies below the view.
      {-300, {140, 60}, {2}},
      {-300, {140, 40}, {99}},  // below the view: the button beneath, not row 2
      {-300, {140, 130}, {0}},
      // Scrolled by 20: row 0's upper half lies above the view.
      {-280, {140, 160}, {}},
      {-280, {140, 140}, {0}},
      {-280, {300, 100}, {}},  // beside the view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " at " << c.point.x << "," << c.point.y);
    table->setContentOffset(Vec2(0, c.offset));
    taps->tags.clear();
    tap(c.point);
    EXPECT_EQ(taps->tags, c.tags);
  }
}

}  // namespace
