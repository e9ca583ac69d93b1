// Against the development server: lobby, shop, start, the battle's loading screen.
#include <gtest/gtest.h>

#include "net/test_login_e2e_support.h"
#include "shop/CCSceneStore.h"

namespace {

class ShopRoadTest : public road::RoadFixture {
 protected:
  CCSceneStore* shop() { return dynamic_cast<CCSceneStore*>(FindSceneChild(CCSceneStore::kTagLayer)); }
  std::string runningLayer() {
    eng::Scene* s = director().getRunningScene();
    if (!s || s->getChildren().empty()) return "<none>";
    const eng::Node* l = s->getChildren().front();
    return l->describe().empty() ? l->className() : l->describe();
  }
  void tapMenu(eng::Node* layer, int menuTag, size_t index) {
    auto* menu = layer ? dynamic_cast<eng::Menu*>(layer->getChildByTag(menuTag)) : nullptr;
    ASSERT_TRUE(menu && index < menu->getChildren().size()) << menuTag << "/" << index;
    tapItem(menu->getChildren()[index]);
  }
};

TEST_F(ShopRoadTest, GuestGoesFromTheLobbyThroughTheShopIntoTheBattle) {
  road::ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  startTitle(server.loginPort());
  agreeTerms();
  tapGuestAndConfirm();
  ASSERT_TRUE(reachLobby()) << dump();
  ASSERT_EQ(app().m_nTicket, 5);

  tapMenu(lobby(), CCsceneRankingScene::kTagButtons, 1);  // endless play
  ASSERT_TRUE(runReal([this] { return shop() != nullptr; }, 5));
  EXPECT_FALSE(app().m_bStageMode);
  // An HP level bought on the way: the server charges the level's price.
  const int gold = app().m_nUserData[9];
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemLevelUpHp);
  ASSERT_TRUE(runReal([this] { return app().m_nHpLevel == 1 && !shop()->m_bPopupOpen; }, 5)) << dump();
  EXPECT_EQ(app().m_nUserData[9], gold - CCSceneStore::hpPrice(0));
  runReal([] { return false; }, 1.6f);  // the message picture goes
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemStart);
  ASSERT_TRUE(runReal([this] { return runningLayer() == "scene=HelloWorld"; }, 10)) << dump();

  EXPECT_EQ(server.count("game 2/4"), 1u);
  // The server's count before the spend, less the unit the device spent; the recharge runs.
  EXPECT_EQ(app().m_nTicket, 4);
  EXPECT_EQ(app().m_nTicketTimer, 1800);
  for (int i = 0; i < GameApp::kPlayItems; ++i) EXPECT_EQ(app().m_nPlayItem[i], 0) << i;
}

}  // namespace
