// The in-battle shop: the buy-now magazine and the result menu's item purchase.
#include <functional>
#include <iterator>

#include "core/Popup.h"
#include "core/Records.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/CPacket.h"
#include "support/BattleFixture.h"

namespace {

// Sets up a play with a game server linked, taps the shop's buttons, reads the requests that
// reached the server and sends back hand-made answers. The tests then check the gold, the stock,
// the ammunition and which nodes are still on the layer.
class ShopTest : public BattleFixture {
 protected:
  // The server is linked after the set-up and just when there is a layer, so a failed set-up
  // reaches the caller as null.
  HelloWorld* play(bool stageMode = true) {
    Play p;
    p.stageMode = stageMode;
    HelloWorld* b = enterAndSetUp(p);
    if (b) connectGameServer();
    return b;
  }
  int price(int item) { return app().GetItemInfo(item)->nPrice; }
  // Builds the 4/2 answer. The order of the SPacket calls is the layout and the parameter types
  // set the field widths, so neither can change alone. The origin tells whose purchase it was: 0
  // for buy-now, 1 for the shop, 2 for the result menu. The gold is the new balance, not the
  // price.
  static std::string purchaseAnswer(uint8_t origin, uint8_t result, uint8_t item, int32_t gold) {
    return frame(4, 2, [=](CPacket& p) {
      p.SPacket(origin);
      p.SPacket(result);
      p.SPacket(item);
      p.SPacket(gold);
    });
  }
  // Returns the buttons in child order, and the tests rely on the positions: 0 and 1 open top-up
  // tabs, 3 picks item 2 and 5 buys. Without a result menu the list is empty.
  std::vector<eng::MenuItem*> resultButtons(HelloWorld* b) {
    std::vector<eng::MenuItem*> out;
    if (auto* menu = b->getChildByTag(1655))
      for (eng::Node* n : menu->getChildren())
        if (auto* item = dynamic_cast<eng::MenuItem*>(n)) out.push_back(item);
    return out;
  }
  size_t purchasesSent() {
    size_t n = 0;
    for (const Message& m : sentMessages()) n += m.id == 4 && m.sub == 2;
    return n;
  }
  // True just while all four nodes of the offer are there, so a half-removed offer counts as gone.
  bool offerUp(HelloWorld* b) {
    for (int tag : {4525, 4526, 4527, 4528})
      if (!b->getChildByTag(tag)) return false;
    return true;
  }
};

TEST_F(ShopTest, BuyNowIsOfferedForSixPointFourSeconds) {
  HelloWorld* b = play();
  ASSERT_NE(b, nullptr);
  app().m_nUserData[UserData::kGold] = price(6);  // equal to the price buys
  b->showGameBuyItemButton();
  EXPECT_TRUE(offerUp(b));
  EXPECT_TRUE(b->m_bBuyNowShown);
  runFor(6.3f);
  EXPECT_TRUE(offerUp(b));
  runFor(0.2f);
  for (int tag : {4525, 4526, 4527, 4528}) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_TRUE(sentMessages().empty());
}

// The lambdas capture nothing, which lets them be plain function pointers; that is why the price
// is handed in as an argument.
TEST_F(ShopTest, BuyNowIsRefusedUnderEachGuard) {
  const struct {
    const char* what;
    void (*set)(HelloWorld*, GameApp&, int price);
  } cases[] = {
      {"warp", [](HelloWorld* b, GameApp&, int) { b->m_bWarpMode = true; }},
      {"doctor page", [](HelloWorld* b, GameApp&, int) { b->m_bDoctorShown = true; }},
      {"between waves", [](HelloWorld* b, GameApp&, int) { b->m_bWaveBreak = true; }},
      {"play ended", [](HelloWorld* b, GameApp&, int) { b->m_bHalted = true; }},
      {"paused", [](HelloWorld* b, GameApp&, int) { b->m_bPaused = true; }},
      {"uber start", [](HelloWorld* b, GameApp&, int) { b->m_bUberStarting = true; }},
      {"gold short", [](HelloWorld*, GameApp& a, int price) { a.m_nUserData[UserData::kGold] = price - 1; }},
  };
  for (const auto& c : cases) {
    HelloWorld* b = play();
    ASSERT_NE(b, nullptr);
    // Plenty of gold first, so a refusal can come just from the row's own guard. The gold row then
    // overwrites it with one less than the price.
    app().m_nUserData[UserData::kGold] = 100000;
    c.set(b, app(), price(6));
    b->m_bBuyNowShown = true;  // the empty-pool path marks it before asking
    b->showGameBuyItemButton();
    EXPECT_EQ(b->getChildByTag(4526), nullptr) << c.what;
    EXPECT_FALSE(b->m_bBuyNowShown) << c.what << ": an offer not built is not the play's offer";
    // A fresh scene keeps a guard flag set on this layer from refusing the next row's offer for
    // the wrong reason.
    newScene();
    step();
  }
}

// The tap and the answer are separate steps: the tap sends the request and starts the animation,
// and the refill waits for the server. What happens in between, a doctor page or the end of the
// play, decides whether the rounds are still handed over.
TEST_F(ShopTest, OneTapSendsOnePurchaseAndTheAnswerRefills) {
  const struct {
    const char* what;
    bool freeze;  // a doctor page is up when the answer comes
    bool ended;
    bool refilled;
  } cases[] = {
      {"during play", false, false, true},
      {"during a doctor page", true, false, true},
      {"after the end", false, true, false},
  };
  for (const auto& c : cases) {
    HelloWorld* b = play();
    ASSERT_NE(b, nullptr);
    app().m_nUserData[UserData::kGold] = 100000;
    b->showGameBuyItemButton();
    b->m_bPaused = true;
    tapItem(dynamic_cast<eng::MenuItem*>(b->m_pBuyNowMenu->getChildren().at(0)));
    EXPECT_TRUE(offerUp(b)) << c.what << ": a paused tap does nothing";
    b->m_bPaused = false;
    tapItem(dynamic_cast<eng::MenuItem*>(b->m_pBuyNowMenu->getChildren().at(0)));
    // Node 4528 goes with the tap, but 4527 stays until the answer has been used, so the two mark
    // different stages of the purchase.
    EXPECT_EQ(b->getChildByTag(4528), nullptr) << c.what;
    EXPECT_NE(b->getChildByTag(4527), nullptr) << c.what;
    const auto sent = sentMessages();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].id, 4);
    EXPECT_EQ(sent[0].sub, 2);
    // The request holds the item and then the origin, the other way round from the answer. The
    // length is given because the second byte is zero and would end a plain literal.
    EXPECT_EQ(sent[0].body, std::string("\x06\x00", 2)) << c.what;
    runFor(1.3f);
    EXPECT_EQ(b->getChildByTag(4526), nullptr) << c.what << ": the purchase animation is gone";

    // Both states are set after the request went out and before the answer comes; set earlier,
    // they would touch the tap instead.
    if (c.freeze) b->runDoctor(3);
    if (c.ended) b->m_bHalted = true;
    const int ammo = b->m_nMainAmmo;
    const int gun = b->m_nGunType;
    // Emptied on purpose: a magazine that was full already could not show that the purchase fills
    // it.
    b->m_nBullets[gun] = 0;
    answer(purchaseAnswer(0, 1, 6, 5000));
    runFor(1.0f);
    if (c.refilled) {
      EXPECT_EQ(b->m_nBullets[gun], b->m_nMagazine[gun]) << c.what << ": the magazine in hand is full too";
    }
    // The balance follows the server's answer in all three rows, even when the play is over and no
    // rounds are given, because the gold was spent there.
    EXPECT_EQ(app().m_nUserData[UserData::kGold], 5000) << c.what;
    EXPECT_EQ(b->m_nMainAmmo > ammo, c.refilled) << c.what;
    EXPECT_EQ(b->getChildByTag(4527) == nullptr, c.refilled) << c.what;
    if (c.ended) {
      EXPECT_TRUE(logContains("bought magazine after the end")) << c.what;
    }
    newScene();
    step();
  }
}

// Buttons 2 to 5 still exist in stage mode, hidden and disabled, so the positions stay the same in
// both modes. The endless play also raises the count of plays from 1 to 2 and shows the hints.
TEST_F(ShopTest, ResultMenuHasNineButtonsAndHidesItemsInStageMode) {
  for (bool stage : {true, false}) {
    HelloWorld* b = play(stage);
    ASSERT_NE(b, nullptr);
    app().m_nUserData[UserData::kPlaysStarted] = 1;
    b->m_nResultItem = 1;
    b->showReseultShopMenu();
    const auto buttons = resultButtons(b);
    ASSERT_EQ(buttons.size(), 9u) << stage;
    for (size_t i = 2; i <= 5; ++i) {
      EXPECT_EQ(buttons[i]->isVisible(), !stage) << stage << " button " << i;
      EXPECT_EQ(buttons[i]->isEnabled(), !stage) << stage << " button " << i;
    }
    EXPECT_EQ(b->getChildByTag(2651) != nullptr, !stage) << stage;
    EXPECT_EQ(app().m_nUserData[UserData::kPlaysStarted], stage ? 1 : 2) << stage;
    if (!stage) {
      tapItem(buttons[3]);  // item 2
      EXPECT_EQ(b->m_nResultItem, 2);
      EXPECT_EQ(b->getChildByTag(2651), nullptr);
      // Picking an item must leave one menu of nine buttons, not a second set added to the first.
      EXPECT_EQ(resultButtons(b).size(), 9u);
      b->showReseultShopMenu();
      EXPECT_EQ(b->getChildByTag(2651), nullptr) << "the hints come once";
    }
    newScene();
    step();
  }
}

// One gold too little is enough to turn the purchase into a question, and no request may go out
// for it.
TEST_F(ShopTest, GoldShortLeadsToTheTopUpScene) {
  HelloWorld* b = play(false);
  ASSERT_NE(b, nullptr);
  b->m_nResultItem = 1;
  b->showReseultShopMenu();
  app().m_nUserData[UserData::kGold] = price(1) - 1;
  tapItem(resultButtons(b)[5]);  // buy
  for (int tag : {1240, 1241, 1242, 1243}) EXPECT_NE(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_TRUE(sentMessages().empty());
  auto* question = b->getChildByTag(1243);
  ASSERT_NE(question, nullptr);
  auto* ok = dynamic_cast<eng::MenuItem*>(question->getChildren().at(0));  // OK is the left one
  ASSERT_NE(ok, nullptr);
  ok->activate();
  // The scene changes during this step. From here on the checks use the app and the director and
  // leave the layer's pointer alone.
  step();
  EXPECT_EQ(app().m_nChargeTab, 1);
  EXPECT_EQ(app().m_nChargeReturn, 1);
  EXPECT_EQ(app().m_nChargeGift, 0);
  EXPECT_FALSE(app().m_bWeaponTest);
  eng::Scene* running = eng::Director::shared().getRunningScene();
  ASSERT_NE(running, nullptr);
  EXPECT_NE(running->getChildByTag(15), nullptr);
}

TEST_F(ShopTest, TopUpButtonsOpenTheirTab) {
  const struct {
    size_t button;  // in the result menu; 99: the unreferenced play-energy call-back
    int tab;
  } cases[] = {{0, 1}, {1, 2}, {99, 0}};
  for (const auto& c : cases) {
    HelloWorld* b = play(false);
    ASSERT_NE(b, nullptr);
    b->showReseultShopMenu();
    // Both values start as the opposite of what is expected, so the checks prove that the
    // call-back wrote them.
    app().m_nChargeReturn = 0;
    app().m_bWeaponTest = true;
    if (c.button == 99)
      b->OkGoldBuyPopUpCallback(nullptr);
    else
      tapItem(resultButtons(b)[c.button]);
    step();
    EXPECT_EQ(app().m_nChargeTab, c.tab);
    EXPECT_EQ(app().m_nChargeReturn, 1);
    EXPECT_FALSE(app().m_bWeaponTest);
    EXPECT_NE(eng::Director::shared().getRunningScene()->getChildByTag(15), nullptr) << c.tab;
    newScene();
    step();
  }
}

TEST_F(ShopTest, ResultPurchaseSucceedsOrRecovers) {
  const struct {
    const char* what;
    uint8_t result;
    int added;
    bool message;
  } cases[] = {{"bought", 1, 1, true}, {"refused", 0, 0, false}};
  for (const auto& c : cases) {
    HelloWorld* b = play(false);
    ASSERT_NE(b, nullptr);
    // The shown stock is a label found by its tag. It starts hidden at 0, so a bought item has to
    // both update and reveal it.
    auto* count = eng::LabelAtlas::create("0", "shop/shop_number.png", 10, 14, '0');
    count->setVisible(false);
    b->addChild(count, 21, 2472);
    b->m_nResultItem = 2;
    b->showReseultShopMenu();
    app().m_nUserData[UserData::kGold] = 100000;
    const int before = app().m_nUserData[UserData::kItem2Count];
    const auto saveBefore = mainSave();
    tapItem(resultButtons(b)[5]);
    EXPECT_NE(b->getChildByTag(1240), nullptr) << c.what;
    EXPECT_NE(b->getChildByTag(2551), nullptr) << c.what;
    // The menu is locked while the answer is awaited, which keeps a second tap from sending a
    // second purchase.
    EXPECT_FALSE(dynamic_cast<eng::Menu*>(b->getChildByTag(1655))->isEnabled()) << c.what;
    const auto sent = sentMessages();
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].body, std::string("\x02\x02", 2)) << c.what;

    answer(purchaseAnswer(2, c.result, 2, 4321));
    // The message is looked for early and again 1.5 seconds later, since it removes itself. A
    // refusal shows none, yet both rows must end with the menu unlocked and the waiting nodes
    // gone.
    runFor(0.2f);
    EXPECT_EQ(b->getChildByTag(1001) != nullptr, c.message) << c.what;
    EXPECT_EQ(app().m_nUserData[UserData::kItem2Count], before + c.added) << c.what;
    if (c.added) {
      EXPECT_EQ(count->getString(), std::to_string(before + 1));
      EXPECT_TRUE(count->isVisible());
      EXPECT_NE(mainSave(), saveBefore);
    }
    runFor(1.5f);
    EXPECT_EQ(b->getChildByTag(1001), nullptr) << c.what;
    EXPECT_EQ(b->getChildByTag(1240), nullptr) << c.what;
    EXPECT_EQ(b->getChildByTag(2551), nullptr) << c.what;
    EXPECT_FALSE(b->m_bBuyingItem) << c.what;
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(b->getChildByTag(1655))->isEnabled()) << c.what;
    newScene();
    step();
  }
}

// The result screen's purchase against a server that stays silent, closes, cuts the answer,
// answers under a sub-id nobody asked for, or answers about a purchase nobody here made.
TEST_F(ShopTest, AResultPurchaseWithNoUsableAnswerEndsInTheServerErrorPopup) {
  // These capture the fixture, so they need std::function where the guard table above could use
  // plain pointers. The last two rows are well-formed answers marked as successful; they must be
  // turned down for their origin or their item.
  const std::function<void()> spoils[] = {
      [this] { spoilAnswer(nettest::Spoil::kSilent, 4, 2); },
      [this] { spoilAnswer(nettest::Spoil::kClose, 4, 2); },
      [this] { spoilAnswer(nettest::Spoil::kCut, 4, 2); },
      [this] { spoilAnswer(nettest::Spoil::kUnknownSub, 4, 2); },
      [this] { answer(purchaseAnswer(1, 1, 2, 4321)); },    // the shop's purchase
      [this] { answer(purchaseAnswer(2, 1, 200, 4321)); },  // an item no table knows
  };
  // Index of the kClose row in the list above; it has to move along if the rows are reordered.
  constexpr size_t kClosed = 1;
  const PopupIds& popup = popup_ids::kServerError;
  for (size_t i = 0; i < std::size(spoils); ++i) {
    SCOPED_TRACE(i);
    HelloWorld* b = play(false);
    ASSERT_NE(b, nullptr);
    g_pGameSock->m_nWaitCnt = 0;  // logged in: the link's own no-answer watch is off
    b->m_nResultItem = 2;
    b->showReseultShopMenu();
    app().m_nUserData[UserData::kGold] = 100000;
    const int before = app().m_nUserData[UserData::kItem2Count];
    tapItem(resultButtons(b)[5]);
    ASSERT_EQ(purchasesSent(), 1u);
    // Without this the failure line of an earlier pass could satisfy the wait below at once.
    clearLog();
    spoils[i]();
    // Eleven seconds is the upper bound for the silent server, where nothing but time can end the
    // request.
    ASSERT_TRUE(runUntil([&] { return logContains("request 4/2 failed"); }, 11.0f));
    ASSERT_NE(b->getChildByTag(popup.frameTag), nullptr);
    EXPECT_EQ(b->getChildByTag(1240), nullptr);
    EXPECT_EQ(b->getChildByTag(kLoadingIconTag), nullptr);
    EXPECT_FALSE(b->m_bBuyingItem);
    EXPECT_EQ(app().m_nUserData[UserData::kItem2Count], before);
    tapItem(dynamic_cast<eng::Menu*>(b->getChildByTag(popup.menuTag))->getChildren().front());
    EXPECT_EQ(b->getChildByTag(popup.frameTag), nullptr);
    EXPECT_TRUE(dynamic_cast<eng::Menu*>(b->getChildByTag(1655))->isEnabled());
    if (i == kClosed) connectGameServer();  // the client opened a new link; the server takes it
    tapItem(resultButtons(b)[5]);  // the purchase can be asked again
    // Again 1 and not 2: the count relies on sentMessages handing over just what arrived since it
    // was last read.
    EXPECT_EQ(purchasesSent(), 1u);
    newScene();
    step();
  }
}

// Item 77 is asked for directly, as no button offers it. The record has to be looked up before the
// menu is locked, because with no request sent no answer would come to unlock it.
TEST_F(ShopTest, AnItemWithoutARecordLocksNothing) {
  HelloWorld* b = play(false);
  ASSERT_NE(b, nullptr);
  b->showReseultShopMenu();
  b->buy_item(77);
  EXPECT_FALSE(b->m_bBuyingItem);
  EXPECT_TRUE(dynamic_cast<eng::Menu*>(b->getChildByTag(1655))->isEnabled());
  EXPECT_EQ(b->getChildByTag(1240), nullptr);
  EXPECT_TRUE(sentMessages().empty());
}

}  // namespace
