// The last-week ranking page: its rows, a row's question and celebration, its kept
// popups and its text and list helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Popup.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/CCscenePrvRankingScene.h"
#include "LobbyFixture.h"

namespace {

using Page = CCscenePrvRankingScene;

// Checks the last-week page by opening it in a real scene, giving it a row count and then looking
// at its cells, popups, sounds and log. A new row count reaches the table only at a reload, so
// tests either let three seconds pass or call tableViewTick by hand. Cells can also be built
// directly through tableCellAtIndex, without the table. Sounds and log lines pile up over a test,
// so they are reset just before the action whose effect is counted. The static text and sort
// helpers are tested without a page.
class LastWeekTest : public LobbyFixture {
 protected:
  Page* page() { return dynamic_cast<Page*>(FindSceneChild(Page::kTagLayer)); }
  Page* openPage() {
    setScene(Page::scene());
    return page();
  }
  eng::TableView* pageTable() { return eng::childAs<eng::TableView>(page(), Page::kTagTable); }
  // A row button as the row's menu would hand it to the call-back.
  eng::MenuItem* rowButton(int row) {
    auto* b = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", nullptr,
                                         nullptr);
    b->setTag(Page::kTagRowButton + row);
    return b;
  }
  // Counts the OK sounds since the last audio().reset(), so a test that wants the clicks of one
  // action resets first.
  long clicks() const {
    return std::count(audioCalls().begin(), audioCalls().end(), "playEffect sound/ui/EFF_UI_Button_OK.ogg");
  }
  // Walks all children instead of asking getChildByTag, which gives back a single node: a reused
  // cell that kept its old mark beside the new one has to count as 2.
  static int rankMarks(eng::Node* cell) {
    int n = 0;
    for (int tag : {461, 462, 463, 1464})
      for (eng::Node* c : cell->getChildren()) n += c->getTag() == tag ? 1 : 0;
    return n;
  }
};

TEST_F(LastWeekTest, ThePageHasNoRowsInTheGameAndReloadsEveryThreeSeconds) {
  // Reset before the page opens, because the sound counted below is played by the opening itself.
  audio().reset();
  openPage();
  eng::TableView* table = pageTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getViewSize(), eng::Size(201, 138));
  EXPECT_TRUE(table->visibleCells().empty());
  EXPECT_EQ(page()->numberOfCellsInTableView(table), 0u);
  EXPECT_EQ(page()->cellSizeForTable(table), eng::Size(201, 39));
  EXPECT_EQ(std::count(audioCalls().begin(), audioCalls().end(), "playEffect sound/ui/EFF_UI_Challenge_WIN.ogg"), 1);
  // Rows given later show at the next reload, three seconds on.
  page()->setRowCount(4);
  // The two runs stand on either side of the three-second reload: 2.9 seconds is too early, 3.1 is
  // past it.
  runFor(2.9f);
  EXPECT_TRUE(table->visibleCells().empty());
  runFor(0.2f);
  // The view is 138 high and a row 39, which is about 3.5 rows, so all four are at least partly in
  // sight.
  EXPECT_EQ(table->visibleCells().size(), 4u);
}

TEST_F(LastWeekTest, EachRowShowsItsRankMark) {
  struct Row {
    unsigned row;
    int tag;
    std::string shown;  // picture or digits
    std::string atlas;  // "" for a picture
    eng::Vec2 at;
    float scale;
  };
  // Rows count from 0 and ranks from 1, so row 3 shows "4". Ranks 1 and 3 are pictures and digits
  // start at 4. Two digits move one point left and shrink to 0.7, and three digits go back to full
  // scale with another atlas. The rows sit on both sides of each change: 8 and 9, 98 and 99.
  const Row rows[] = {
      {0, 461, "ranking_scene_ui/number_1.png", "", {15, 20}, 1},
      {2, 463, "ranking_scene_ui/number_3.png", "", {15, 20}, 1},
      {3, 1464, "4", "ranking_scene_ui/ranking_number_0.png", {15, 17}, 1},
      {8, 1464, "9", "ranking_scene_ui/ranking_number_0.png", {15, 17}, 1},
      {9, 1464, "10", "ranking_scene_ui/ranking_number_0.png", {14, 17}, 0.7f},
      {98, 1464, "99", "ranking_scene_ui/ranking_number_0.png", {14, 17}, 0.7f},
      {99, 1464, "100", "ranking_scene_ui/ranking_number_1.png", {14, 17}, 1},
  };
  openPage();
  for (const Row& r : rows) {
    eng::TableViewCell* cell = page()->tableCellAtIndex(nullptr, r.row);
    ASSERT_NE(cell, nullptr) << r.row;
    EXPECT_EQ(rankMarks(cell), 1) << r.row;
    eng::Node* mark = cell->getChildByTag(r.tag);
    ASSERT_NE(mark, nullptr) << r.row;
    // An empty atlas name marks a picture row, and this decides which class the mark is cast to.
    if (r.atlas.empty()) {
      EXPECT_EQ(static_cast<eng::Sprite*>(mark)->getPicture(), r.shown) << r.row;
    } else {
      auto* digits = static_cast<eng::LabelAtlas*>(mark);
      EXPECT_EQ(digits->getString(), r.shown) << r.row;
      EXPECT_EQ(digits->getCharMap(), r.atlas) << r.row;
    }
    EXPECT_EQ(mark->getPosition(), r.at) << r.row;
    EXPECT_FLOAT_EQ(mark->getScale(), r.scale) << r.row;
    auto* score = dynamic_cast<eng::LabelAtlas*>(cell->getChildByTag(1465));
    ASSERT_NE(score, nullptr) << r.row;
    // The score label has to exist in its place even though it has no text.
    EXPECT_EQ(score->getString(), "") << r.row;
    EXPECT_EQ(score->getPosition(), eng::Vec2(63, 13)) << r.row;
    EXPECT_EQ(score->getCharMap(), "ranking_scene_ui/ranking_number_2.png") << r.row;
  }
}

TEST_F(LastWeekTest, AReusedCellKeepsNothingOfItsLastRow) {
  openPage();
  page()->setRowCount(120);
  // Loads the 120 rows at once instead of waiting for the timed reload.
  page()->tableViewTick(0);
  eng::TableView* table = pageTable();
  // The content is 120 * 39 = 4680 high in a view of 138, so the lowest offset is about -4542 and
  // the third value is clamped to it. Jumps this long leave no row of the previous view on screen.
  for (float y : {-2000.0f, -3500.0f, -39.0f * 120, -100.0f, 0.0f}) {
    table->setContentOffset(eng::Vec2(0, std::max(y, table->minContainerOffset().y)));
    for (eng::TableViewCell* cell : table->visibleCells()) {
      EXPECT_EQ(rankMarks(cell), 1) << cell->getIdx();
      // The two children are the rank mark and the score label. A third would be left over from an
      // earlier row.
      EXPECT_EQ(cell->getChildrenCount(), 2u) << cell->getIdx();
    }
  }
}

TEST_F(LastWeekTest, ARowQuestionAndItsCelebration) {
  openPage();
  page()->setRowCount(3);
  page()->tableViewTick(0);
  audio().reset();
  eng::MenuItem* button = rowButton(2);
  page()->UIButtonTableViewCallback(button);
  EXPECT_EQ(page()->chosenRow(), 2);
  EXPECT_TRUE(page()->isPopupOpen());
  EXPECT_FALSE(menuEnabled(page(), Page::kTagButtons));
  EXPECT_FALSE(pageTable()->isTouchEnabled());
  EXPECT_EQ(stringOf(page(), 43), "");
  EXPECT_EQ(page()->getChildByTag(41)->getZOrder(), 1000010);
  // The menu lies above the rest of the question, so its buttons stay on top.
  EXPECT_EQ(page()->getChildByTag(44)->getZOrder(), 10000010);
  // A second row while the question is open changes nothing.
  page()->UIButtonTableViewCallback2(rowButton(0));
  EXPECT_EQ(page()->chosenRow(), 2);

  tapItem(itemOf(page(), 44, 1));  // OK
  EXPECT_FALSE(page()->isPopupOpen());
  // The four parts must be gone before another question opens, since both questions use the same
  // tags.
  for (int tag : {41, 42, 43, 44}) EXPECT_EQ(page()->getChildByTag(tag), nullptr) << tag;
  EXPECT_TRUE(menuEnabled(page(), Page::kTagButtons));
  EXPECT_TRUE(pageTable()->isTouchEnabled());
  EXPECT_EQ(std::count(audioCalls().begin(), audioCalls().end(), "playEffect sound/ui/EFF_UI_MyScore_Break.ogg"), 1);
  eng::Node* message = page()->getChildByTag(Page::kTagMessage);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(static_cast<eng::Sprite*>(message)->getPicture(), "shop/msg/msg_uu.png");
  EXPECT_EQ(message->getZOrder(), 21);
  // The banner is found by its picture because the test knows no tag for it. The pointer is kept
  // to follow the same sprite through its moves.
  eng::Sprite* wow = nullptr;
  for (eng::Node* n : page()->getChildren())
    if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getPicture() == "playscene_ui/warp_wave/wow.png") wow = s;
  ASSERT_NE(wow, nullptr);
  const eng::Vec2 c = visibleCentre();
  // Twenty-five moves of 0.08 seconds take 2 seconds. Stopping 0.01 short catches the banner at
  // the end of the last one, before it is put out of sight, and the 0.5 tolerance covers the piece
  // still missing.
  runFor(0.08f * 25 - 0.01f);
  EXPECT_NEAR(wow->getPosition().y, c.y - 20, 0.5f);  // the 25th move ends on the lowered point
  runFor(1.0f);
  // Both pictures stay; the banner waits out of sight.
  EXPECT_EQ(wow->getPosition(), eng::Vec2(240, -320));
  EXPECT_EQ(wow->getParent(), page());
  EXPECT_NE(page()->getChildByTag(Page::kTagMessage), nullptr);
}

TEST_F(LastWeekTest, TheSecondRowQuestionOnlyLogsAndItsCancelGivesThePageBack) {
  openPage();
  page()->UIButtonTableViewCallback2(rowButton(5));
  // Cleared after the question opens, so the line looked for can only come from the tap on OK.
  clearLog();
  tapItem(itemOf(page(), 44, 1));
  EXPECT_TRUE(logContains("CCscenePrvRankingScene::sendGiftBulletCallBack2"));
  // Since OK leaves this question open, its menu is still there for the cancel tap that follows.
  EXPECT_TRUE(page()->isPopupOpen()) << "only the log";
  tapItem(itemOf(page(), 44, 0));  // cancel
  EXPECT_FALSE(page()->isPopupOpen());
  EXPECT_EQ(page()->getChildByTag(42), nullptr);
  EXPECT_TRUE(menuEnabled(page(), Page::kTagButtons));
  // No row button at all: defined, logged, no row.
  page()->UIButtonTableViewCallback(nullptr);
  EXPECT_EQ(page()->chosenRow(), -1);
  EXPECT_TRUE(logContains("no row button"));
}

TEST_F(LastWeekTest, TheRewardCloseAndTheNullButton) {
  openPage();
  // Sets up by hand what an open reward popup leaves behind: the flag, the disabled menus and
  // table, and three children under the reward tags. The call-back has to undo all of it and click
  // once.
  app().m_bRewardShown = true;
  setMenusEnabled(page(), false);
  pageTable()->setTouchEnabled(false);
  for (int tag : {6641, 6642, 6644}) page()->addChild(eng::Sprite::create("clear_bg.png"), 1, tag);
  audio().reset();
  page()->ClosereardPopUpCallback(nullptr);
  EXPECT_FALSE(app().m_bRewardShown);
  EXPECT_TRUE(menuEnabled(page(), Page::kTagButtons));
  EXPECT_TRUE(pageTable()->isTouchEnabled());
  for (int tag : {6641, 6642, 6644}) EXPECT_EQ(page()->getChildByTag(tag), nullptr) << tag;
  EXPECT_EQ(clicks(), 1);

  audio().reset();
  page()->UIButtonNullCallback(nullptr);
  EXPECT_EQ(clicks(), 1);
  // Opens a question, then resets the audio so that its own sound is not counted against the
  // silent button.
  page()->UIButtonTableViewCallback(rowButton(0));
  audio().reset();
  page()->UIButtonNullCallback(nullptr);
  EXPECT_EQ(clicks(), 0) << "silent under a question";
}

TEST_F(LastWeekTest, ErrorPopupsLeadWhereTheirOkSays) {
  // The server error leads back to this same page, so the class name alone would prove nothing.
  // The helper also checks that the layer is a new one.
  expectKeptPopups<Page>(
      [this] { return openPage(); },
      {
          {"server error", &Page::errorPellmarkServer, 42, "CCscenePrvRankingScene"},
          {"login expired", &Page::errorToken, 43, "IntroLayer"},
          {"new version", &Page::upgrade_this_app, 35, ""},
          {"disconnected", &Page::DeConnectHttpProtocol, 44, ""},
      });
  const size_t exits = exitCodes().size();
  // Called without its popup open: the call-back alone must end the process once, with code 0.
  openPage()->DeConnectHttpProtocolPopUpCallback(nullptr);
  ASSERT_EQ(exitCodes().size(), exits + 1);
  EXPECT_EQ(exitCodes().back(), 0);
}

TEST_F(LastWeekTest, TextAndListHelpers) {
  // This page's change3PointComa groups with dots and changeReal3PointComa with commas. The
  // invitation page's function of the same name uses commas, so the two cannot be swapped.
  EXPECT_EQ(Page::change3PointComa(1234567), "1.234.567");
  EXPECT_EQ(Page::changeReal3PointComa(1000), "1,000");
  EXPECT_EQ(Page::change3PointComa(999), "999");
  EXPECT_EQ(Page::ReplaceString("a-b-c", "-", "--"), "a--b--c");
  // An empty search text would match at every position, so the input has to come back unchanged.
  EXPECT_EQ(Page::ReplaceString("aaa", "", "x"), "aaa");
  EXPECT_EQ(Page::returnUrlFileName("http://host/p/123.jpg"), "123.jpg");
  EXPECT_EQ(Page::returnUrlFileName("plain"), "plain");
  EXPECT_EQ(Page::SubStringStdString("anything"), "");

  // Keys come out ascending and each value stays with its key.
  const std::vector<std::vector<int>> sorts = {{3, 1, 2}, {5, 5, 1, 9, 0}, {}, {7}, {2, 2, 2}};
  for (std::vector<int> keys : sorts) {
    std::vector<int> values;
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < keys.size(); ++i) {
      // Each value is the key's first index, so the pairs record which value belongs to which key
      // before the sort.
      values.push_back(static_cast<int>(i));
      pairs.emplace_back(keys[i], static_cast<int>(i));
    }
    Page::partition(keys.data(), static_cast<int>(keys.size()), values.data());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::vector<std::pair<int, int>> after;
    for (size_t i = 0; i < keys.size(); ++i) after.emplace_back(keys[i], values[i]);
    // Equal keys may leave the sort with their values in either order. Sorting both lists of pairs
    // drops that order from the comparison and keeps only the pairing.
    std::sort(pairs.begin(), pairs.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, pairs);
  }
  // A long sorted run keeps the depth small and the values with their keys.
  std::vector<int> keys(100000), values(100000);
  // The keys run down from 100000 to 1 and each value equals its key, so comparing the two arrays
  // afterwards is enough to show that they moved together.
  for (int i = 0; i < 100000; ++i) keys[i] = values[i] = 100000 - i;
  Page::partition(keys.data(), 100000, values.data());
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys, values);
  Page::partition(nullptr, 5, values.data());  // nothing to sort: nothing happens

  Page* p = openPage();
  EXPECT_EQ(p->countFriens(), 1);
  clearLog();
  p->onNewHttpRequestCompleted();
  EXPECT_TRUE(logContains("CCscenePrvRankingScene::onNewHttpRequestCompleted"));
  eng::Sprite* gone = eng::Sprite::create("clear_bg.png");
  p->addChild(gone, 1, 777);
  p->runSilhouetteEndCallBack(gone);
  EXPECT_EQ(p->getChildByTag(777), nullptr);
  // A null node has to be accepted without effect.
  p->runSilhouetteEndCallBack(nullptr);
  p->schedule(ENG_TIMER(Page::runImgDownLoadTick), 0.1f);
  runFor(0.5f);
  // The tick was scheduled every 0.1 seconds and must have taken itself off within half a second.
  EXPECT_FALSE(p->isScheduled(ENG_TIMER(Page::runImgDownLoadTick)));
  app().m_strChannelUserId = "id-1";
  app().m_strChannelUserName = "name-1";
  p->loadDeviceInfo();
  EXPECT_EQ(p->deviceInfo().channelUserId, "id-1");
  EXPECT_EQ(p->deviceInfo().channelUserName, "name-1");
  runFor(2.0f);
  // 0.5 and 2.0 seconds have run since the page opened, and the clock reads whole seconds, so 2.5
  // gives 2.
  EXPECT_EQ(p->getTime(), 2);
}

}  // namespace
