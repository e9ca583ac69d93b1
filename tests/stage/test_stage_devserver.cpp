// The stage select against the development server: from the lobby to stage select, stage
// 1-2 opened with medals, its friends' ranking, and the start through the shop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>

#include "core/SceneRoad.h"
#include "StageFixture.h"
#include "lobby/CCsceneRankingScene.h"

namespace {

class StageDevServerTest : public StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    server = std::make_unique<nettest::DevServerProcess>(std::vector<std::string>{});
    ASSERT_TRUE(server->ok());
    delete g_pGameSock;  // from the loopback peer to the server's game port
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", server->gamePort()), 1);
    std::strcpy(g_pFaceID, "stage-e2e");
    std::strcpy(g_pFaceName, "Tester");
    road::registerScene(road::SceneId::Lobby, &CCsceneRankingScene::scene);
  }
  void TearDown() override {
    road::registerScene(road::SceneId::Lobby, nullptr);
    StageFixture::TearDown();
  }
  // Frames with real time between them, so the server's answers arrive.
  bool waitFor(const std::function<bool()>& done, int limitMs = 8000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      g_pGameData->recv();
      step();
      ::usleep(2000);
    }
    return done();
  }
  bool pageReady() {
    eng::Menu* m = layer() ? menu(Stage::kTagStageMenu) : nullptr;
    return runningClass() == "CCsceneStageScene" && m && m->isEnabled();
  }
  std::unique_ptr<nettest::DevServerProcess> server;
};

TEST_F(StageDevServerTest, FromTheLobbyStageOneTwoIsOpenedRankedAndStartedThroughTheShop) {
  CGameData::SendGameLogin();
  ASSERT_TRUE(waitFor([&] { return runningClass() == "CCsceneRankingScene"; }));
  ASSERT_EQ(app().m_vtStage[0].size(), 1u);  // a new player: 1-1 open
  const int32_t medals = app().m_nUserData[UserData::kMedals];
  ASSERT_GE(medals, Stage::kOpenPrice);

  auto* lobby = dynamic_cast<CCsceneRankingScene*>(FindSceneChild(kTagLobbyLayer));
  ASSERT_NE(lobby, nullptr);
  auto* lobbyMenu = dynamic_cast<eng::Menu*>(lobby->getChildByTag(CCsceneRankingScene::kTagButtons));
  tapItem(lobbyMenu->getChildren()[0]);
  ASSERT_TRUE(waitFor([&] { return pageReady(); }));

  tapItem(stageButton(2));
  step();
  press(Stage::kTagInfoMenu, Stage::kItemUse);
  Stage* before = layer();
  press(Stage::kTagPopupMenu, 1);
  ASSERT_TRUE(waitFor([&] { return layer() != before && pageReady(); }));
  EXPECT_EQ(app().m_vtStage[0].size(), 2u);
  EXPECT_EQ(app().m_nUserData[UserData::kMedals], medals - Stage::kOpenPrice);
  EXPECT_EQ(app().m_nStageSel[StageSel::kCode], 2);
  ASSERT_NE(layer()->getChildByTag(Stage::kTagTable), nullptr);
  std::vector<std::string> names;
  for (const RANKER_DATA& r : g_vtRanker[2]) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "Mara", "Dok"}));
  EXPECT_EQ(app().m_nMyStageRank, 99) << "1-2 is open but not yet played";

  press(Stage::kTagInfoMenu, Stage::kItemEntrance);
  EXPECT_EQ(runningTag(), kTagStoreLayer);
  EXPECT_TRUE(app().m_bStageMode);
  EXPECT_EQ(app().m_nStageSel[StageSel::kBattleWorld], 1);
  EXPECT_EQ(app().m_nStageSel[StageSel::kBattleStage], 2);
  EXPECT_EQ(app().m_nStageSel[StageSel::kCost], 1);

  // The server's next lists agree with the entry the client appended.
  auto send = [](uint16_t id, uint8_t sub, const std::vector<uint8_t>& body) {
    CPacket q;
    q.Create(id);
    q.SPacket(sub);
    if (!body.empty()) q.SPPacket(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
    g_pGameSock->OnSendMsg(&q);
  };
  app().m_vtStage[0].clear();
  send(2, 3, {});
  ASSERT_TRUE(waitFor([&] { return app().m_vtStage[0].size() == 2; }));

  // A played stage ranks the player among the friends by the best score the server keeps.
  send(4, 0, {2, 0x30, 0x75, 0, 0, 0, 0});  // stage 1-2, score 30,000, no gold
  send(3, 1, {2});
  ASSERT_TRUE(waitFor([&] { return app().m_nMyStageRank != 99; }));
  EXPECT_EQ(app().m_nMyStageRank, 2);
  EXPECT_EQ(g_vtRanker[2].size(), 3u);
}

}  // namespace
