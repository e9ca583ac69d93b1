// The stage select's friends' ranking (3/1) and stage opening (3/2) against a server that
// stays silent, closes, cuts the answer short or answers under a sub-id nobody asked for.
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace {

using nettest::Spoil;

constexpr float kLongerThanTheWait = 11.0f;

class StageRequestFailureTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    peer.closeClient();  // every case links anew
  }
  void spoil(Spoil s, uint8_t sub) {
    nettest::spoilAnswer(peer, s, 3, sub);
    ASSERT_TRUE(runUntil([&] { return layer() && labelOf(3242) == text(42); }, kLongerThanTheWait))
        << nettest::spoilName(s);
    EXPECT_TRUE(layer()->isPopupOpen());
  }
  // After OK the page takes touches again.
  void pressOk() {
    press(Stage::kTagPopupMenu, 0);
    EXPECT_FALSE(layer()->isPopupOpen());
    EXPECT_EQ(layer()->getChildByTag(3241), nullptr);
    ASSERT_NE(menu(Stage::kTagStageMenu), nullptr);
    EXPECT_TRUE(menu(Stage::kTagStageMenu)->isEnabled());
  }
  bool loadingShown() {
    const eng::Node* icon = layer()->getChildByTag(kLoadingIconTag);
    return icon && icon->isVisible();
  }
};

TEST_F(StageRequestFailureTest, ARankingThatNeverComesBuildsThePageWithAnEmptyList) {
  for (Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    director().reset();
    ASSERT_TRUE(nettest::relinkGameSocket(peer));
    g_vtRanker[2].push_back(RANKER_DATA{});  // a list of another stage must not stay
    open(1);
    ASSERT_EQ(sent().size(), 1u);
    spoil(s, 1);
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(g_vtRanker[2].empty());
    ASSERT_NE(layer()->getChildByTag(Stage::kTagTable), nullptr);
    pressOk();
    press(Stage::kTagInfoMenu, Stage::kItemEntrance);  // on to the shop
    EXPECT_EQ(runningTag(), kTagStoreLayer);
  }
}

TEST_F(StageRequestFailureTest, AnOpeningThatNeverComesOpensNothingAndGivesThePageBack) {
  for (Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    director().reset();
    ASSERT_TRUE(nettest::relinkGameSocket(peer));
    setLists({1});
    app().m_nUserData[UserData::kMedals] = 20;
    open(1);
    sent();
    answerRanking({});
    tapItem(stageButton(2));
    step();
    press(Stage::kTagInfoMenu, Stage::kItemUse);
    press(Stage::kTagPopupMenu, 1);  // OK
    const auto asked = sent();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].sub, 2);
    spoil(s, 2);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(app().m_vtStage[0].size(), 1u);
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 20);
    pressOk();
    press(Stage::kTagInfoMenu, Stage::kItemUse);  // the opening can be asked again
    EXPECT_NE(layer()->getChildByTag(3241), nullptr);
  }
}

}  // namespace
