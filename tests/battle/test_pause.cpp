// Pause and resume, the popup's exits, the app's background trip, the freeze and the
// HUD switches.
#include "core/GameApp.h"
#include "support/BattleFixture.h"

namespace {

class PauseTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A full-screen popup picture, so its buttons stand where the player sees them.
    eng::TextureCache::shared().registerImageSize("playscene_ui/pause/pause_black.png", 960, 640);
    putStageScript(1, 2, {{{0, 30000, 1}}, {{0, 30000, 1}}, {{0, 30000, 1}}});
  }
  // A method that returns a value cannot use ASSERT, so a failed entry is reported here as state
  // -1 and the caller still has to check for null.
  HelloWorld* playing() {
    HelloWorld* b = enterAndSetUp(Play{});
    EXPECT_EQ(b ? static_cast<int>(b->m_nPlayState) : -1, 2);
    return b;
  }
  // Counts all matching children, because a lookup by tag returns just one and would hide a second
  // fire button left by a resume.
  size_t fireButtons() {
    size_t n = 0;
    for (eng::Node* c : battle()->getChildren()) n += c->getTag() == 20 && dynamic_cast<eng::HoldButton*>(c) ? 1 : 0;
    return n;
  }
  size_t bulletIcons() {
    size_t n = 0;
    for (eng::Node* c : battle()->getChildren()) n += c->getTag() >= 4000 && c->getTag() <= 4255 ? 1 : 0;
    return n;
  }
  // Gives null when there is no popup, no menu in it or no button i. In the popup, button 0 leads
  // to the lobby, 1 resumes and 2 leads to the shop.
  eng::MenuItem* popupButton(size_t i) {
    HelloWorld* b = battle();
    auto* menu = b->m_pPauseOverlay ? dynamic_cast<eng::Menu*>(b->m_pPauseOverlay->getChildByTag(9999)) : nullptr;
    return menu && i < menu->getChildren().size() ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[i]) : nullptr;
  }
  void pressPause() { tapItem(battle()->m_pPauseButton); }
};

TEST_F(PauseTest, GuardsRefuseThePause) {
  const struct {
    const char* what;
    void (*hold)(HelloWorld*);
  } cases[] = {
      {"play ended", [](HelloWorld* b) { b->m_bHalted = true; }},
      {"uber shot starting", [](HelloWorld* b) { b->m_bUberStarting = true; }},
      {"warp", [](HelloWorld* b) { b->m_bWarpMode = true; }},
      {"doctor", [](HelloWorld* b) { b->m_bDoctorShown = true; }},
      {"tutorial", [](HelloWorld* b) { b->m_bTutorial = true; }},
  };
  for (const auto& c : cases) {
    // A new play for each guard, so that the flag of the case before cannot cause the refusal.
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    // Without this, a refusal logged by an earlier case would satisfy the last check.
    clearLog();
    c.hold(b);
    b->runPauseGame();
    EXPECT_EQ(b->m_pPauseOverlay, nullptr) << c.what;
    EXPECT_FALSE(b->m_bPaused) << c.what;
    EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runTick))) << c.what;
    EXPECT_TRUE(logContains("HelloWorld::runPauseGame refused")) << c.what;
  }
}

TEST_F(PauseTest, PauseAndResumeLeaveOneFireControlAndOneIconSet) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  // The expected icon count comes from the rounds left in the current gun, not from a fixed
  // number.
  const size_t icons = static_cast<size_t>(b->m_nMagazine[b->m_nGunType]);
  ASSERT_GT(icons, 0u);
  EXPECT_EQ(fireButtons(), 1u);
  EXPECT_EQ(bulletIcons(), icons);
  // The second round shows whether the first resume left anything behind: a doubled control would
  // then be counted here.
  for (int round = 0; round < 2; ++round) {
    pressPause();
    EXPECT_TRUE(b->m_bPaused);
    EXPECT_TRUE(b->m_bHudOff);
    EXPECT_EQ(fireButtons(), 0u);
    EXPECT_EQ(bulletIcons(), 0u);
    EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
    EXPECT_FALSE(audio().isMusicPlaying());
    tapItem(popupButton(1));
    EXPECT_FALSE(b->m_bPaused);
    EXPECT_EQ(b->m_pPauseOverlay, nullptr);
    EXPECT_EQ(fireButtons(), 1u);
    EXPECT_EQ(bulletIcons(), icons);
    EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.01f);
    EXPECT_TRUE(audio().isMusicPlaying());
  }
  // Switching the HUD on when it is already on must not add a second fire button or icon set.
  b->EnableAllUISystem();
  b->EnableAllUISystem();
  EXPECT_EQ(fireButtons(), 1u);
  EXPECT_EQ(bulletIcons(), icons);
}

TEST_F(PauseTest, ThePopupLeadsToTheShopOrTheLobby) {
  const struct {
    size_t button;
    int sceneTag;
  } cases[] = {{2, 3}, {0, 2}};
  for (const auto& c : cases) {
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    // Raised by hand so that the check after leaving proves both exits lower it.
    app().m_bWeaponTest = true;
    pressPause();
    tapItem(popupButton(c.button));
    // The new scene takes over on the next step, not inside the tap.
    step();
    eng::Scene* scene = director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_EQ(scene->getChildren().front()->getTag(), c.sceneTag);
    EXPECT_FALSE(app().m_bWeaponTest);
    EXPECT_EQ(audio().currentMusic(), "sound/BGM_Ready_00.ogg");
  }
}

// Going to the background asks for a pause like the button does. With the doctor up that is
// refused, so there is no popup and the music comes back on return. Otherwise the popup stays open
// and the music waits for the player to resume.
TEST_F(PauseTest, TheBackgroundTripPausesAndOnlyAPopupKeepsTheMusicOff) {
  const struct {
    const char* what;
    bool doctor;
    bool musicAfter;
  } cases[] = {{"playing: the popup waits", false, false}, {"doctor up: no popup, music back", true, true}};
  for (const auto& c : cases) {
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    b->m_bDoctorShown = c.doctor;
    app().applicationDidEnterBackground();
    EXPECT_EQ(static_cast<bool>(b->m_bPaused), !c.doctor) << c.what;
    app().applicationWillEnterForeground();
    EXPECT_EQ(audio().isMusicPlaying(), c.musicAfter) << c.what;
    EXPECT_EQ(b->m_pPauseOverlay != nullptr, !c.doctor) << c.what;
  }
  // The review flag turns into the returned flag on the way back.
  HelloWorld* b = battle();
  b->m_bReviewPending = true;
  app().applicationWillEnterForeground();
  EXPECT_FALSE(b->m_bReviewPending);
  EXPECT_TRUE(b->m_bReviewReturned);
}

TEST_F(PauseTest, FreezeAndUnfreeze) {
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  b->visableScreeen(false);
  EXPECT_FALSE(b->m_bSpawnOn);
  EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::runTick)));
  // While frozen, the recv timer runs at 0.1 s in place of the run timer.
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::recv)), 0.1f);
  EXPECT_TRUE(b->m_bHudOff);
  b->visableScreeen(true);
  EXPECT_TRUE(b->m_bSpawnOn);
  EXPECT_FLOAT_EQ(intervalOf(ENG_TIMER(HelloWorld::runTick)), 0.02f) << "after a freeze the run timer runs at 0.02 s";
  EXPECT_EQ(fireButtons(), 1u);
}

// The border shows below 40 % of the maximum: 39 of 100 has it, 40 of 100 does not. A full life of
// 1 out of 1 has none, so the limit is a share and not a number of points.
TEST_F(PauseTest, TheLowLifeBorderComesBackOnlyAtLowLife) {
  const struct {
    int life, max;
    bool border;
  } cases[] = {{39, 100, true}, {40, 100, false}, {1, 1, false}, {0, 1, true}};
  HelloWorld* b = playing();
  ASSERT_NE(b, nullptr);
  for (const auto& c : cases) {
    // Switching off and on again is what makes the HUD decide about the border from the new life
    // values.
    b->disableAllUISystem();
    b->m_nLife = c.life;
    b->m_nLifeMax = c.max;
    b->EnableAllUISystem();
    EXPECT_EQ(b->m_pLifeBlink->isVisible(), c.border) << c.life << "/" << c.max;
  }
}

// With play energy left the layer shows a turning icon and offers nothing. At zero it shows text
// 41 and a single button that leads to the charge screen.
TEST_F(PauseTest, RestartWaitsWithPlayEnergyAndOffersTheTopUpWithout) {
  for (int energy : {1, 0}) {
    SCOPED_TRACE(energy);
    HelloWorld* b = playing();
    ASSERT_NE(b, nullptr);
    app().m_nTicket = energy;
    b->reStartMenuCallback(nullptr);
    eng::Node* icon = b->getChildByTag(2551);
    EXPECT_EQ(icon != nullptr, energy > 0);
    if (icon) {
      EXPECT_EQ(icon, b->m_pLoadingIcon);
      // A quarter turn in 0.25 s, which at a steady speed is one turn a second; the tolerance of 2
      // degrees allows for the frame steps.
      runFor(0.25f);
      EXPECT_NEAR(icon->getRotation(), 90, 2) << "the icon turns";
      EXPECT_EQ(b->getChildByTag(1243), nullptr);
      // Leaves the waiting layer before the next energy value is tried.
      newScene();
      step();
      continue;
    }
    auto* label = dynamic_cast<eng::Label*>(b->getChildByTag(1242));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), app().GetTextData(41));
    auto* menu = b->getChildByTag(1243);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getChildren().size(), 1u);
    // Set to another tab first, so that the 0 checked below must have been written by the tap.
    app().m_nChargeTab = 5;
    tapItem(menu->getChildren().front());
    step();
    EXPECT_EQ(app().m_nChargeTab, 0) << "the play-energy tab";
    EXPECT_NE(director().getRunningScene()->getChildByTag(15), nullptr);
  }
}

}  // namespace
