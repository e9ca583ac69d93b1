// Selecting stages on the map page: the ranking request, the page built from the table,
// button pictures, stage numbers, world paging and the popup flag.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageFixture.h"

namespace {

// Walks the map page through selections, world changes, popups and the ways out of it, checking
// requests, pictures and the saved selection. Selecting an open stage sends a ranking request, and
// the page is built once the answer is in; a locked stage or an empty selection rebuilds the page
// with no request. Tests therefore take each request with sent() and answer it before they touch
// the new page. Pages are replaced on selection, so menus and buttons are looked up again after
// each step.
class StageSelectTest : public StageFixture {
 protected:
  // Opens the scene on `code` and answers its ranking request.
  void openOn(int code, const std::vector<Row>& rows = {}) {
    // The stage must be open under the lists set before, since a locked one sends nothing and the
    // count below would fail.
    open(code);
    ASSERT_EQ(sent().size(), 1u);
    answerRanking(rows);
  }
  std::string normalPicture(int code) {
    auto* b = stageButton(code);
    return b ? pictureOf(b->getNormalImage()) : "<none>";
  }
  // A node that is absent and one that is hidden both count as not shown.
  bool shown(int tag) {
    eng::Node* n = layer()->getChildByTag(tag);
    return n && n->isVisible();
  }
};

TEST_F(StageSelectTest, EveryOpenSelectionAsksOnceForItsRankingAndALockedOneRebuildsAtOnce) {
  // Stages 1-1 to 1-3 are open, which makes 1-4 the next to open and 1-5 onwards out of reach for
  // now.
  setLists({3});
  open(2);
  auto first = sent();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].id, 3);
  EXPECT_EQ(first[0].sub, 1);
  EXPECT_EQ(first[0].body, std::string(1, '\x02'));
  EXPECT_EQ(layer()->getChildByTag(Stage::kTagMap), nullptr) << "the page waits for the answer";
  EXPECT_TRUE(shown(kLoadingIconTag));
  answerRanking({{1, "Zed", "f-zed", "", 5000}});
  EXPECT_FALSE(shown(kLoadingIconTag));
  EXPECT_TRUE(menu(Stage::kTagStageMenu)->isEnabled());

  const struct {
    int code;
    size_t requests;
    // Text 51 belongs to the next stage, which offers the opening and its price; 52 belongs to
    // those further on, which offer neither.
    int infoText;  // 0: the open stage's cost text
  } cases[] = {{3, 1, 0}, {1, 1, 0}, {4, 0, 51}, {5, 0, 52}, {9, 0, 52}};
  for (const auto& c : cases) {
    tapItem(stageButton(c.code));
    step();
    const auto msgs = sent();
    ASSERT_EQ(msgs.size(), c.requests) << c.code;
    if (c.requests) {
      EXPECT_EQ(msgs[0].body, std::string(1, static_cast<char>(c.code)));
      answerRanking({});
    }
    EXPECT_EQ(app().m_nStageSel[StageSel::kCode], c.code);
    // The code and the kept stage number are equal only because this is world 1; in world 7, code
    // 64 is kept as 4.
    EXPECT_EQ(app().m_nStageSel[StageSel::kWorld1Stage], c.code) << "remembered for world 1";
    if (c.infoText) {
      EXPECT_EQ(labelOf(Stage::kTagInfoText), text(c.infoText)) << c.code;
      const bool next = c.infoText == 51;
      EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagLockFrame)),
                next ? "stage/lock_frame.png" : "stage/lock_frame_other.png");
      EXPECT_EQ(item(Stage::kTagInfoMenu, Stage::kItemUse)->isVisible(), next);
      EXPECT_EQ(shown(Stage::kTagPrice), next);
      if (next) {
        EXPECT_EQ(labelOf(Stage::kTagPrice), "10");
      }
      EXPECT_FALSE(item(Stage::kTagInfoMenu, Stage::kItemEntrance)->isEnabled());
    } else {
      EXPECT_EQ(layer()->getChildByTag(Stage::kTagLockFrame), nullptr);
      EXPECT_FALSE(item(Stage::kTagInfoMenu, Stage::kItemUse)->isVisible());
      EXPECT_NE(labelOf(Stage::kTagInfoText).find("1"), std::string::npos) << "the cost is shown";
    }
    // Every selection is saved, so the next visit opens on it.
    app().m_nStageSel[StageSel::kCode] = 0;
    // The code was just set to 0, so it can only return from the save written by the selection.
    app().GameLoadData();
    EXPECT_EQ(app().m_nStageSel[StageSel::kCode], c.code);
  }
}

TEST_F(StageSelectTest, AStageIsOpenExactlyWhenItsWorldListReachesIt) {
  const struct {
    std::vector<int> sizes;
    int code;
    // Code 25 is stage 3-5, so a third list of 4 falls one short and one of 5 reaches it. 10 and
    // 70 name no stage and ask for nothing, even with every world complete.
    bool asks;
  } cases[] = {{{9}, 11, false}, {{9, 1}, 11, true}, {{9, 9, 4}, 25, false}, {{9, 9, 5}, 25, true},
               {{9}, 10, false}, {{9, 9, 9, 9, 9, 9, 9}, 70, false}};
  for (const auto& c : cases) {
    director().reset();
    setLists(c.sizes);
    openOn(1);
    // Called directly because 10 and 70 name no stage, and the buttons of other worlds are hidden
    // on this page. openOn has already taken its own request, so only this selection is counted.
    layer()->selectedStage(c.code);
    EXPECT_EQ(sent().size(), c.asks ? 1u : 0u) << c.code << " " << ::testing::PrintToString(c.sizes);
  }
}

TEST_F(StageSelectTest, ButtonsStarsAndNumbersTellOpenNextAndFarStages) {
  setLists({3});
  openOn(1);
  const struct {
    int code;
    // In order: selected, open but not selected, next to open, and two further on, the last of
    // them in another world.
    std::string normal;
  } pictures[] = {{1, "stage/stage_selected.png"},
                  {2, "stage/stage_n_selected.png"},
                  {4, "stage/stage_lock_n_selected.png"},
                  {5, "stage/last_stage_lock_n_selected.png"},
                  {11, "stage/last_stage_lock_n_selected.png"}};
  for (const auto& p : pictures) EXPECT_EQ(normalPicture(p.code), p.normal) << p.code;
  EXPECT_EQ(pictureOf(stageButton(7)->getSelectedImage()), "last_stage/stage_lock_selected.png");
  EXPECT_FALSE(stageButton(11)->isVisible()) << "other worlds' buttons are hidden";
  EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagMap)), "stage/map/map_0.png");
  for (int stage = 1; stage <= 9; ++stage) {
    const bool open = stage <= 3;
    // Star tags add world * 10 + stage, so 1-1 is at 11, although its stage code is 1. The digit
    // tags add just the code.
    EXPECT_EQ(shown(Stage::kTagStarBase + 10 + stage), open) << stage;
    EXPECT_EQ(shown(Stage::kTagWorldDigits + stage), open) << stage;
    EXPECT_EQ(shown(Stage::kTagStageDigits + stage), open) << stage;
  }
  EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagStarBase + 11)), "stage/star_2.png");

  // Everything open: no lock picture anywhere.
  director().reset();
  setLists({9, 9, 9, 9, 9, 9, 9});
  openOn(1);
  for (int code = 1; code <= 69; ++code) {
    // Skips 10, 20 and so on up to 60, which leaves the 63 real stages.
    if (IsValidStageCode(code)) {
      EXPECT_EQ(normalPicture(code).find("lock"), std::string::npos) << code;
    }
  }
}

TEST_F(StageSelectTest, StarsOfAnUnknownCountFallBackToAPictureThatExists) {
  setLists({2});
  // No picture is expected for 42 stars, so the page must fall back to star_0 instead of building
  // a file name from the count.
  app().m_vtStage[0][1].nStar = 42;
  openOn(1);
  EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagStarBase + 12)), "stage/star_0.png");
}

TEST_F(StageSelectTest, WorldButtonsWrapAndOpenOnTheStageEachWorldKept) {
  setLists({9, 9, 9, 9, 9, 9, 9});
  openOn(3);
  // Looks the item up on every press, since each world change puts a new page in place.
  auto pressWorld = [&](bool next) {
    tapItem(item(Stage::kTagStageMenu, next ? Stage::kItemNextWorld : Stage::kItemPrevWorld));
    step();
  };
  // World 7 was never visited: nothing is selected there and nothing is asked for.
  pressWorld(false);
  EXPECT_EQ(app().m_nStageSel[StageSel::kShownWorld], 7);
  // Code 0 stands for no selection. The page then shows text 51 and the opening button as it does
  // for a next stage, but has no ranking table.
  EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 0);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(pictureOf(layer()->getChildByTag(Stage::kTagMap)), "stage/map/map_6.png");
  EXPECT_EQ(labelOf(Stage::kTagInfoText), text(51));
  EXPECT_EQ(layer()->getChildByTag(Stage::kTagTable), nullptr);
  EXPECT_TRUE(item(Stage::kTagInfoMenu, Stage::kItemUse)->isVisible());

  // Code 64 is stage 7-4: (7 - 1) * 10 + 4. It is open, so its ranking is asked for.
  tapItem(stageButton(64));
  step();
  ASSERT_EQ(sent().size(), 1u);
  answerRanking({});
  EXPECT_EQ(app().m_nStageSel[StageSel::kWorld7Stage], 4) << "worlds keep the stage number alone";

  pressWorld(true);  // 7 -> 1, back on stage 1-3
  EXPECT_EQ(app().m_nStageSel[StageSel::kShownWorld], 1);
  EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 3);
  ASSERT_EQ(sent().size(), 1u);
  answerRanking({});
  pressWorld(false);  // 1 -> 7, back on 7-4
  EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 64);
  ASSERT_EQ(sent().size(), 1u);
  answerRanking({});

  // A shown world from nowhere goes to world 1.
  app().m_nStageSel[StageSel::kShownWorld] = 12;
  // 12 has no neighbour to step to, so the page falls back to world 1 rather than going on to 13.
  pressWorld(true);
  EXPECT_EQ(app().m_nStageSel[StageSel::kShownWorld], 1);
}

TEST_F(StageSelectTest, AnOpenPopupMakesTheButtonsDoNothingAndCancelBringsThemBack) {
  setLists({1});
  openOn(1);
  tapItem(stageButton(2));
  step();
  press(Stage::kTagInfoMenu, Stage::kItemUse);
  ASSERT_TRUE(layer()->isPopupOpen());
  EXPECT_EQ(labelOf(3242), text(51));
  EXPECT_FALSE(menu(Stage::kTagStageMenu)->isEnabled());
  EXPECT_FALSE(menu(Stage::kTagInfoMenu)->isEnabled());
  // Page and button are fetched before the callbacks run, so the check afterwards can tell whether
  // the page was replaced.
  Stage* s = layer();
  eng::MenuItem* stage1 = stageButton(1);
  // The disabled menus would already stop a tap, so the handlers are called directly to show that
  // each one also heeds the popup flag.
  s->UIButtonBackaCllback(nullptr);
  s->UIButtonChargeBulletCallback(nullptr);
  s->UIButtonSelectStageCallback(stage1);
  s->UIButtonStageStartCllback(nullptr);
  // Gives a scene change or request that slipped through a frame to take effect before the checks.
  step();
  EXPECT_EQ(layer(), s);
  EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 2);
  EXPECT_TRUE(sent().empty());

  press(Stage::kTagPopupMenu, 0);  // cancel
  EXPECT_FALSE(layer()->isPopupOpen());
  EXPECT_EQ(layer()->getChildByTag(3241), nullptr);
  EXPECT_EQ(layer()->getChildByTag(3240), nullptr) << "the dim overlay goes with it";
  EXPECT_TRUE(menu(Stage::kTagStageMenu)->isEnabled());
  EXPECT_TRUE(menu(Stage::kTagInfoMenu)->isEnabled());
  EXPECT_FALSE(shown(kLoadingIconTag));
}

TEST_F(StageSelectTest, EveryRouteToTheTopUpComesBackHere) {
  setLists({1});
  const struct {
    int button;  // stage-menu item, or -1 / -2 for the not-enough popups' OK
    int tab;
  } routes[] = {{Stage::kItemGold, 1}, {Stage::kItemMedal, 2}, {Stage::kItemEnergy, 0}, {-1, 2}, {-2, 0}};
  for (const auto& r : routes) {
    director().reset();
    // Both fields start at values the route must overwrite, 1 to 0 and 0 to 10, so leftovers
    // cannot pass the checks.
    app().m_nChargeGift = 1;
    app().m_nChargeReturn = 0;
    openOn(1);
    if (r.button >= 0) {
      press(Stage::kTagStageMenu, static_cast<size_t>(r.button));
    } else if (r.button == -1) {
      // The handler behind the popup's OK is called without the popup, as only its way to the
      // top-up matters here.
      layer()->buymedalCallback(nullptr);
      step();
    } else {
      layer()->buybullietCallback(nullptr);
      step();
    }
    EXPECT_EQ(runningTag(), kTagChargeLayer) << r.button;
    EXPECT_EQ(app().m_nChargeTab, r.tab) << r.button;
    EXPECT_EQ(app().m_nChargeGift, 0);
    EXPECT_EQ(app().m_nChargeReturn, 10);
  }
  director().reset();
  openOn(1);
  // Back is the one exit here that leads to the lobby instead of the top-up.
  press(Stage::kTagStageMenu, Stage::kItemBack);
  EXPECT_EQ(runningClass(), "CCsceneRankingScene");
}

TEST_F(StageSelectTest, TheEnergyLabelShowsTheExtraCountAboveFive) {
  app().m_nTicket = 8;
  openOn(1);
  // Five are left out of the number: 8 - 5 = 3.
  EXPECT_EQ(labelOf(BulletBar::kLabelTag), "+3");
  EXPECT_FLOAT_EQ(layer()->getChildByTag(BulletBar::kFirstIconTag)->getPositionX(), visibleCentre().x - 152);
}

}  // namespace
