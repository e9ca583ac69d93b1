// Against the development server: lobby, shop, start, the battle's loading screen.
#include <gtest/gtest.h>

#include "net/LoginRoadFixture.h"
#include "engine/TableView.h"
#include "shop/CCSceneStore.h"

namespace {

// Drives the real client from the lobby into the shop and on to the battle while a development
// server runs as a child process. Each test starts the server, signs a guest in with guestToLobby,
// then alternates taps with runReal, which waits until a condition on the application object or
// the running layer holds. The taps go through tapMenu, which finds a menu by tag under a given
// node. The results are read in three places: the application object, the save file and the
// server's count of requests. The steps depend on each other, since each tap needs the screen that
// the wait before it has confirmed.
class ShopRoadTest : public road::RoadFixture {
 protected:
  // Null as long as the shop is not in the running scene, which is why the tests can use it as the
  // condition to wait on.
  CCSceneStore* shop() { return dynamic_cast<CCSceneStore*>(FindSceneChild(CCSceneStore::kTagLayer)); }
  // Judges by the first child of the running scene. A non-empty describe() wins over the class
  // name, so a layer can report a name such as "HelloWorld" that differs from its class.
  std::string runningLayer() {
    eng::Scene* s = director().getRunningScene();
    if (!s || s->getChildren().empty()) return "<none>";
    const eng::Node* l = s->getChildren().front();
    return l->describe().empty() ? l->className() : l->describe();
  }
  // The index counts the menu's children in the order they were added. A failed ASSERT here leaves
  // only this helper, so the test goes on with its next line.
  void tapMenu(eng::Node* layer, int menuTag, size_t index) {
    auto* menu = layer ? dynamic_cast<eng::Menu*>(layer->getChildByTag(menuTag)) : nullptr;
    ASSERT_TRUE(menu && index < menu->getChildren().size()) << menuTag << "/" << index;
    tapItem(menu->getChildren()[index]);
  }
};

TEST_F(ShopRoadTest, GuestGoesFromTheLobbyThroughTheShopIntoTheBattle) {
  road::ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  ASSERT_NO_FATAL_FAILURE(guestToLobby(server));
  ASSERT_EQ(app().m_nTicket, 5);

  tapMenu(lobby(), CCsceneRankingScene::kTagButtons, 1);  // endless play
  ASSERT_TRUE(runReal([this] { return shop() != nullptr; }, 5));
  EXPECT_FALSE(app().m_bStageMode);
  // An HP level bought on the way: the server charges the level's price.
  const int gold = app().m_nUserData[UserData::kGold];
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemLevelUpHp);
  // Waits for the level and for the popup flag to drop: the next tap goes to the shop's main menu,
  // which has to be free again.
  ASSERT_TRUE(runReal([this] { return app().m_nHpLevel == 1 && !shop()->m_bPopupOpen; }, 5)) << dump();
  EXPECT_EQ(app().m_nUserData[UserData::kGold], gold - CCSceneStore::hpPrice(0));
  // The condition is never true, so this just lets 1.6 seconds pass; the result is ignored on
  // purpose.
  runReal([] { return false; }, 1.6f);  // the message picture goes
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemStart);
  ASSERT_TRUE(runReal([this] { return runningLayer() == "HelloWorld"; }, 10)) << dump();

  // Exactly one start request: a repeated one would give 2 here.
  EXPECT_EQ(server.count("game 2/4"), 1u);
  // The server's count before the spend, less the unit the device spent; the recharge runs.
  EXPECT_EQ(app().m_nTicket, 4);
  EXPECT_EQ(app().m_nTicketTimer, 1800);
  // No item was bought on the way, so none may be carried into the battle.
  for (int i = 0; i < GameApp::kPlayItems; ++i) EXPECT_EQ(app().m_nPlayItem[i], 0) << i;
}

TEST_F(ShopRoadTest, WeaponBoughtEquippedAndRaisedIsWhatTheBattleFinds) {
  // The server is started with plenty of gold, so that both the purchase and the level-up below
  // can be paid from one balance.
  road::ServerChild server(serverLog(), {"--tables", std::string(ZD_BINARY_DIR) + "/assets", "--gold", "100000",
                                         "--medals", "100"});
  ASSERT_TRUE(server.ok());
  ASSERT_NO_FATAL_FAILURE(guestToLobby(server));
  // Confirms that the starting gold reached the client before the price sums below rely on it.
  ASSERT_EQ(app().m_nUserData[UserData::kGold], 100000);
  tapMenu(lobby(), CCsceneRankingScene::kTagButtons, 1);
  ASSERT_TRUE(runReal([this] { return shop() != nullptr; }, 5));
  GameApp& a = app();
  // The record at level 0 holds the purchase price, the one at level 1 the price of raising power
  // from 0 to 1.
  const ST_WEAPON_INFO* base = a.GetWeaponInfo(1, 0);
  const ST_WEAPON_INFO* level1 = a.GetWeaponInfo(1, 1);
  ASSERT_TRUE(base && level1);

  // Main tab, weapon 1's tile, buy.
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemChangeMain);
  auto* table = dynamic_cast<eng::TableView*>(shop()->getChildByTag(CCSceneStore::kTagWeaponTable));
  ASSERT_TRUE(table && table->cellAtIndex(0));
  tapMenu(table->cellAtIndex(0), 4000, 1);
  ASSERT_EQ(shop()->m_nSelWeapon[0], 1);
  // Looks the popup menu up again on each call, because a purchase rebuilds it. The action button
  // is the last child: the first call buys weapon 1, the second equips it.
  auto tapAction = [&] {
    auto* m = dynamic_cast<eng::Menu*>(shop()->getChildByTag(CCSceneStore::kTagPopupMenu));
    ASSERT_NE(m, nullptr);
    tapItem(m->getChildren().back());
  };
  tapAction();
  ASSERT_TRUE(runReal([&] { return a.m_nWeaponState[WeaponState::kOwned][1] == 1; }, 5)) << dump();
  EXPECT_EQ(a.m_nUserData[UserData::kGold], 100000 - base->nGoldPrice);
  // Equip it: weapon 0 comes off.
  tapAction();
  ASSERT_TRUE(runReal([&] { return a.m_nWeaponState[WeaponState::kEquipped][1] == 1; }, 5)) << dump();
  EXPECT_EQ(a.m_nWeaponState[WeaponState::kEquipped][0], 0);
  tapMenu(shop(), CCSceneStore::kTagPopupMenu, 0);  // exit

  // Raise its power from the main panel.
  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemLevelUpMain);
  // The main panel works on the equipped weapon, so this also shows that the equip moved the panel
  // from weapon 0 to weapon 1.
  ASSERT_EQ(shop()->m_nActionWeapon, 1);
  tapMenu(shop(), CCSceneStore::kTagPopupMenu, 3);
  ASSERT_TRUE(runReal([&] { return a.m_nWeaponState[WeaponState::kPower][1] == 1; }, 5)) << dump();
  EXPECT_EQ(a.m_nUserData[UserData::kGold], 100000 - base->nGoldPrice - level1->nPowerPrice);
  runReal([] { return false; }, 1.6f);
  tapMenu(shop(), CCSceneStore::kTagPopupMenu, 0);

  tapMenu(shop(), CCSceneStore::kTagMenu, CCSceneStore::kItemStart);
  ASSERT_TRUE(runReal([this] { return runningLayer() == "HelloWorld"; }, 10)) << dump();
  // What the battle's set-up reads: weapon 1 owned, equipped, at power 1; the save file agrees.
  EXPECT_EQ(a.m_nWeaponState[WeaponState::kOwned][1], 1);
  EXPECT_EQ(a.m_nWeaponState[WeaponState::kEquipped][1], 1);
  EXPECT_EQ(a.m_nWeaponState[WeaponState::kPower][1], 1);
  EXPECT_EQ(a.m_nWeaponState[WeaponState::kEquipped][0], 0);
  const std::vector<uint8_t> file = readSave("data\\SaveWeapon");
  // A count of 3, then seven bytes for each owned weapon: the id and its six values. Weapon 0
  // reads 0, 1, 0: owned, not equipped. Weapon 1 reads 1, 1, 1, 0, 1: owned, equipped and with its
  // power at 1. That makes 1 + 3 * 7 = 22 bytes.
  const std::vector<uint8_t> want = {3, 0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 3, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(file, want);
  EXPECT_EQ(server.count("game 2/6"), 1u);
  EXPECT_EQ(server.count("game 2/7"), 1u);
  EXPECT_EQ(server.count("game 2/5"), 1u);
}

}  // namespace
