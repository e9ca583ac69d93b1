// The scene road on its own: a stand-in scene per id, what goTo hands over, and an id
// with no scene behind it.
#include "core/SceneRoad.h"

#include "support/CoreFixture.h"

namespace {

// Holds the scene made last. It is a global because the factory is registered as a plain function,
// which cannot carry a pointer to the fixture.
eng::Scene* g_made = nullptr;
eng::Scene* makeStandIn() { return g_made = eng::Scene::create(); }

class SceneRoadTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    start = newScene();
    // A scene remembered from an earlier test must not count as an arrival in this one.
    g_made = nullptr;
  }
  // The id leads to the stand-in, and the next frame shows it.
  bool arrivesAtStandIn() {
    // goTo takes effect with the next frame, so the running scene is compared after a step. The
    // null check makes a factory that was never called a failure.
    step();
    return g_made && director().getRunningScene() == g_made;
  }
  eng::Scene* start = nullptr;
};

TEST_F(SceneRoadTest, EveryIdHasAName) {
  EXPECT_STREQ(road::nameOf(road::SceneId::Logo), "Logo");
  EXPECT_STREQ(road::nameOf(road::SceneId::TopUp), "TopUp");
  EXPECT_STREQ(road::nameOf(road::SceneId::Invitation), "Invitation");
  // kSceneCount is one past the last id, so it must give a fixed text instead of reading beyond
  // the names.
  EXPECT_STREQ(road::nameOf(static_cast<road::SceneId>(road::kSceneCount)), "unknown");
}

TEST_F(SceneRoadTest, GoToReplacesTheRunningSceneByTheRegisteredOne) {
  road::registerScene(road::SceneId::MailBox, &makeStandIn);
  road::goTo(road::SceneId::MailBox);
  EXPECT_TRUE(arrivesAtStandIn());
}

TEST_F(SceneRoadTest, AnUnregisteredIdLogsAndKeepsTheScene) {
  // Registering nullptr empties the slot, so the test does not depend on what was registered
  // before it.
  road::registerScene(road::SceneId::LastWeek, nullptr);
  EXPECT_EQ(road::factoryOf(road::SceneId::LastWeek), nullptr);
  EXPECT_EQ(road::sceneOf(road::SceneId::LastWeek), nullptr);
  road::goTo(road::SceneId::LastWeek);
  step();
  EXPECT_EQ(director().getRunningScene(), start);
  EXPECT_TRUE(logContains("SceneRoad: no scene registered for LastWeek; the running scene stays"));
}

TEST_F(SceneRoadTest, AnIdOutOfRangeHasNoScene) {
  const auto outside = static_cast<road::SceneId>(road::kSceneCount);
  // Registration outside the range must be dropped: the factory lookup that follows still gives
  // nullptr, and goTo logs the id as "unknown".
  road::registerScene(outside, &makeStandIn);
  EXPECT_EQ(road::factoryOf(outside), nullptr);
  road::goTo(outside);
  step();
  EXPECT_EQ(director().getRunningScene(), start);
  EXPECT_TRUE(logContains("SceneRoad: no scene registered for unknown"));
}

TEST_F(SceneRoadTest, TheShopModeArrivesWithTheShop) {
  road::registerScene(road::SceneId::Shop, &makeStandIn);
  for (road::ShopMode mode : {road::ShopMode::Stage, road::ShopMode::Endless}) {
    // The flag starts as the opposite of what the mode needs: false before Stage and true before
    // Endless. A goTo that did not write it would fail.
    app().m_bStageMode = mode != road::ShopMode::Stage;
    road::goTo(mode);
    EXPECT_EQ(static_cast<bool>(app().m_bStageMode), mode == road::ShopMode::Stage);
    EXPECT_TRUE(arrivesAtStandIn());
  }
}

TEST_F(SceneRoadTest, TheTopUpGetsItsTabAndReturnPlaceAndNoGift) {
  road::registerScene(road::SceneId::TopUp, &makeStandIn);
  struct Case {
    int tab;
    road::TopUpReturn back;
    int code;
  } cases[] = {{0, road::TopUpReturn::Lobby, 0}, {1, road::TopUpReturn::Shop, 1}, {2, road::TopUpReturn::StageSelect, 10}};
  // The return places are stored as codes and not as positions in the enum: StageSelect, third in
  // this list, becomes 10.
  for (const Case& c : cases) {
    // Set again in each round, so that the 0 expected below shows goTo clearing a gift left from
    // before.
    app().m_nChargeGift = 1;
    road::goTo(road::TopUpEntry{c.tab, c.back});
    EXPECT_EQ(app().m_nChargeTab, c.tab);
    EXPECT_EQ(app().m_nChargeReturn, c.code);
    EXPECT_EQ(app().m_nChargeGift, 0);
    EXPECT_TRUE(arrivesAtStandIn());
  }
}

TEST_F(SceneRoadTest, AHandOverToAnUnregisteredSceneSetsNothing) {
  road::registerScene(road::SceneId::Shop, nullptr);
  road::registerScene(road::SceneId::TopUp, nullptr);
  // These values differ from what the two calls would write, which is true, tab 2 and return code
  // 10. If goTo stored the hand-over before finding that the scene has no factory, the checks
  // would notice.
  app().m_bStageMode = false;
  app().m_nChargeTab = 1;
  app().m_nChargeReturn = 0;
  road::goTo(road::ShopMode::Stage);
  road::goTo(road::TopUpEntry{2, road::TopUpReturn::StageSelect});
  step();
  EXPECT_FALSE(app().m_bStageMode);
  EXPECT_EQ(app().m_nChargeTab, 1);
  EXPECT_EQ(app().m_nChargeReturn, 0);
  EXPECT_EQ(director().getRunningScene(), start);
}

}  // namespace
