// The start button: play energy on the device, the server's consent and the road into the battle.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/Popup.h"

namespace {

using S = CCSceneStore;

// Drives the start button from the press to the battle scene. A press first compares the device's
// play energy with the cost, then locks the shop and sends 2/4; the faked answer either spends
// energy and changes the scene or raises a refusal popup that leads to the top-up. Rows share the
// app state, so each test writes the values it depends on before it opens the shop.
class GameStartTest : public ShopFixture {
 protected:
  // The parameter types fix the width of the fields, one byte, one byte and two bytes, and their
  // order is the order in which the shop reads them.
  void startAnswer(uint8_t result, uint8_t ticket, uint16_t timer) {
    answer(2, 4, [&](CPacket& p) {
      p.SPacket(result);
      p.SPacket(ticket);
      p.SPacket(timer);
    });
  }
};

// Outside stage mode item 8 displaces item 7 and counts as one at most: counts 1 and 1 give 0 and
// 1, and a count of 2 still gives 1. Stage mode zeroes both but keeps item 9. The capsule count is
// never carried over.
TEST_F(GameStartTest, PlayItemsByMode) {
  // Counts of items 0-3, capsules, items 7-9 (entries 1-8).
  const struct {
    int counts[8];
    bool stage;
    int expected[7];
  } cases[] = {
      {{1, 2, 3, 4, 9, 1, 0, 5}, false, {1, 2, 3, 4, 1, 0, 5}},
      {{0, 0, 0, 0, 0, 1, 1, 0}, false, {0, 0, 0, 0, 0, 1, 0}},
      {{0, 0, 0, 0, 0, 0, 2, 0}, false, {0, 0, 0, 0, 0, 1, 0}},
      {{1, 2, 3, 4, 9, 1, 1, 5}, true, {1, 2, 3, 4, 0, 0, 5}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 8; ++i) app().m_nUserData[UserData::kItem0Count + i] = c.counts[i];
    // The filler 7 is no expected value, so an entry that fillPlayItems leaves untouched fails the
    // comparison.
    for (auto& v : app().m_nPlayItem) v = 7;
    S::fillPlayItems(c.stage);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(app().m_nPlayItem[i], c.expected[i]) << "entry " << i << " stage " << c.stage;
  }
}

TEST_F(GameStartTest, PressChecksPlayEnergyOnTheDevice) {
  const struct {
    bool stage;
    int ticket, cost;
    const char* request;  // nullptr: the popup instead
  } cases[] = {
      {false, 0, 1, nullptr}, {false, 1, 1, "2/4 0"}, {false, 5, 1, "2/4 0"},
      {true, 2, 3, nullptr},  {true, 3, 3, "2/4 1"},
  };
  // Energy equal to the cost is enough: 3 against 3 sends, 2 against 3 does not. The last number
  // of the request is the stage flag.
  for (const auto& c : cases) {
    app().m_bStageMode = c.stage;
    app().m_nTicket = c.ticket;
    app().m_nStageSel[StageSel::kCost] = c.cost;
    openShop();
    press(S::kItemStart);
    EXPECT_TRUE(shop()->m_bPopupOpen);
    EXPECT_FALSE(menu()->isEnabled());
    EXPECT_TRUE(has(S::kTagWaitOverlay));
    const auto requests = ids(sent());
    if (c.request) {
      EXPECT_EQ(requests, std::vector<std::string>{c.request});
      ASSERT_TRUE(has(kLoadingIconTag));
      // Only the stage play's icon turns.
      EXPECT_EQ(shop()->getChildByTag(kLoadingIconTag)->numberOfRunningActions(), c.stage ? 1u : 0u);
      EXPECT_FALSE(has(S::kTagStartAskMenu));
    } else {
      EXPECT_TRUE(requests.empty());
      EXPECT_TRUE(has(S::kTagStartAskMenu));
      EXPECT_EQ(labelOf(S::kTagStartAskText), text(41));
      // Cancel gives the shop back.
      press(0, S::kTagStartAskMenu);
      EXPECT_FALSE(shop()->m_bPopupOpen);
      EXPECT_TRUE(menu()->isEnabled());
      EXPECT_FALSE(has(S::kTagWaitOverlay));
    }
  }
}

TEST_F(GameStartTest, ConsentSpendsOnTheDeviceAndOpensTheBattle) {
  const struct {
    bool stage;
    int reported, timer, cost;
    int ticket, expectedTimer;
  } cases[] = {
      // The once-a-second step counts the server's countdown down during the spend animation.
      {false, 1, 600, 1, 0, 599},    {false, 5, 0, 1, 4, 1800}, {false, 4, 700, 1, 3, 699},
      {false, 0, 300, 1, 0, 299},    {true, 3, 100, 3, 0, 99},  {true, 5, 0, 3, 2, 1800},
      {true, 2, 100, 3, 0, 99},
  };
  // The spend starts from the server's count, not the device's 5: a reported 4 at cost 1 leaves 3.
  // It stops at zero, so 2 at cost 3 leaves 0. A reported timer of 0 ends as 1800, while 600 has
  // ticked down to 599.
  for (const auto& c : cases) {
    app().m_bStageMode = c.stage;
    app().m_nTicket = 5;
    app().m_nStageSel[StageSel::kCost] = c.cost;
    app().m_nUserData[UserData::kItem7Count] = 1;  // item 7
    openShop();
    press(S::kItemStart);
    sent();
    startAnswer(1, static_cast<uint8_t>(c.reported), static_cast<uint16_t>(c.timer));
    EXPECT_TRUE(has(S::kTagSpend));
    EXPECT_FALSE(has(kLoadingIconTag));
    // The scene must hold at 0.9 s and be gone by 1.1 s, which leaves the spend animation time to
    // play.
    runFor(0.9f);
    EXPECT_EQ(runningLayer(), "CCSceneStore");
    runFor(0.2f);
    step();
    EXPECT_EQ(runningLayer(), "HelloWorld") << c.stage << c.reported;
    EXPECT_EQ(app().m_nTicket, c.ticket) << c.stage << c.reported;
    EXPECT_EQ(app().m_nTicketTimer, c.expectedTimer) << c.stage << c.reported;
    EXPECT_EQ(app().m_nPlayItem[PlayItem::kWarp11], c.stage ? 0 : 1);
  }
}

TEST_F(GameStartTest, RefusalHasItsOwnPopupLeadingToTopUp) {
  openShop();
  press(S::kItemStart);
  sent();
  startAnswer(0, 1, 0);
  EXPECT_TRUE(has(S::kTagStartRefusalMenu));
  EXPECT_EQ(labelOf(S::kTagStartRefusalText), text(41));
  // The main menu is still the main menu, and stays locked.
  ASSERT_NE(menu(), nullptr);
  // kItemBuy is the last index, so the child count shows that the tag still finds the main menu
  // and not the refusal popup's menu.
  EXPECT_EQ(menu()->getChildren().size(), static_cast<size_t>(S::kItemBuy + 1));
  EXPECT_FALSE(menu()->isEnabled());
  EXPECT_FALSE(has(kLoadingIconTag));
  // A second answer changes nothing more.
  startAnswer(1, 1, 0);
  EXPECT_FALSE(has(S::kTagSpend));
  press(0, S::kTagStartRefusalMenu);
  step();
  EXPECT_EQ(runningLayer(), "CCsceneCharge");
  EXPECT_EQ(app().m_nChargeTab, 0);
  EXPECT_EQ(app().m_nChargeReturn, 1);
}

// With the connection closed no answer can arrive to release the lock, so the press itself has to
// leave the popup flag, overlay and icon cleared.
TEST_F(GameStartTest, UnsentStartDoesNotLockTheShop) {
  openShop();
  g_pGameSock->CloseConn();
  press(S::kItemStart);
  EXPECT_FALSE(shop()->m_bPopupOpen);
  EXPECT_TRUE(menu()->isEnabled());
  EXPECT_FALSE(has(S::kTagWaitOverlay));
  EXPECT_FALSE(has(kLoadingIconTag));
}

}  // namespace
