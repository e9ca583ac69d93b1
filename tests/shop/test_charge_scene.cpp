// The top-up scene: catalogue panels, tabs, prices by language, buying play energy
// and gold for medals, the answers' texts and the way back.
#include <gtest/gtest.h>

#include "ChargeFixture.h"
#include "engine/Sprite.h"
#include "shop/ChargeText.h"

namespace {

using Scene = CCsceneCharge;

class ChargeSceneTest : public ChargeFixture {
 protected:
  std::string pictureOf(int menuTag, size_t index) {
    auto* i = dynamic_cast<eng::MenuItemSprite*>(item(menuTag, index));
    // Gives an empty text when the item or its normal image is missing or of another class.
    auto* s = i ? dynamic_cast<eng::Sprite*>(i->getNormalImage()) : nullptr;
    return s ? s->describe() : "";
  }
};

// The tab menu does not exist until the catalogue arrives, so nothing can be tapped while the icon
// shows.
TEST_F(ChargeSceneTest, AsksForTheCatalogueAndWaitsWithTheIcon) {
  setCatalogue(2);
  open(false);
  EXPECT_EQ(sent(), std::vector<std::string>{"6/0 1"});
  EXPECT_NE(charge()->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_EQ(menu(Scene::kTagTabs), nullptr);
  answerCatalogue();
  EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_NE(menu(Scene::kTagTabs), nullptr);
}

TEST_F(ChargeSceneTest, PanelsShowAtMostFiveProductsInColumns) {
  struct Row {
    int products;
    size_t buttons;
  };
  // Seven products exceed the five slots and give five buttons; an empty list still gets its menu,
  // with no items.
  for (const Row& r : {Row{3, 3}, Row{7, 5}, Row{0, 0}}) {
    setCatalogue(r.products);
    open();
    for (int k = 0; k < 3; ++k) {
      ASSERT_NE(menu(Scene::kTagProducts + k), nullptr);
      EXPECT_EQ(menu(Scene::kTagProducts + k)->getChildren().size(), r.buttons) << r.products;
    }
    // Columns are 72 apart and start 144 left of the centre: offsets -144, -72, 0, 72 and 144 keep
    // five of them centred.
    const eng::Vec2 c = visibleCentre();
    for (size_t i = 0; i < r.buttons; ++i)
      EXPECT_FLOAT_EQ(worldCentre(item(Scene::kTagProducts, i)).x, c.x - 144 + 72 * static_cast<float>(i));
    for (int i = 0; i < Scene::kSlots; ++i) {
      const bool filled = i < r.products;
      EXPECT_EQ(labelOf(Scene::kTagAmount + i), filled ? "1,500" : "") << r.products << " slot " << i;
      EXPECT_EQ(labelOf(Scene::kTagPrice + i), filled ? "3" : "") << r.products << " slot " << i;
    }
  }
}

TEST_F(ChargeSceneTest, OpensOnTheRequestedTabAndTabsSwapPanels) {
  setCatalogue(2);
  app().m_nChargeTab = 1;
  open();
  auto visible = [&] {
    std::string v;
    // One digit for each panel in tab order, so "010" means that only the second one shows.
    for (int k = 0; k < 3; ++k) v += charge()->getChildByTag(Scene::kTagPanel + k)->isVisible() ? '1' : '0';
    return v;
  };
  EXPECT_EQ(visible(), "010");
  press(Scene::kTagTabs, 2);
  EXPECT_EQ(visible(), "001");
  EXPECT_EQ(app().m_nChargeTab, 2);
  press(Scene::kTagTabs, 0);
  EXPECT_EQ(visible(), "100");
  EXPECT_EQ(app().m_nChargeTab, 0);
  // Gift mode keeps only the medal tab.
  app().m_nChargeGift = 1;
  // Tab 0 is requested on purpose: gift mode has to override it and open the medal panel.
  app().m_nChargeTab = 0;
  open();
  EXPECT_EQ(visible(), "001");
  EXPECT_FALSE(item(Scene::kTagTabs, 0)->isVisible());
  EXPECT_FALSE(item(Scene::kTagTabs, 1)->isVisible());
  EXPECT_TRUE(item(Scene::kTagTabs, 2)->isVisible());
}

TEST_F(ChargeSceneTest, PricesByLanguage) {
  struct Row {
    int price;
    int language;
    const char* medalTab;
    const char* energyTab;
  };
  // In language 1 the medal tab reads prices as hundredths, 299 becoming 2.99. The energy tab
  // shows the plain number in both languages.
  const Row rows[] = {
      {299, 1, "2.99", "299"}, {4499, 1, "44.99", "4,499"}, {100, 1, "1.00", "100"},
      {299, 0, "299", "299"},  {4499, 0, "4,499", "4,499"}, {100, 0, "100", "100"},
  };
  for (const Row& r : rows) {
    g_nLanguage = r.language;
    setCatalogue(1, r.price);
    app().m_nChargeTab = 2;
    open();
    EXPECT_EQ(labelOf(Scene::kTagPrice), r.medalTab) << r.price << " lang " << r.language;
    EXPECT_NE(pictureOf(Scene::kTagProducts + 2, 0).find(r.language ? "medal_buy_apple_index_0" : "medal_buy_index_0"),
              std::string::npos);
    // The same price labels serve all panels, so switching tabs must rewrite them.
    press(Scene::kTagTabs, 0);
    EXPECT_EQ(labelOf(Scene::kTagPrice), r.energyTab) << r.price << " lang " << r.language;
  }
  // The sign must survive although the whole part is zero.
  EXPECT_EQ(charge::priceText(-5, true), "-0.05");
}

TEST_F(ChargeSceneTest, EnergyAndGoldCompareTheFullPriceWithTheMedals) {
  struct Row {
    int tab, price, medals;
    int textId;
    bool sends;
  };
  // Having exactly the price is enough, and 999 against 1000 is not. A price of 1 uses a different
  // text from larger prices, which is why both appear for each tab.
  const Row rows[] = {
      {0, 1, 1, 205, true},      {0, 1000, 1000, 206, true}, {0, 1000, 999, 112, false},
      {1, 1, 1, 203, true},      {1, 1000, 1000, 204, true}, {1, 1000, 999, 36, false},
  };
  for (const Row& r : rows) {
    setCatalogue(2, r.price, 2500);
    app().m_nUserData[UserData::kMedals] = r.medals;
    app().m_nChargeTab = r.tab;
    open();
    // Discards the catalogue request, leaving only what the purchase sends.
    sent();
    // The second product is tapped, so its code is tab * 10 + 2, for example 12 on the gold tab.
    press(Scene::kTagProducts + r.tab, 1);
    const std::string shown = labelOf(3242);
    if (r.sends) {
      // The price fills the first placeholder and the amount the second, both with thousands
      // separators.
      EXPECT_EQ(shown, charge::formatText(text(r.textId).c_str(), {r.price == 1 ? "1" : "1,000", "2,500"}));
    } else {
      EXPECT_EQ(shown, text(r.textId));
    }
    // While the popup is up, taps must not reach the tabs or products behind it.
    EXPECT_FALSE(menu(Scene::kTagTabs)->isEnabled());
    EXPECT_FALSE(menu(Scene::kTagProducts + r.tab)->isEnabled());
    press(3243, 1);
    step();
    if (r.sends) {
      EXPECT_EQ(sent(), std::vector<std::string>{"6/1 1," + std::to_string(r.tab) + "," +
                                                 std::to_string(r.tab * 10 + 2)});
      // After OK the popup's node stays in place while the request is out; cancelling removes it.
      EXPECT_NE(charge()->getChildByTag(3240), nullptr);
    } else {
      // The OK of a lack of medals opens the medal tab.
      step();
      EXPECT_EQ(app().m_nChargeTab, 2);
      EXPECT_TRUE(sent().size() == 1);  // only the new scene's catalogue request
    }
  }
}

// Nothing was sent, so the scene goes on as it is: the popup is removed and both menus accept taps
// again.
TEST_F(ChargeSceneTest, CancelReturnsToThePanels) {
  setCatalogue(2);
  open();
  press(Scene::kTagProducts, 0);
  press(3243, 0);
  EXPECT_EQ(charge()->getChildByTag(3240), nullptr);
  EXPECT_TRUE(menu(Scene::kTagTabs)->isEnabled());
  EXPECT_TRUE(menu(Scene::kTagProducts)->isEnabled());
}

TEST_F(ChargeSceneTest, EnergyAnswersShowTheirTextAndOkRebuilds) {
  struct Row {
    int result;
    int textId;
  };
  // Result 1 is success, and 7 stands for results without a text of their own, which get the
  // generic text 42.
  for (const Row& r : {Row{1, 115}, Row{0, 53}, Row{2, 114}, Row{7, 42}}) {
    setCatalogue(2, 1);
    app().m_nUserData[UserData::kMedals] = 5;
    app().m_nChargeTab = 0;
    // Kept only to compare addresses and show that OK made a new layer.
    CCsceneCharge* before = open();
    press(Scene::kTagProducts, 0);
    press(3243, 1);
    answer(1, {static_cast<uint8_t>(r.result)});
    EXPECT_EQ(popupText(), text(r.textId)) << r.result;
    EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
    // The result popup's menu has its OK at index 0.
    press(500000004, 0);
    step();
    EXPECT_NE(charge(), before) << r.result;
    EXPECT_EQ(popupText(), "");
  }
}

// Against a server that stays silent, closes, cuts the answer short or answers under a
// sub-id nobody asked for: no catalogue ends in the generic message whose OK goes back; an
// energy purchase with no answer ends in it too, and its OK rebuilds the scene.
TEST_F(ChargeSceneTest, NoCatalogueEndsInTheGenericMessageAndOkGoesBack) {
  for (nettest::Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    // A spoiled answer can leave the connection closed, so each round needs a new one.
    startApp();
    app().m_nChargeReturn = 0;
    open(false);
    EXPECT_EQ(sent(), std::vector<std::string>{"6/0 1"});
    spoil(s, 0);
    // The message may come from a timeout, so the wait allows up to 11 seconds and ends as soon as
    // the text shows.
    ASSERT_TRUE(runUntil([&] { return popupText() == text(42); }, 11.0f));
    EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
    press(500000004, 0);
    step();
    // Null means the top-up scene is no longer running; the trace names what replaced it.
    EXPECT_EQ(charge(), nullptr) << runningLayer();
  }
}

TEST_F(ChargeSceneTest, AnEnergyPurchaseWithNoAnswerEndsInTheGenericMessageAndOkRebuilds) {
  for (nettest::Spoil s : nettest::kEverySpoil) {
    SCOPED_TRACE(nettest::spoilName(s));
    startApp();
    setCatalogue(2, 1);
    app().m_nUserData[UserData::kMedals] = 5;
    app().m_nChargeTab = 0;
    CCsceneCharge* before = open();
    // Takes the catalogue request away so that the count below covers the purchase alone.
    sent();
    press(Scene::kTagProducts, 0);
    press(3243, 1);
    ASSERT_EQ(sent().size(), 1u);
    spoil(s, 1);
    ASSERT_TRUE(runUntil([&] { return popupText() == text(42); }, 11.0f));
    EXPECT_EQ(charge()->getChildByTag(kLoadingIconTag), nullptr);
    // The medals are not deducted ahead of the server's answer, so a lost answer leaves the count
    // as it was.
    EXPECT_EQ(app().m_nUserData[UserData::kMedals], 5);
    press(500000004, 0);
    step();
    EXPECT_NE(charge(), before);
    EXPECT_EQ(popupText(), "");
  }
}

TEST_F(ChargeSceneTest, MedalLabelFollowsTheCountWithinHalfASecond) {
  setCatalogue(1);
  app().m_nUserData[UserData::kMedals] = 7;
  open();
  EXPECT_EQ(labelOf(Scene::kTagMedals), "7");
  // The test writes the count directly and notifies nobody, so the scene has to notice the change
  // by itself.
  app().m_nUserData[UserData::kMedals] = 1234567;
  runFor(0.5f);
  EXPECT_EQ(labelOf(Scene::kTagMedals), "1,234,567");
}

TEST_F(ChargeSceneTest, CloseReturnsWhereTheOpenerSaid) {
  struct Row {
    int target;
    const char* layer;
    int tag;
  };
  // Targets 1 and 5 both lead to the shop; 0 and 10 lead to the ranking and the stage scene.
  const Row rows[] = {{0, "CCsceneRankingScene", 2}, {10, "CCsceneStageScene", 2},
                      {1, "CCSceneStore", 3},        {5, "CCSceneStore", 3}};
  for (const Row& r : rows) {
    setCatalogue(1);
    app().m_nChargeReturn = r.target;
    open();
    // The close button is the fourth item of the tab menu, after the three tabs.
    press(Scene::kTagTabs, 3);
    step();
    const std::string layer = runningLayer();
    EXPECT_NE(layer.find(r.layer), std::string::npos) << r.target << ": " << layer;
    EXPECT_NE(layer.find("tag " + std::to_string(r.tag)), std::string::npos) << r.target << ": " << layer;
  }
}

TEST_F(ChargeSceneTest, TableTextsAreFilledOnlyWithTheirOwnConversions) {
  struct Row {
    const char* format;
    std::vector<std::string> args;
    const char* out;
  };
  // Arguments are filled in only when the format has exactly as many %s as there are arguments.
  // Otherwise the text comes back unchanged, as with %d, with two arguments for one %s, or with
  // two for three. In a filled text %% becomes a single percent sign.
  const Row rows[] = {
      {"Buy %s for %s?", {"1", "2"}, "Buy 1 for 2?"},
      {"100%% %s", {"x"}, "100% x"},
      {"Buy %d now", {"1"}, "Buy %d now"},
      {"Only %s", {"1", "2"}, "Only %s"},
      {"%s %s %s", {"1", "2"}, "%s %s %s"},
  };
  for (const Row& r : rows) EXPECT_EQ(charge::formatText(r.format, r.args), r.out) << r.format;
}

}  // namespace
