// The endless result screen as a player uses it: the barricade falls, the score answer
// frees the result menu, and the popups over it (the top-up question, the rival, boast
// and capsule popups) each give the menu back when they close.
#include "core/Popup.h"
#include "net/CPacket.h"
#include "support/BattleFixture.h"

namespace {

// Node tags. 1243 is shared by the top-up question and the boast, capsule and high-score popups,
// so questionButton() reaches whichever of them is open.
constexpr int kResultMenu = 1655;
constexpr int kQuestionMenu = 1243;

// The values are indexes into the result menu's children, so their order must follow the order in
// which the result screen adds its buttons.
enum Button { kBuyGold, kBuyMedal, kItem1, kItem2, kItem3, kBuy, kReady, kShop, kRanking };

// toResultScreen() brings a real endless play to the point where the result menu is free. The
// tests then open popups over it and check that closing them removes their nodes and enables the
// menu again. A failed step gives null, which the tests must check before they use the battle.
class ResultTouchTest : public BattleFixture {
 protected:
  // An endless play lost as a player loses it, up to the result menu the score answer frees.
  HelloWorld* toResultScreen() {
    connectGameServer();
    Play play;
    play.stageMode = false;
    play.draws = {0, 0, 5};  // tip, background, a plain start: no guide mission
    putEndlessScript({{{0, 30000, 1}}});
    HelloWorld* b = enterAndSetUp(play);
    if (!b) return nullptr;
    app().m_nUserData[UserData::kReviewed] = 1;  // reviewed: the answer frees the menu at once
    // The damage is posted only once the play has reached state 2, so that it strikes a play that
    // is under way.
    if (!runUntil([&] { return b->m_nPlayState == 2; }, 5.0f)) return nullptr;
    eng::NotificationCenter::shared().post("damage10BTG", eng::Payload::ofText("100000"));
    if (!runUntil([&] { return b->getChildByTag(kResultMenu) != nullptr; }, 12.0f)) return nullptr;
    sentMessages();
    // The endless answer: gift flag 0, so no gift notice covers the menu, one unused number, then
    // the player's gold, 700.
    answer(frame(4, 3, [](CPacket& p) {
      p.SPacket<uint8_t>(0);
      p.SPacket<int32_t>(0);
      p.SPacket<int32_t>(700);
    }));
    if (!runUntil([&] { return menuEnabled(b); }, 3.0f)) return nullptr;
    return b;
  }
  // A missing menu counts as disabled, which lets runUntil poll this before the menu exists.
  static bool menuEnabled(HelloWorld* b) {
    auto* menu = dynamic_cast<eng::Menu*>(b->getChildByTag(kResultMenu));
    return menu && menu->isEnabled();
  }
  static eng::MenuItem* resultButton(HelloWorld* b, Button which) {
    auto* menu = b->getChildByTag(kResultMenu);
    // The size is checked before indexing, so a menu with too few buttons gives null instead of a
    // read past its end.
    if (!menu || menu->getChildren().size() <= size_t(which)) return nullptr;
    return dynamic_cast<eng::MenuItem*>(menu->getChildren()[which]);
  }
  static eng::MenuItem* questionButton(HelloWorld* b, size_t index) {
    auto* menu = b->getChildByTag(kQuestionMenu);
    if (!menu || menu->getChildren().size() <= index) return nullptr;
    return dynamic_cast<eng::MenuItem*>(menu->getChildren()[index]);
  }
  // Buy with too little gold, then the question's cancel (the right-hand button).
  void cancelTopUpQuestion(HelloWorld* b) {
    // One coin below the price is the smallest shortage that must still bring up the question.
    app().m_nUserData[UserData::kGold] = app().GetItemInfo(b->m_nResultItem)->nPrice - 1;
    tapItem(resultButton(b, kBuy));
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run afterwards.
    ASSERT_NE(questionButton(b, 1), nullptr) << "no top-up question";
    EXPECT_TRUE(b->m_bBuyingItem);
    EXPECT_FALSE(menuEnabled(b));
    tapItem(questionButton(b, 1));
  }
  int runningLayerTag() {
    eng::Scene* s = director().getRunningScene();
    if (!s) return -1;
    for (int tag : {kTagLobbyLayer, kTagStoreLayer, kTagBattleLayer, kTagMailBoxLayer, kTagChargeLayer})
      if (s->getChildByTag(tag)) return tag;
    // Reached when the running scene holds none of the listed layers; with no scene at all the
    // answer is the same.
    return -1;
  }
};

TEST_F(ResultTouchTest, TopUpCancelGivesBackEveryResultButton) {
  const struct {
    const char* what;
    Button button;
    int sceneTag;     // the layer running after the tap; 4: still the battle
    int chosenItem;   // the battle's result item after the tap (0: not checked)
    bool question;    // the tap opens the top-up question again
  } cases[] = {
      {"buy gold", kBuyGold, kTagChargeLayer, 0, false},
      {"buy medals", kBuyMedal, kTagChargeLayer, 0, false},
      {"item 1", kItem1, kTagBattleLayer, 1, false},
      {"item 2", kItem2, kTagBattleLayer, 2, false},
      {"item 3", kItem3, kTagBattleLayer, 3, false},
      {"buy", kBuy, kTagBattleLayer, 0, true},
      {"ready", kReady, kTagStoreLayer, 0, false},
      {"shop", kShop, kTagStoreLayer, 0, false},
      {"ranking", kRanking, kTagLobbyLayer, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each button gets a play of its own, because several of them leave the battle and the layer
    // cannot be used after that.
    HelloWorld* b = toResultScreen();
    ASSERT_NE(b, nullptr);
    cancelTopUpQuestion(b);
    // The popup's nodes sit directly on the battle layer under separate tags, so one forgotten on
    // closing would stay over the result; hence the check of each tag.
    for (int tag : {1240, 1241, 1242, 1243, kLoadingIconTag}) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
    EXPECT_FALSE(b->m_bBuyingItem);
    EXPECT_TRUE(menuEnabled(b));

    tapItem(resultButton(b, c.button));
    // A new scene takes over in a later frame, so two frames pass before the running layer is
    // read.
    step(2);
    EXPECT_EQ(runningLayerTag(), c.sceneTag);
    if (c.chosenItem) EXPECT_EQ(b->m_nResultItem, c.chosenItem);
    if (c.sceneTag == kTagBattleLayer) EXPECT_EQ(b->getChildByTag(kQuestionMenu) != nullptr, c.question);
    newScene();
    step();
  }
}

TEST_F(ResultTouchTest, BoastAndCapsulePopupsCloseBackToTheMenu) {
  HelloWorld* b = toResultScreen();
  ASSERT_NE(b, nullptr);
  b->m_bBeatRival = true;
  b->m_pRivalName = "rival";
  // The rival popup is opened by its button's callback with the win set by hand, so no rival data
  // from the server is needed.
  b->resultRivalMenuCallback(nullptr);  // the rival result over the free menu
  ASSERT_TRUE(runUntil([&] { return b->getChildByTag(756) != nullptr; }, 1.5f));
  auto* rival = b->getChildByTag(756);
  ASSERT_EQ(rival->getChildren().size(), 2u);
  tapItem(rival->getChildren().back());  // boast
  EXPECT_EQ(b->getChildByTag(756), nullptr);
  EXPECT_FALSE(menuEnabled(b));
  ASSERT_NE(questionButton(b, 0), nullptr);
  // Boast question and capsule popup use the same menu tag, one after the other. Declining the
  // first builds the second, so questionButton(b, 0) means "not now" here and the capsule's cancel
  // below. The result menu must stay disabled in between.
  tapItem(questionButton(b, 0));  // not now: the capsule still comes, over a waiting menu
  EXPECT_FALSE(menuEnabled(b));
  EXPECT_NE(b->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_NE(b->getChildByTag(1241), nullptr);
  ASSERT_NE(questionButton(b, 0), nullptr);
  tapItem(questionButton(b, 0));  // the capsule's cancel
  for (int tag : {1240, 1241, 1242, 1243, kLoadingIconTag}) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_TRUE(menuEnabled(b));
  tapItem(resultButton(b, kItem3));
  EXPECT_EQ(b->m_nResultItem, 3);
}

TEST_F(ResultTouchTest, HighScorePopupShowsThePlayAndClosesToTheMenu) {
  HelloWorld* b = toResultScreen();
  ASSERT_NE(b, nullptr);
  b->m_nFinalScore = 12345;
  b->m_nPlaySeconds = 125;
  b->m_nKillCount = 1234;
  // Both flags are set on purpose: the high-score popup then comes at once and the timer for the
  // rival result is not started.
  b->m_bNewHighScore = true;
  b->m_bShowRivalResult = true;
  b->showHighScoreResult();
  EXPECT_FALSE(menuEnabled(b)) << "the menu waits under the popup";
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runResultRival)));
  auto* frame = dynamic_cast<eng::Sprite*>(b->getChildByTag(2401));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getPicture(), "playscene_ui/new_result/high_score/high_score_result_bg.png");
  EXPECT_NE(dynamic_cast<eng::ParticleEmitter*>(b->getChildByTag(2402)), nullptr);
  auto* score = dynamic_cast<eng::LabelAtlas*>(b->getChildByTag(2240));
  ASSERT_NE(score, nullptr);
  // The picture digits group thousands with a dot, while the kill count below, an ordinary label,
  // uses a comma.
  EXPECT_EQ(score->getString(), "12.345");
  auto* kills = dynamic_cast<eng::Label*>(b->getChildByTag(1244));
  ASSERT_NE(kills, nullptr);
  EXPECT_EQ(kills->getString(), "1,234");
  ASSERT_NE(dynamic_cast<eng::Label*>(b->getChildByTag(2241)), nullptr);
  ASSERT_NE(questionButton(b, 0), nullptr);
  tapItem(questionButton(b, 0));  // close
  for (int tag : {2400, 2401, 2402, 2240, 2241, 1244, 1243}) EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
  EXPECT_TRUE(menuEnabled(b));
  eng::Node* icon = b->getChildByTag(kLoadingIconTag);
  ASSERT_NE(icon, nullptr) << "a turning icon is left";
  // Two readings a quarter of a second apart show that the icon still turns; the tap that follows
  // shows that it does not keep the result buttons from working.
  const float before = icon->getRotation();
  runFor(0.25f);
  EXPECT_NE(icon->getRotation(), before);
  tapItem(resultButton(b, kItem2));
  EXPECT_EQ(b->m_nResultItem, 2);
}

TEST_F(ResultTouchTest, ClosingTakesEveryPopupNodeAndFreesBothMenus) {
  HelloWorld* b = toResultScreen();
  ASSERT_NE(b, nullptr);
  // Both menus start disabled and the popup nodes are plain sprites under the right tags. This
  // shows that colsePopup() works by tag alone and needs no popup to have been opened the usual
  // way.
  auto* rivalMenu = eng::Menu::create();
  rivalMenu->setEnabled(false);
  b->addChild(rivalMenu, 1000000, 756);
  for (int tag : {2400, 2401, 2402, 2240, 2241, 1244, 1240}) b->addChild(eng::Sprite::create(kPopupOverlay), 1, tag);
  showLoadingIcon(b, 2000000);
  b->m_bBuyingItem = true;
  dynamic_cast<eng::Menu*>(b->getChildByTag(kResultMenu))->setEnabled(false);
  b->colsePopup();
  EXPECT_TRUE(rivalMenu->isEnabled());
  EXPECT_TRUE(menuEnabled(b));
  EXPECT_FALSE(b->m_bBuyingItem);
  for (int tag : {2400, 2401, 2402, 2240, 2241, 1244, 1240, kLoadingIconTag})
    EXPECT_EQ(b->getChildByTag(tag), nullptr) << tag;
}

}  // namespace
