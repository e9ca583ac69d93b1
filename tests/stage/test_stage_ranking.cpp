// The friends' ranking of the selected stage: the own row, the friends' rows and their
// pictures, and the table's reloads.
#include <gtest/gtest.h>

#include <filesystem>

#include "StageFixture.h"

namespace {

// Feeds ranking answers to the stage page and reads back what it draws. The player's own row
// consists of children of the layer, while friends are cells of a table that follow the order of
// g_vtRanker[2]. Cells exist only for rows in view, so tests that need every row scroll the table
// and gather what they see. Rank comes from the answer, but the own score and stars come from the
// stage list.
class StageRankingTest : public StageFixture {
 protected:
  // Null until the ranking answer has built the page.
  eng::TableView* table() { return dynamic_cast<eng::TableView*>(layer()->getChildByTag(Stage::kTagTable)); }
  static const eng::Node* child(const eng::Node* cell, int tag) { return cell->getChildByTag(tag); }
  // getChildByTag returns a single match, so doubled children only show up by counting.
  static size_t count(const eng::Node* cell, int tag) {
    size_t n = 0;
    for (const eng::Node* c : cell->getChildren()) n += c->getTag() == tag;
    return n;
  }
  // Compares whole lines, so the expected text must match the log line exactly.
  size_t logCount(const std::string& line) {
    const auto lines = logLines();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }
};

TEST_F(StageRankingTest, TheOwnRowShowsRankScoreAndStarsOfTheStage) {
  setLists({3});
  // With rank 0 the answer holds no row of the player, yet 12.345 is still shown: the score is
  // read from this entry.
  app().m_vtStage[0][1].nScore = 12345;
  app().m_vtStage[0][1].nStar = 4;
  const struct {
    int rank;  // 0: the answer holds no entry of the player
    int shownRank;
    bool picture;
    // Ranks 1 and 3 have a picture, 5 is drawn as digits at full size, and the two-digit 10 and 99
    // shrink to 0.7.
    float scale;
  } cases[] = {{0, 99, false, 0.7f}, {1, 1, true, 1}, {3, 3, true, 1}, {5, 5, false, 1}, {10, 10, false, 0.7f}};
  for (const auto& c : cases) {
    director().reset();
    open(2);
    sent();
    std::vector<Row> rows = {{1, "Zed", "f-zed", "", 50000}};
    if (c.rank) rows.push_back({c.rank, "Me", "me-1", "", 12345});
    answerRanking(rows);
    EXPECT_EQ(app().m_nMyStageRank, c.shownRank);
    EXPECT_EQ(labelOf(Stage::kTagOwnName), "Me");
    auto* score = dynamic_cast<eng::LabelAtlas*>(layer()->getChildByTag(Stage::kTagOwnScore));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "12.345");
    EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagOwnStars)), "stage/star_4.png");
    if (c.picture) {
      EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagOwnRankPicture)),
                "ranking_scene_ui/number_" + std::to_string(c.shownRank) + ".png");
      EXPECT_EQ(layer()->getChildByTag(Stage::kTagOwnRankDigits), nullptr);
    } else {
      auto* digits = dynamic_cast<eng::LabelAtlas*>(layer()->getChildByTag(Stage::kTagOwnRankDigits));
      ASSERT_NE(digits, nullptr) << c.rank;
      EXPECT_EQ(digits->getString(), std::to_string(c.shownRank));
      EXPECT_FLOAT_EQ(digits->getScale(), c.scale);
    }
    EXPECT_EQ(table()->visibleCells().size(), 1u) << "the player's own entry is not a friend row";
  }
}

TEST_F(StageRankingTest, AnEmptyListGivesNoRowsButTheOwnRow) {
  open(1);
  sent();
  answerRanking({});
  ASSERT_NE(table(), nullptr);
  EXPECT_TRUE(table()->visibleCells().empty());
  EXPECT_EQ(labelOf(Stage::kTagOwnName), "Me");
}

TEST_F(StageRankingTest, FriendsStarsFollowTheThresholdsOfTheSelectedStage) {
  setLists({9, 9, 4});
  const ST_STAR_INFO* star = app().GetStageStarInfo(3, 4);
  ASSERT_NE(star, nullptr);
  const int32_t* t = star->nStarScore;
  open(24);
  sent();
  // Reaching a threshold exactly earns its star: t[2] gives 3 stars and t[2] - 1 gives 2. Below
  // t[0] there are none, and t[5] gives all 6.
  answerRanking({{1, "A", "f-a", "", t[5]}, {2, "B", "f-b", "", t[2]}, {3, "C", "f-c", "", t[2] - 1},
                 {4, "D", "f-d", "", t[0] - 1}});
  const int stars[] = {6, 3, 2, 0};
  size_t seen = 0;
  for (bool bottom : {false, true}) {
    if (bottom) table()->setContentOffset(table()->minContainerOffset());
    for (eng::TableViewCell* cell : table()->visibleCells()) {
      EXPECT_EQ(pictureOf(child(cell, Stage::kTagRowStars)),
                "stage/star_" + std::to_string(stars[cell->getIdx()]) + ".png");
      // One bit for each row, so 0xF at the end proves that rows 0 to 3 were all checked, even if
      // never in view together.
      seen |= size_t{1} << cell->getIdx();
    }
  }
  EXPECT_EQ(seen, 0xFu);
}

TEST_F(StageRankingTest, ScrolledRowsReuseCellsAndShowTheSameAsNewOnes) {
  std::vector<Row> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back({i, "F" + std::to_string(i), "f-" + std::to_string(i), "", 1000 * i});
  open(1);
  sent();
  answerRanking(rows);
  for (float y : {0.0f, 0.5f, 1.0f}) {
    const eng::Vec2 lo = table()->minContainerOffset();
    // Goes from the minimum offset through half of it to 0, which makes cells leave the view and
    // be used again.
    table()->setContentOffset(eng::Vec2(0, lo.y * (1 - y)));
    for (eng::TableViewCell* cell : table()->visibleCells()) {
      // A reused cell must replace its old children; adding to them would give a count of 2.
      for (int tag : {456, 123, 1465, Stage::kTagRowStars}) EXPECT_EQ(count(cell, tag), 1u) << tag;
      auto* name = dynamic_cast<const eng::Label*>(child(cell, 123));
      EXPECT_EQ(name->getString(), g_vtRanker[2][cell->getIdx()].name);
    }
  }
}

TEST_F(StageRankingTest, AnUnsafeFriendIdMakesNoFileAndAFailedPictureIsNotFetchedAgain) {
  const std::string url = "https://127.0.0.1:1/pic.jpg";
  // The log names a try by the length of its url. Both friends share one url, so this line counts
  // the tries of both together.
  const std::string tries = "Util::downLoadFile() url length " + std::to_string(url.size());
  open(1);
  sent();
  answerRanking({{1, "Evil", "../../evil", url, 900}, {2, "Slow", "f-slow", url, 800}});
  EXPECT_TRUE(logContains("loadProfileSprite: refused profile id"));
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(writableDir()).parent_path()))
    EXPECT_EQ(e.path().filename().string().find("evil"), std::string::npos) << e.path();
  EXPECT_EQ(logCount(tries), 1u) << "only the safe id was tried";
  // The count must stay at 1 across the reloads, which shows that the failure is remembered.
  runFor(7.0f);  // two reloads of the table
  EXPECT_EQ(logCount(tries), 1u);
  EXPECT_EQ(table()->visibleCells().size(), 2u);
}

}  // namespace
