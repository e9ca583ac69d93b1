// Rows of the lobby's weekly ranking: bar, picture, name, score and rank digits.
#include <gtest/gtest.h>

#include <fstream>

#include "core/ProfileSprite.h"
#include "core/RankingTable.h"
#include "core/Util.h"
#include "core/TlsServerFixture.h"
#include "engine/Sprite.h"
#include "LobbyFixture.h"

namespace {

// Tests fill g_vtRanker[0] before they open the lobby, because the table is built from it then.
// The local TLS server supplies the profile pictures, so downloads really run without an outside
// host.
class RankingListTest : public WithTlsServer<LobbyFixture> {
 protected:
  // Gives null for a row that is scrolled out of view.
  eng::TableViewCell* cell(unsigned i) { return table()->cellAtIndex(i); }
  // The profile picture is the first child of the row's bar. A bar without children means that no
  // picture could be had, and this then gives null.
  static eng::Sprite* picture(eng::TableViewCell* c) {
    eng::Node* bar = c->getChildByTag(RankingTable::kTagBar);
    return bar && !bar->getChildren().empty() ? dynamic_cast<eng::Sprite*>(bar->getChildren().front()) : nullptr;
  }
};

TEST_F(RankingListTest, RankScoreAndNameTable) {
  struct Row {
    int rank;
    int score;
    const char* name;
    int rankTag;
    std::string rankShown;  // picture or digits
    eng::Vec2 at;
    float scale;
    std::string score3;
  };
  // The ranks 1 and 3 are pictures with a tag of their own, 461 and 463. The others share the
  // digits label 1464: one digit sits at x 15, two digits are shrunk to 0.7 to fit, and three
  // digits keep full size but use another character map. Scores are grouped by dots, so 1234567
  // reads "1.234.567".
  const Row rows[] = {
      {1, 1234567, "Zed", 461, "ranking_scene_ui/number_1.png", {15, 20}, 1, "1.234.567"},
      {3, 0, "Dok", 463, "ranking_scene_ui/number_3.png", {15, 20}, 1, "0"},
      {7, 999, "100% Mara", 1464, "7", {15, 17}, 1, "999"},
      {42, 1000, "%s%n", 1464, "42", {14, 17}, 0.7f, "1.000"},
      {150, 12, "", 1464, "150", {14, 17}, 1, "12"},
      {0, 5, "Zero", 1464, "0", {15, 17}, 1, "5"},
  };
  for (const Row& r : rows) g_vtRanker[0].push_back(entry(r.rank, r.name, r.score));
  openLobby();
  EXPECT_EQ(table()->visibleCells().size(), 5u) << "190 points show four 39-point rows and part of a fifth";
  for (unsigned i = 0; i < 6; ++i) {
    const Row& r = rows[i];
    eng::TableViewCell* c = cell(i);
    if (!c) {
      // Only five of the six rows have a cell at first. The last one gets its cell after scrolling
      // to the end, so it is looked up again.
      table()->setContentOffset(table()->maxContainerOffset());
      c = cell(i);
    }
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(static_cast<eng::Label*>(c->getChildByTag(123))->getString(), r.name) << i;
    auto* score = static_cast<eng::LabelAtlas*>(c->getChildByTag(1465));
    EXPECT_EQ(score->getString(), r.score3) << i;
    EXPECT_EQ(score->getCharMap(), "ranking_scene_ui/ranking_number_2.png");
    eng::Node* rank = c->getChildByTag(r.rankTag);
    ASSERT_NE(rank, nullptr) << i;
    if (auto* s = dynamic_cast<eng::Sprite*>(rank)) {
      EXPECT_EQ(s->getPicture(), r.rankShown);
    } else {
      auto* digits = static_cast<eng::LabelAtlas*>(rank);
      EXPECT_EQ(digits->getString(), r.rankShown);
      EXPECT_EQ(digits->getCharMap(), r.rank >= 100 ? "ranking_scene_ui/ranking_number_1.png"
                                                    : "ranking_scene_ui/ranking_number_0.png");
    }
    EXPECT_EQ(rank->getPosition(), r.at) << i;
    EXPECT_FLOAT_EQ(rank->getScale(), r.scale) << i;
  }
}

TEST_F(RankingListTest, PicturesByFaceIdAndTheOwnRowsUrl) {
  // The row whose id equals this one counts as the player's own, so it must be set before the
  // lobby opens.
  std::strcpy(g_pFaceID, "me-1");
  std::snprintf(g_pFaceUrl, sizeof g_pFaceUrl, "%s", server_->url("/pic.jpg").c_str());
  {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the lobby looks for it.
    std::ofstream(writableDir() + "f-zed.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(TlsTestServer::kJpeg), sizeof TlsTestServer::kJpeg);
  }
  // Each row leaves one way to a picture. Zed's URL fails, so only the stored file can serve. The
  // own row's URL fails too, so only g_pFaceUrl can. Gone has neither. Evil's URL works, so only
  // the check on its id can stop it.
  g_vtRanker[0] = {entry(1, "Zed", 30, server_->url("/missing").c_str(), "f-zed"),
                   entry(2, "Me", 20, server_->url("/missing").c_str(), "me-1"),
                   entry(3, "Gone", 10, server_->url("/missing").c_str(), "f-gone"),
                   entry(4, "Evil", 5, server_->url("/pic.jpg").c_str(), "../evil")};
  openLobby();
  // A stored picture needs no download; the own row downloads from the own URL.
  ASSERT_NE(picture(cell(0)), nullptr);
  EXPECT_FLOAT_EQ(picture(cell(0))->getScaleX(), 1.2f);
  EXPECT_EQ(picture(cell(0))->getPosition(), eng::Vec2(44, 19));
  ASSERT_NE(picture(cell(1)), nullptr);
  // A downloaded picture is stored under the row's id, the same name that a stored picture is
  // looked up by.
  EXPECT_TRUE(eng::files::exists(writableDir() + "me-1.jpg"));
  EXPECT_EQ(static_cast<eng::Sprite*>(cell(1)->getChildByTag(456))->getPicture(),
            "ranking_scene_ui/ranking_my_me_ui_bar.png");
  EXPECT_EQ(static_cast<eng::Sprite*>(cell(0)->getChildByTag(456))->getPicture(),
            "ranking_scene_ui/ranking_ui_bar.png");
  // A failed download leaves no picture; an unsafe id is never a file name.
  EXPECT_EQ(picture(cell(2)), nullptr);
  EXPECT_TRUE(logContains("bRet = return false"));
  EXPECT_EQ(picture(cell(3)), nullptr);
  EXPECT_FALSE(std::filesystem::exists(writableDir() + "../evil.jpg"));
  // A failed download must not leave a file, as it would later be taken for a stored picture.
  EXPECT_FALSE(eng::files::exists(writableDir() + "f-gone.jpg"));
}

TEST_F(RankingListTest, AReloadReusesCellsWithoutStaleChildren) {
  // Twelve rows are more than the view holds, so scrolling to the end hands cells that showed rank
  // pictures to rows with rank digits.
  for (int i = 1; i <= 12; ++i) g_vtRanker[0].push_back(entry(i, ("P" + std::to_string(i)).c_str(), 100 - i));
  openLobby();
  table()->setContentOffset(table()->maxContainerOffset());
  table()->reloadData();
  for (eng::TableViewCell* c : table()->visibleCells()) {
    size_t rankNodes = 0;
    // Counts all the possible rank nodes together. A picture left over from the cell's earlier row
    // would make two.
    for (int tag : {461, 462, 463, 1464}) rankNodes += c->getChildByTag(tag) ? 1 : 0;
    EXPECT_EQ(rankNodes, 1u);
    // The bar, the name, the score and the one rank node.
    EXPECT_EQ(c->getChildrenCount(), 4u);
  }
}

}  // namespace
