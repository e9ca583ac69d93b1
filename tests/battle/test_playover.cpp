// Play over: the fall of the barricade, the scroll, explosion and wreck, the hand-over
// to the endless result, the weapon-test report and the rival check and result.
#include "core/Popup.h"
#include "shop/CCSceneStore.h"
#include "support/BattleFixture.h"

// The tests set up a play, change the battle layer's fields by hand, start one end-of-play step
// such as runBTGdie, and let game time pass with runFor or runUntil. What came of it is read from
// the nodes by tag, from the scheduled timers and from the messages sent, so a changed tag in the
// battle layer shows up here as a null child.
class PlayOverTest : public BattleFixture {
 protected:
  HelloWorld* endless(bool weaponTest = false, int testWeapon = 99) {
    Play play;
    play.stageMode = false;
    play.weaponTest = weaponTest;
    play.testWeapon = testWeapon;
    putEndlessScript({{{0, 30000, 1}}});  // a far record: the play runs until a test ends it
    HelloWorld* layer = enterAndSetUp(play);
    // Set after the set-up, so that no review offer mixes with the result these tests look at.
    app().m_nUserData[UserData::kReviewed] = 1;
    return layer;
  }
  // Whether the battlefield holds a picture under `tag` whose name starts with `picture`.
  bool onField(int tag, const std::string& picture) {
    for (eng::Node* n : battle()->m_pBgSprite->getChildren()) {
      auto* s = dynamic_cast<eng::Sprite*>(n);
      // rfind at position 0 accepts a match at the very start only, so "playscene_ui/btg/smoke"
      // covers a picture of that series whatever number follows. Children that are not sprites
      // fail the cast and are passed over.
      if (s && n->getTag() == tag && s->getPicture().rfind(picture, 0) == 0) return true;
    }
    return false;
  }
  // Counts message 4 under sub-id 0 (stage score) or 3 (endless score). The review request shares
  // id 4 under sub-id 4 and must not count as a score.
  size_t postsSent() {
    size_t n = 0;
    for (auto& m : sentMessages(20)) n += m.id == 4 && (m.sub == 0 || m.sub == 3);
    return n;
  }
};

TEST(PlayOverRules, WreckPictureByHpLevel) {
  // The levels sit on both sides of each bound: 20 to 39 gives one picture, 40 to 50 the next, and
  // 51 falls back to the picture used below 20.
  const struct {
    int level;
    const char* picture;
  } cases[] = {{19, "rerodor_car_02"}, {20, "rerodor1_3"}, {39, "rerodor1_3"},
               {40, "rerodor2_3"},     {50, "rerodor2_3"}, {51, "rerodor_car_02"}};
  for (auto c : cases)
    EXPECT_EQ(HelloWorld::wreckPicture(c.level), std::string("playscene_ui/btg/") + c.picture + ".png") << c.level;
}

TEST(PlayOverRules, WeaponTestBars) {
  const struct {
    int weapon, power, reload, bullets;
    int expected[4];  // power, reload, bullets, fixed
  } cases[] = {
      {2, 5, 0, 0, {75, 37, 65, 95}},
      {0, 0, 0, 0, {40, 37, 42, 65}},
      {7, 5, 5, 5, {120, 55, 35, 20}},  // kept: a bar may ask for more than 100 %
      {13, 0, 0, 0, {40, 37, 42, 65}},  // past the table: row 0
  };
  for (const auto& c : cases) {
    int out[4];
    HelloWorld::testBarTargets(c.weapon, c.power, c.reload, c.bullets, out);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.expected[i]) << "weapon " << c.weapon << " bar " << i;
  }
  EXPECT_TRUE(HelloWorld::testRowUsesWeapon6Levels(7));
}

TEST_F(PlayOverTest, FallScrollsExplodesWrecksAndPostsTheEndlessScore) {
  connectGameServer();
  HelloWorld* layer = endless();
  app().m_nHpLevel = 25;
  // Wave 3 of 10 leaves waves open, which is the case that scrolls. The next test sets wave 6 of 5
  // and expects the field to stay where it is.
  layer->m_nWaveCount = 10;
  layer->m_nWave = 3;
  layer->m_pBgSprite->setPosition(60, 160);
  sentMessages(20);
  layer->runBTGdie();
  EXPECT_TRUE(layer->m_bHudOff);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::recv)), 0.1f);
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::runBTGdiemoveBg)), 1.0f);
  // The scroll timer first fires after one second, so the field must still be at 60 after 0.95 s
  // and have moved by 1.05 s.
  runFor(0.95f);
  EXPECT_EQ(layer->m_pBgSprite->getPositionX(), 60);
  runFor(0.1f);
  EXPECT_LT(layer->m_pBgSprite->getPositionX(), 60);
  runFor(0.25f);  // 6 a frame: at 0 after ten frames
  EXPECT_EQ(layer->m_pBgSprite->getPositionX(), 0);
  EXPECT_EQ(effectCount("play/EFF_Play_Base_Destroy"), 1u);
  EXPECT_TRUE(onField(1, "playscene_ui/btg/smoke"));  // the explosion runs on the base
  runFor(1.45f);  // the explosion: six pictures, three frames each
  EXPECT_TRUE(onField(1, "playscene_ui/btg/rerodor1_3.png"));
  // Level 25 lies in the 20 to 39 range, so rerodor1_3 must have replaced the barricade picture,
  // not been laid over it.
  EXPECT_FALSE(onField(1, HelloWorld::barricadePicture(25)));
  EXPECT_EQ(layer->m_pBarricade->getPicture(), "playscene_ui/btg/rerodor1_3.png");
  // No post at the wreck and exactly one after the wait pin both the delay and the single sending.
  EXPECT_EQ(postsSent(), 0u);
  runFor(3.8f);
  EXPECT_EQ(postsSent(), 1u);
  EXPECT_NE(layer->getChildByTag(1458), nullptr);
}

TEST_F(PlayOverTest, EndlessWithEveryWaveClearedSkipsTheScroll) {
  HelloWorld* layer = endless();
  // A wave number above the wave count means that no wave is left. The wreck still appears, but
  // without the scroll and without the sound of the fall.
  layer->m_nWaveCount = 5;
  layer->m_nWave = 6;
  layer->m_pBgSprite->setPosition(120, 160);
  layer->runBTGdie();
  runFor(1.05f);
  EXPECT_EQ(layer->m_pBgSprite->getPositionX(), 120);
  EXPECT_TRUE(onField(1, HelloWorld::wreckPicture(app().m_nHpLevel)));
  EXPECT_EQ(effectCount("play/EFF_Play_Base_Destroy"), 0u);
}

TEST_F(PlayOverTest, WeaponTestEndsAtTheReportAndPostsNothing) {
  connectGameServer();
  HelloWorld* layer = endless(true, 2);
  // Weapon 2 at power level 5 is the first row of WeaponTestBars, hence the 75 expected in bar
  // 110.
  app().m_nWeaponState[WeaponState::kPower][2] = 5;
  layer->m_nWaveCount = 10;
  layer->m_pBgSprite->setPosition(0, 160);
  sentMessages(20);
  layer->runBTGdie();
  ASSERT_TRUE(runUntil([&] { return layer->getChildByTag(110) != nullptr; }, 4.0f));
  runFor(0.6f);
  auto* power = dynamic_cast<eng::ProgressBar*>(layer->getChildByTag(110));
  ASSERT_NE(power, nullptr);
  EXPECT_FLOAT_EQ(power->getPercentage(), 75);
  auto* name = dynamic_cast<eng::Label*>(layer->getChildByTag(1340));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), app().GetTextData(71));
  // With the 0.6 s above, this runs past the 6.55 s after which the endless test has seen its
  // post, so a post sent by mistake would have shown up.
  runFor(6.0f);
  EXPECT_EQ(postsSent(), 0u);
  EXPECT_EQ(layer->getChildByTag(1458), nullptr);  // no result screen behind the report
}

TEST_F(PlayOverTest, RivalCheckLeavesNoLoadingIconAndEndsThePlay) {
  Play play;
  HelloWorld* layer = enterAndSetUp(play);
  // The check uses up this flag and then ends the play: base dead, stage failed, and the same
  // scroll timer started as after runBTGdie.
  layer->m_bShowRivalResult = true;
  layer->runRivalCheck();
  EXPECT_EQ(layer->getChildByTag(kLoadingIconTag), nullptr);
  EXPECT_FALSE(layer->m_bShowRivalResult);
  EXPECT_TRUE(layer->m_bBaseDead);
  EXPECT_TRUE(layer->m_bStageFailed);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runBTGdiemoveBg)));
}

TEST_F(PlayOverTest, RivalWinOffersBoastAndCapsuleToTheMailbox) {
  HelloWorld* layer = endless();
  layer->m_bShowRivalResult = true;
  layer->m_bBeatRival = true;
  layer->m_pRivalName = "%s%n";  // outside text is never a format
  layer->showHighScoreResult();
  runFor(0.05f);
  ASSERT_NE(layer->m_pPopupFrame, nullptr);
  auto* text = dynamic_cast<eng::Label*>(layer->m_pPopupFrame->getChildByTag(1144));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "'%s%n'님에게 승리하였습니다!");
  // The text comes first and the two buttons later, so the menu is looked up only after this wait.
  runFor(0.75f);
  auto* buttons = dynamic_cast<eng::Menu*>(layer->getChildByTag(756));
  ASSERT_NE(buttons, nullptr);
  ASSERT_EQ(buttons->getChildren().size(), 2u);
  EXPECT_TRUE(layer->m_bRivalRewardPending);
  EXPECT_NE(layer->getChildByTag(52311), nullptr);
  // The tap takes the menu off the layer, so `buttons` must not be used after it; the checks below
  // search by tag again.
  tapItem(buttons->getChildren().front());  // close
  EXPECT_EQ(layer->getChildByTag(756), nullptr);
  EXPECT_EQ(layer->getChildByTag(52311), nullptr);
  auto* capsule = dynamic_cast<eng::Menu*>(layer->getChildByTag(1243));
  ASSERT_NE(capsule, nullptr);
  EXPECT_NE(layer->getChildByTag(1241), nullptr);
  tapItem(capsule->getChildren().back());  // OK
  step(2);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(director().getRunningScene()->getChildByTag(kTagMailBoxLayer), nullptr);
}

// Weapon 7, the default 99 of endless() and a negative number have no tab of their own and fall
// back to tab 10.
TEST(PlayOverRules, ShopTabOfTheTestedWeapon) {
  const struct {
    int weapon, tab;
  } cases[] = {{0, 10}, {1, 10}, {2, 10}, {9, 10}, {10, 10}, {3, 11}, {4, 11}, {5, 11}, {11, 11},
               {12, 11}, {6, 12}, {8, 12}, {7, 10}, {99, 10}, {-1, 10}};
  for (auto c : cases) EXPECT_EQ(HelloWorld::shopTabForTestWeapon(c.weapon), c.tab) << c.weapon;
}

TEST_F(PlayOverTest, TheReportsShopButtonOpensTheTestedWeaponsTab) {
  for (int weapon : {4, 8}) {
    SCOPED_TRACE(weapon);
    HelloWorld* layer = endless(true, weapon);
    layer->m_nWaveCount = 10;
    layer->m_pBgSprite->setPosition(0, 160);
    layer->runBTGdie();
    ASSERT_TRUE(runUntil([&] { return layer->getChildByTag(6644) != nullptr; }, 6.0f));
    eng::Node* menu = layer->getChildByTag(6644);
    ASSERT_EQ(menu->getChildren().size(), 2u);
    tapItem(menu->getChildren().back());  // to the shop
    EXPECT_FALSE(app().m_bWeaponTest);
    step(2);
    // The report leaves the wanted tab in m_nWeaponTabRequest, and 0 means that it has been taken.
    // Reading the shop's tab before that could see its opening state.
    ASSERT_TRUE(runUntil([&] { return app().m_nWeaponTabRequest == 0; }, 3.0f)) << "the shop takes the request";
    auto* shop = dynamic_cast<CCSceneStore*>(director().getRunningScene()->getChildByTag(kTagStoreLayer));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->m_bWeaponPopupOpen);
    // Requests count from 10 and the shop's tabs from 0: weapon 4 asks for 11 and opens tab 1,
    // weapon 8 asks for 12 and opens tab 2.
    EXPECT_EQ(shop->m_nWeaponTab, HelloWorld::shopTabForTestWeapon(weapon) - 10);
    newScene();
    step();
  }
}
