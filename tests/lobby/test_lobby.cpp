// The lobby scene: buttons, tabs, popup flag, weekly countdown, play-energy bar.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/Sprite.h"
#include "LobbyFixture.h"

namespace {

// Plays the lobby through taps and stepped time, then compares the scene reached, the labels, the
// table rows and the requests sent. Most state lives in the app object and in g_vtRanker, outside
// the scene, so tests set it before openLobby and it outlives each scene change. Labels start as
// "loading..." and get their values from a tick one second later. A scene change takes effect on a
// following frame, which is why taps on scene buttons are followed by step().
class LobbyTest : public LobbyFixture {
 protected:
  std::string runningSceneName() {
    eng::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    eng::Node* layer = scene->getChildren().front();
    // An empty description leaves two spaces before "tag", as in the names expected below.
    return std::string(layer->className()) + " " + layer->describe() + " tag " + std::to_string(layer->getTag());
  }
  // The table text itself is the format and takes one number.
  std::string formatted(int id, int v) {
    char out[128];
    std::snprintf(out, sizeof out, text(id).c_str(), v);
    return out;
  }
};

TEST_F(LobbyTest, EveryButtonReachesItsScene) {
  struct Row {
    size_t button;
    std::string scene;
  };
  const Row rows[] = {
      {0, "CCsceneStageScene  tag 2"},
      {1, "CCSceneStore  tag 3"},
      {2, "CCsceneSetting  tag 14"},
      {3, "CCsceneMailBox  tag 12"},
      {4, "CCsceneCharge  tag 15"},
  };
  for (const Row& r : rows) {
    // Set again on each pass to values the buttons must change, so that a button which clears
    // nothing is noticed.
    app().m_bStageMode = true;
    app().m_nChargeTab = 2;
    app().m_nChargeGift = 1;
    app().m_nChargeReturn = 10;
    openLobby();
    tapItem(button(CCsceneRankingScene::kTagButtons, r.button));
    step();
    EXPECT_EQ(runningSceneName(), r.scene) << r.button;
    if (r.button == 1) {
      EXPECT_FALSE(app().m_bStageMode);
    }
    if (r.button == 4) {
      EXPECT_EQ(app().m_nChargeTab, 0);
      EXPECT_EQ(app().m_nChargeGift, 0);
      EXPECT_EQ(app().m_nChargeReturn, 0);
    }
  }
  // The helper button is there but invisible, so it takes no touch.
  openLobby();
  EXPECT_FALSE(button(CCsceneRankingScene::kTagButtons, 5)->isVisible());
}

TEST_F(LobbyTest, AnOpenPopupBlocksEverythingButSettings) {
  // Button 2 is left out because settings must open even under a popup; it is tapped at the end.
  for (size_t b : {0u, 1u, 3u, 4u}) {
    openLobby()->setPopupOpen(true);
    tapItem(button(CCsceneRankingScene::kTagButtons, b));
    step();
    EXPECT_NE(lobby(), nullptr) << b;
  }
  openLobby()->setPopupOpen(true);
  tapItem(button(CCsceneRankingScene::kTagStageTab, 0));
  EXPECT_EQ(app().m_nRankTab, 0);
  tapItem(button(CCsceneRankingScene::kTagButtons, 2));
  step();
  EXPECT_EQ(runningSceneName(), "CCsceneSetting  tag 14");
}

TEST_F(LobbyTest, TabsSwapPicturesFrameAndList) {
  g_vtRanker[0] = {entry(1, "Endless A", 10), entry(2, "Endless B", 5)};
  g_vtRanker[1] = {entry(1, "Stage A", 99)};
  app().m_nRankTab = 1;
  openLobby();
  auto frame = [&] { return static_cast<eng::Sprite*>(lobby()->getChildByTag(2005))->getPicture(); };
  // The menu of the chosen tab is the disabled one: 2003 for the stage list, 2004 for the endless
  // list.
  auto menuEnabled = [&](int tag) { return static_cast<eng::Menu*>(lobby()->getChildByTag(tag))->isEnabled(); };
  EXPECT_EQ(frame(), "ranking_scene_ui/ranking_tap/yellow_frame.png");
  EXPECT_FALSE(menuEnabled(2003));
  EXPECT_TRUE(menuEnabled(2004));
  EXPECT_EQ(table()->visibleCells().size(), 1u);

  tapItem(button(CCsceneRankingScene::kTagStageTab, 0));  // the chosen tab does nothing
  EXPECT_EQ(app().m_nRankTab, 1);
  tapItem(button(CCsceneRankingScene::kTagEndlessTab, 0));
  EXPECT_EQ(app().m_nRankTab, 0);
  EXPECT_EQ(frame(), "ranking_scene_ui/ranking_tap/blue_frame.png");
  EXPECT_TRUE(menuEnabled(2003));
  EXPECT_FALSE(menuEnabled(2004));
  auto* endless = static_cast<eng::MenuItemSprite*>(button(CCsceneRankingScene::kTagEndlessTab, 0));
  EXPECT_EQ(static_cast<eng::Sprite*>(endless->getNormalImage())->getPicture(),
            "ranking_scene_ui/ranking_tap/infinite_tab_normal.png");
  ASSERT_EQ(table()->visibleCells().size(), 2u);
  EXPECT_EQ(static_cast<eng::Label*>(table()->cellAtIndex(1)->getChildByTag(123))->getString(), "Endless B");

  // The list is emptied while the other tab is shown, so the swap must read it again and not keep
  // the earlier row.
  g_vtRanker[1].clear();
  tapItem(button(CCsceneRankingScene::kTagStageTab, 0));
  EXPECT_TRUE(table()->visibleCells().empty());
}

TEST_F(LobbyTest, WeeklyCountdownTexts) {
  struct Row {
    int before;
    int textId;
    int value;
    int after;
  };
  // The countdown never shows a negative time: past the deadline it stays at 0.
  const Row rows[] = {{86401, 54, 1, 86400}, {86400, 55, 23, 86399}, {3600, 56, 59, 3599},
                      {60, 56, 0, 59},       {0, 56, 0, 0},           {-3599, 56, 0, 0}};
  for (const Row& r : rows) {
    app().m_nRankResetTimer = r.before;
    openLobby();
    EXPECT_EQ(labelOf(CCsceneRankingScene::kTagResetLabel), "loading...");
    runFor(1.0f);
    EXPECT_EQ(labelOf(CCsceneRankingScene::kTagResetLabel), formatted(r.textId, r.value)) << r.before;
    EXPECT_EQ(app().m_nRankResetTimer, r.after) << r.before;
  }
}

TEST_F(LobbyTest, CountdownReachingZeroAsksForTheRankingsAndRebuildsTheLobbyOnce) {
  connectGameSocket();
  // The first second leaves 1 and must send nothing; the second one reaches zero.
  app().m_nRankResetTimer = 2;
  CCsceneRankingScene* first = openLobby();
  runFor(1.0f);
  EXPECT_EQ(lobby(), first);
  EXPECT_TRUE(sent().empty());
  runFor(1.0f);
  step();
  ASSERT_NE(lobby(), nullptr);
  EXPECT_NE(lobby(), first);
  // Two requests with id 3 and sub 0, each with a single body byte, first 0 and then 1.
  EXPECT_EQ(sent(), (std::vector<std::string>{"3/0 0", "3/0 1"}));
  CCsceneRankingScene* second = lobby();
  // The timer stays at 0 in the rebuilt lobby. Without a guard it would ask and rebuild again on
  // each tick.
  runFor(3.0f);
  EXPECT_EQ(lobby(), second);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(app().m_nRankResetTimer, 0);

  // The answer starts the next week's countdown and refills the table.
  g_vtRanker[0] = {entry(1, "New week", 1)};
  app().m_nRankResetTimer = 7 * 86400;
  runFor(1.0f);  // seen by this tick, counted from here
  EXPECT_EQ(app().m_nRankResetTimer, 7 * 86400);
  runFor(1.0f);
  EXPECT_EQ(app().m_nRankResetTimer, 7 * 86400 - 1);
  ASSERT_EQ(table()->visibleCells().size(), 1u);
  EXPECT_EQ(static_cast<eng::Label*>(table()->cellAtIndex(0)->getChildByTag(123))->getString(), "New week");
}

TEST_F(LobbyTest, TheCountdownRunsOnWhileThePlayerIsInTheShop) {
  app().m_nRankResetTimer = 1000;
  openLobby();
  runFor(1.0f);
  EXPECT_EQ(app().m_nRankResetTimer, 999);
  tapItem(button(CCsceneRankingScene::kTagButtons, 1));
  step();
  ASSERT_EQ(lobby(), nullptr);
  runFor(100.0f);
  openLobby();
  runFor(1.0f);
  // 1 second before the shop, 100 in it and 1 after the return make 102. The 898 left show as 14
  // minutes.
  EXPECT_EQ(app().m_nRankResetTimer, 1000 - 102);
  EXPECT_EQ(labelOf(CCsceneRankingScene::kTagResetLabel), formatted(56, 898 / 60));
}

TEST_F(LobbyTest, PlayEnergyBar) {
  struct Row {
    int ticket, timer;
    int shown;
    std::string label;
  };
  // At 5 tickets the bar is full. With 7 it still shows five icons and the surplus as "+2". With 3
  // the label is the timer, and 125 less the second that runs is 124, or 02:04.
  const Row rows[] = {{5, 0, 5, "MAX"}, {7, 0, 5, "+2"}, {3, 125, 3, "02:04"}};
  for (const Row& r : rows) {
    app().m_nTicket = r.ticket;
    app().m_nTicketExtra = 0;
    app().m_nTicketTimer = r.timer;
    openLobby();
    EXPECT_EQ(labelOf(2450), "loading...");
    runFor(1.0f);
    step();
    int shown = 0;
    for (int tag = 2552; tag <= 2556; ++tag) shown += lobby()->getChildByTag(tag)->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, r.shown) << r.ticket;
    // The lit icons must be the first ones, from 2552 up; the count alone would accept a gap.
    for (int i = 0; i < r.shown; ++i) EXPECT_TRUE(lobby()->getChildByTag(2552 + i)->isVisible());
    EXPECT_EQ(labelOf(2450), r.label) << r.ticket;
  }
}

TEST_F(LobbyTest, EveryVisitShowsAnInterstitialAndPollsTheGameSocket) {
  openLobby();
  openLobby();
  size_t ads = 0;
  // The comparison adds 1 for each recorded call that names the interstitial, so two openings must
  // give 2.
  for (const auto& c : eng::jni::calls()) ads += c.find("callDisplayInterstitial") != std::string::npos;
  EXPECT_EQ(ads, 2u);
  EXPECT_TRUE(lobby()->isScheduled(ENG_TIMER(CCsceneRankingScene::recv)));
  EXPECT_FALSE(lobby()->getChildByTag(2551)->isVisible());
}

}  // namespace
