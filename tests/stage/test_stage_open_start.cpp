// Opening a locked stage with medals (3/2) and starting an open stage through the shop.
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace {

// Drives the stage page through its own menus and follows what opening or starting a stage changes
// in the shared app data. confirmOpening brings the page to where the opening request is out and
// the popup flag still set; the tests that use it then feed in an answer frame. sent() hands over
// only what arrived since its last call, so earlier requests must be taken before later ones are
// counted. Cases that run in a loop begin with director().reset() and then set lists and medals
// anew.
class StageOpenStartTest : public StageFixture {
 protected:
  // On stage 1-1 of a new player, selects 1-2 and confirms its opening.
  void confirmOpening() {
    setLists({1});
    app().m_nUserData[UserData::kMedals] = 20;
    open(1);
    // Taking the ranking request here leaves the opening request alone in the next sent(), because
    // tapping the locked 1-2 below asks for no ranking.
    ASSERT_EQ(sent().size(), 1u);
    answerRanking({});
    tapItem(stageButton(2));
    step();
    press(Stage::kTagInfoMenu, Stage::kItemUse);
    press(Stage::kTagPopupMenu, 1);  // OK
  }
};

TEST_F(StageOpenStartTest, AConfirmedOpeningSendsTheCodeAndTheAnswerDecides) {
  const struct {
    uint8_t result, stage;
    size_t worldOneEntries;  // after the answer
    bool reopened;
    int popupText;  // 0: none
  } cases[] = {
      {1, 2, 2, true, 0},      // opened
      {1, 0, 2, true, 0},      // the second byte carries nothing: the next stage opens all the same
      {1, 5, 2, true, 0},      // whatever it holds
      {2, 2, 1, false, 53},    // too few medals: offers the top-up
      {0, 2, 1, false, 138},   // refused
  };
  for (const auto& c : cases) {
    director().reset();
    confirmOpening();
    Stage* before = layer();
    ASSERT_TRUE(before->isPopupOpen());
    EXPECT_EQ(before->getChildByTag(3241), nullptr) << "the confirm popup is gone while waiting";
    const auto msgs = sent();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].sub, 2);
    EXPECT_EQ(msgs[0].body, std::string(1, '\x02'));

    // Waits for a new scene, a cleared popup flag or the popup this case expects. The comparison
    // with before comes first, so the other two checks only run on the old page, which is known to
    // exist.
    answer(openingFrame(c.result, c.stage, 7), [&] { return layer() != before || !layer()->isPopupOpen() ||
                                                             layer()->getChildByTag(c.popupText == 53 ? 287 : 3242); });
    step();
    EXPECT_EQ(app().m_vtStage[0].size(), c.worldOneEntries) << int(c.result) << "/" << int(c.stage);
    EXPECT_EQ(layer() != before, c.reopened);
    if (c.result == 1) {
      // The count is taken from the answer, not worked out here: 20 less the price of 10 would
      // give 10, yet 7 is stored.
      EXPECT_EQ(app().m_nUserData[UserData::kMedals], 7);
      EXPECT_EQ(app().m_vtStage[0].back().nOpen, 1);
      // The new scene opens on 1-2, which is open by now, so it asks for that stage's ranking at
      // once.
      const auto again = sent();
      ASSERT_EQ(again.size(), c.worldOneEntries == 2 ? 1u : 0u) << "the new scene asks for 1-2 only when it opened";
      continue;
    }
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 20) << "medals only change when the stage opened";
    EXPECT_TRUE(layer()->isPopupOpen());
    if (c.popupText == 53) {
      EXPECT_EQ(labelOf(287), text(53));
      press(Stage::kTagMessageMenu, 0);
      EXPECT_EQ(runningTag(), kTagChargeLayer);
      EXPECT_EQ(app().m_nChargeTab, 2);
    } else {
      EXPECT_EQ(labelOf(3242), text(138));
      // Item 0 closes the refusal, whereas in the confirm popup item 0 cancels and item 1 is OK.
      press(Stage::kTagPopupMenu, 0);
      EXPECT_FALSE(layer()->isPopupOpen());
      EXPECT_EQ(layer()->getChildByTag(3241), nullptr);
      EXPECT_TRUE(menu(Stage::kTagStageMenu)->isEnabled());
    }
  }
}

// Cut short, the answer fails the opening: the server-error popup, whose OK frees the scene.
TEST_F(StageOpenStartTest, AnAnswerThatCannotBeReadStillFreesTheScene) {
  for (int bytes : {0, 1, 5}) {
    director().reset();
    confirmOpening();
    sent();
    // Every byte sent is 1, the result that means opened, so a page acting on a half-read answer
    // would add a stage.
    const std::string frame = nettest::makeFrame(3, 2, [&](CPacket& q) {
      for (int i = 0; i < bytes; ++i) q.SPacket<uint8_t>(1);
    });
    answer(frame, [&] { return layer()->getChildByTag(3242) != nullptr; });
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 20) << bytes;
    press(Stage::kTagPopupMenu, 0);
    step();
    EXPECT_FALSE(layer()->isPopupOpen()) << bytes;
    EXPECT_TRUE(menu(Stage::kTagStageMenu)->isEnabled());
    EXPECT_TRUE(menu(Stage::kTagInfoMenu)->isEnabled());
    EXPECT_EQ(app().m_vtStage[0].size(), 1u);
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 20);
  }
}

TEST_F(StageOpenStartTest, AnOpeningWhenEveryWorldIsCompleteOnlyChangesTheMedals) {
  setLists({9, 9, 9, 9, 9, 9, 9});
  open(1);
  sent();
  answerRanking({});
  Stage* before = layer();
  StageOpenAnswer opened;
  opened.result = 1;
  opened.medals = 3;
  // Called directly, since with all 63 stages open the page has no locked stage left to confirm.
  layer()->BuyStageOnNewHttpRequestCompleted(opened);
  step();
  for (auto& list : app().m_vtStage) EXPECT_EQ(list.size(), 9u);
  EXPECT_EQ(app().m_nUserData[UserData::kMedals], 3);
  EXPECT_NE(layer(), before);
}

TEST_F(StageOpenStartTest, StartHandsTheSelectedStageToTheShopInStageMode) {
  setLists({9, 3});
  // Indices 1 and 2 mean stage 2-3, whose code is (2 - 1) * 10 + 3 = 13.
  auto& s = app().m_vtStage[1][2];
  s.nKind = 2;
  s.nCost = 2;
  s.nValue1 = 41, s.nValue2 = 42, s.nValue3 = 43;
  app().m_bStageMode = false;
  open(13);
  sent();
  answerRanking({});
  EXPECT_EQ(labelOf(Stage::kTagInfoText).find(text(46)) != std::string::npos, true) << "kind 2's text";
  press(Stage::kTagInfoMenu, Stage::kItemEntrance);
  EXPECT_EQ(runningTag(), kTagStoreLayer);
  EXPECT_TRUE(app().m_bStageMode);
  // Indexed by the StageSel value itself, so the order here must follow those constants. nValue2
  // comes before nValue1: 42, 41, 43.
  const int expect[] = {2, 3, 1002, 42, 41, 43, 2, 2};
  for (int i = StageSel::kBattleWorld; i <= StageSel::kCost; ++i) EXPECT_EQ(app().m_nStageSel[i], expect[i]) << i;
}

TEST_F(StageOpenStartTest, TooLittlePlayEnergyOffersTheTopUpInstead) {
  const struct {
    // Without a ticket even a stage of cost 0 is refused.
    int ticket, cost;
  } cases[] = {{0, 1}, {0, 0}, {1, 2}};
  for (const auto& c : cases) {
    director().reset();
    setLists({2});
    app().m_vtStage[0][1].nCost = c.cost;
    app().m_nTicket = c.ticket;
    app().m_bStageMode = false;
    open(2);
    sent();
    answerRanking({});
    press(Stage::kTagInfoMenu, Stage::kItemEntrance);
    EXPECT_EQ(runningClass(), "CCsceneStageScene") << c.ticket << "/" << c.cost;
    EXPECT_FALSE(app().m_bStageMode);
    EXPECT_TRUE(layer()->isPopupOpen());
    EXPECT_EQ(labelOf(287), text(41));
    press(Stage::kTagMessageMenu, 0);
    EXPECT_EQ(runningTag(), kTagChargeLayer);
    EXPECT_EQ(app().m_nChargeTab, 0);
    EXPECT_EQ(app().m_nChargeReturn, 10);
  }
}

}  // namespace
