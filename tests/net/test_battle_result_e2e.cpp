// A won stage and a lost endless run against the development server: the score is
// posted, answered and shown, and the result's lobby button leaves the battle.
#include <chrono>
#include <cstring>
#include <thread>

#include "NetTestUtil.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "support/BattleFixture.h"

// Starts each test with a client already logged in to a fresh server, so a battle's result travels
// over a real connection.
class BattleResultE2E : public BattleFixture {
 protected:
  // The server must be up before the socket connects, and the data object active before the first
  // recv. This skips the login server and goes straight to the game port.
  void SetUp() override {
    BattleFixture::SetUp();
    server_ = std::make_unique<nettest::DevServerProcess>(std::vector<std::string>{});
    ASSERT_TRUE(server_->ok());
    delete g_pGameSock;
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", server_->gamePort()), 1);
    delete g_pGameData;
    g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameData->SetActive(true);
    g_pGameSock->ConnectionOK();
    // The server's version message makes the client log in with these.
    std::strcpy(g_pFaceID, "e2e");
    std::strcpy(g_pFaceName, "E2E");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The login runs inside recv: the version message arrives, the client answers with its
    // identity, and the result shows up in the log. The log line is the signal that the login is
    // done.
    while (!logContains("nRst: 1") && std::chrono::steady_clock::now() < end) {
      g_pGameData->recv();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(logContains("nRst: 1"));  // logged in
  }
  // Frames while the server answers in real time.
  bool playUntil(const std::function<bool()>& done, int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      // Unlike the login loop, nothing here calls recv; the answers have to be picked up by the
      // frame that step() runs.
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Destroyed after TearDown, so the server stays up for the whole test and is stopped by its
  // destructor.
  std::unique_ptr<nettest::DevServerProcess> server_;
};

TEST_F(BattleResultE2E, WonStageIsPostedAnsweredAndTheLobbyButtonLeaves) {
  Play play;
  play.world = 1;
  play.stage = 1;
  HelloWorld* layer = enterAndSetUp(play);
  ASSERT_NE(layer, nullptr);
  GameApp& a = app();
  a.m_nUserData[UserData::kReviewed] = 1;
  a.m_nStageSel[StageSel::kWorld1Stage] = 1;
  // World 1 starts with one stage entry holding a score of 1000; the win should raise it to 1500
  // and append a second entry.
  a.m_vtStage[0] = {ST_STAGE_INFO{0, 1, 0, 1, 0, 1, 1000, 0, 0, 10000}};
  layer->m_stageMission[0].m_nCleared = 1;
  layer->m_stageMission[1].m_nCleared = 1;
  layer->m_nKillScore = 1500;
  layer->m_nPlayGold = 20;
  layer->addChild(eng::Menu::create(), 20, 1655);  // the shop's result menu stands in
  layer->endStage();
  ASSERT_TRUE(playUntil([&] { return layer->m_bResultReady.get(); }));
  // A new player's 3000 gold plus the 20 picked up in this play.
  EXPECT_EQ(a.m_nUserData[UserData::kGold], 3020);
  EXPECT_EQ(a.m_vtStage[0][0].nScore, 1500);
  ASSERT_EQ(a.m_vtStage[0].size(), 2u);  // the next stage is open
  EXPECT_TRUE(layer->m_bRewardMedal);
  // A ready result does not yet mean a usable menu, so the button is pressed only once the menu is
  // enabled.
  ASSERT_TRUE(playUntil([&] {
    auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(1655));
    return menu && menu->isEnabled();
  }));
  layer->rankingMenuCallback(nullptr);
  // The scene change takes effect in the frames that follow the callback, not inside it.
  step(2);
  EXPECT_EQ(battle(), nullptr);
  ASSERT_NE(director().getRunningScene(), nullptr);
  EXPECT_NE(director().getRunningScene()->getChildByTag(kTagLobbyLayer), nullptr);
}

TEST_F(BattleResultE2E, EndlessRunEndsAtTheFallAndPosts) {
  Play play;
  play.stageMode = false;
  HelloWorld* layer = enterAndSetUp(play);
  ASSERT_NE(layer, nullptr);
  app().m_nUserData[UserData::kReviewed] = 1;
  layer->m_nWaveCount = 10;
  layer->m_nWave = 4;
  // The fraction is dropped from the score: 90 whole seconds times wave 4 gives 360, where 90.5
  // would give 362.
  layer->m_fPlayTime = 90.5f;
  layer->m_pBgSprite->setPosition(0, 160);
  layer->addChild(eng::Menu::create(), 20, 1655);
  layer->runBTGdie();
  // Waits for both the server's answer and the enabled menu, since either can come first.
  ASSERT_TRUE(playUntil([&] {
    auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(1655));
    return layer->m_bScoreAnswered && menu && menu->isEnabled();
  }));
  EXPECT_EQ(layer->m_nFinalScore, 90 * 4);
  // No gold was picked up in this run, so the new player's 3000 is unchanged.
  EXPECT_EQ(app().m_nUserData[UserData::kGold], 3000);
  EXPECT_EQ(layer->getChildByTag(500000002), nullptr);  // no failure alert
}
