// The development server's top-up answers: energy and gold cost medals, and a store
// report is credited only against a sale in the store's ledger, each purchase id once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/SceneRoad.h"
#include "NetFixture.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

// Set by makeLobby when the login reaches the lobby. It outlives a test, so SetUp clears it; a
// stale pointer could be taken for the new scene.
eng::Scene* g_lobby = nullptr;
eng::Scene* makeLobby() { return g_lobby = eng::Scene::create(); }

class ChargeDevServerTest : public NetFixture {
 protected:
  // Logs in through the real login chain before each test. The fake layers are placed last,
  // because the login replaces the scene and the handlers look for them in the lobby.
  void SetUp() override {
    NetFixture::SetUp();
    startAsFreshGuest();
    g_lobby = nullptr;
    road::registerScene(road::SceneId::Lobby, makeLobby);
    ledger = writableDir() + "ledger";
    server = std::make_unique<nettest::DevServerProcess>(std::vector<std::string>{"--store-ledger", ledger});
    ASSERT_TRUE(server->ok());
    std::strcpy(g_pLoginServerIP, "127.0.0.1");
    g_nLoginServerPort = server->loginPort();
    // The base SetUp had linked this socket to loginPeer; connecting again moves it to the
    // development server.
    ASSERT_EQ(g_pLoginSock->Connect(g_pLoginServerIP, g_nLoginServerPort), 1);
    g_pLoginData->SetActive(true);
    ASSERT_TRUE(pollUntil([&] { return g_lobby && director().getRunningScene() == g_lobby; }));
    scene = director().getRunningScene();
    placeAll();
  }
  // Sends 6/1 and returns the answer the top-up layer got (-1: none).
  int buy(uint8_t tab, uint8_t code) {
    charge->tab = tab;
    CPacket p;
    p.Create(6);
    p.SPacket<uint8_t>(1);
    p.SPacket<uint8_t>(1);
    p.SPacket(tab);
    p.SPacket(code);
    g_pGameSock->OnSendMsg(&p);
    // The answer is received inside pollUntil, so counting the calls after the send does not miss
    // it.
    const size_t before = charge->calls.size();
    if (!pollUntil([&] { return charge->calls.size() > before; }, 5000)) return -1;
    const std::string& last = charge->calls.back();
    // The result is the last word of the logged call: "ChargeBullet 1" gives 1.
    return std::stoi(last.substr(last.rfind(' ') + 1));
  }
  // The temporary stream closes at the end of the statement, so the line is in the file before the
  // next request goes out. Appending keeps earlier sales.
  void sell(const std::string& id, int slot) { std::ofstream(ledger, std::ios::app) << id << ' ' << slot << '\n'; }

  std::string ledger;
  std::unique_ptr<nettest::DevServerProcess> server;
};

TEST_F(ChargeDevServerTest, StoreReportsAreCreditedOncePerSale) {
  // Expected balances are counted from what the login delivered.
  const int medals = app->m_nUserData[UserData::kMedals];
  EXPECT_EQ(buy(2, 21), 0);  // nothing sold yet
  sell("DEV.1", 0);
  sell("DEV.2", 1);
  struct Step {
    uint8_t code;
    int answer;
    int medalsAfter;
  };
  // Code 21 matches the sale in slot 0 and adds 10; code 22 matches slot 1 and adds 55, making 65.
  // Repeating either finds its sale used up, and 99 matches no sale.
  const Step steps[] = {{21, 1, medals + 10}, {21, 0, medals + 10}, {22, 1, medals + 65}, {22, 0, medals + 65},
                        {99, 0, medals + 65}};
  for (const Step& s : steps) {
    EXPECT_EQ(buy(2, s.code), s.answer) << int(s.code);
    if (s.answer == 1) {
      // The new balance can arrive after the answer, so it is polled for rather than read at once.
      EXPECT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kMedals] == s.medalsAfter; }, 5000)) << int(s.code);
    }
  }
  // The credited medals buy play energy: 4 medals for 5.
  EXPECT_EQ(buy(0, 2), 1);
  // 65 credited medals less the 4 spent leave 61 above the start.
  EXPECT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kMedals] == medals + 61; }, 5000));
}

}  // namespace
