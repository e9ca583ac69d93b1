/*
 * Runs the client's sockets and dispatchers against a development server started as a child
 * process, whose flags choose how it misbehaves. A test calls start to launch the server and
 * connect the login socket, then pollUntil, which lets both dispatchers and the engine advance
 * until a condition holds. The connection state lives in globals, so SetUp has to wipe it before
 * each test. Once the lobby scene runs, refillLobby must place the fake layers again before a test
 * looks at their call logs.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "NetFixture.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

// The scene makeLobby built last. SetUp clears it, so inLobby cannot match a scene left by an
// earlier test.
eng::Scene* g_lobby = nullptr;
eng::Scene* makeLobby() { return g_lobby = eng::Scene::create(); }

class PollLayer : public eng::Layer {};

// The client from the login socket's connect on, against the development server.
class DevServerTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    placeAll();
    // The login road starts from a fresh guest, with no game socket yet.
    delete g_pGameSock;
    // Nulled at once because pollUntil and the tests take a non-null pointer as a live object. The
    // login chain has to create both game objects anew.
    g_pGameSock = nullptr;
    delete g_pGameData;
    g_pGameData = nullptr;
    std::memset(g_pFaceID, 0, sizeof g_pFaceID);
    std::memset(g_pFaceName, 0, sizeof g_pFaceName);
    app->m_bGuestChosen = 1;
    g_lobby = nullptr;
    SetLobbySceneMaker(makeLobby);
  }
  // A failed ASSERT here returns from start only, so the test body still goes on to its first
  // poll. The server must be up before the connect, since its port is known only then.
  void start(std::vector<std::string> args) {
    server = std::make_unique<nettest::DevServerProcess>(args);
    ASSERT_TRUE(server->ok());
    std::strcpy(g_pLoginServerIP, "127.0.0.1");
    g_nLoginServerPort = server->loginPort();
    ASSERT_EQ(g_pLoginSock->Connect(g_pLoginServerIP, g_nLoginServerPort), 1);
    g_pLoginData->SetActive(true);
  }
  // The title scene's poll: both dispatchers, one frame of the engine, a short sleep.
  bool pollUntil(const std::function<bool()>& done, int limitMs = 15000) {
    // The limit is real time on a monotonic clock, not simulated frames, because the server is a
    // separate process that runs at its own pace.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (g_pLoginData->IsActive()) g_pLoginData->recv();
      // The null test comes first because g_pGameData does not exist until the login chain has got
      // as far as the game server.
      if (g_pGameData && g_pGameData->IsActive()) g_pGameData->recv();
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One last look, so a condition met by the final round still counts although the time ran out.
    return done();
  }
  bool inLobby() { return g_lobby && director().getRunningScene() == g_lobby; }
  // Fake layers again, now in the lobby's scene.
  void refillLobby() {
    scene = director().getRunningScene();
    // Tests that call this expect logs without the login's entries, such as the empty intro log at
    // the end of the login chain test.
    placeAll();
  }

  std::unique_ptr<nettest::DevServerProcess> server;
};

TEST_F(DevServerTest, LoginChainRunsToTheLobby) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  EXPECT_STRNE(g_pFaceID, "");
  EXPECT_TRUE(app->m_bFacebookLinked);
  // Compares the whole log, so a repeated, missing or reordered status fails as well.
  EXPECT_EQ(intro->calls, (nettest::CallLog{"SetStatus 1", "SetStatus 2", "SetStatus 3"}));
  // A new player's defaults.
  EXPECT_EQ(app->m_nUserData[9], 3000);
  EXPECT_EQ(app->m_nUserData[10], 10);
  EXPECT_EQ(app->m_nTicket, 5);
  EXPECT_EQ(app->m_nWeaponState[1][0], 1);
  EXPECT_EQ(app->m_nWeaponState[1][3], 1);
  ASSERT_EQ(app->m_vtStage[0].size(), 1u);
  EXPECT_EQ(app->m_vtStage[0][0].nOpen, 1);
  EXPECT_EQ(g_vtRanker[0].size(), 4u);  // three friends and the player
  EXPECT_GT(app->m_nRankResetTimer, 0);
  EXPECT_TRUE(g_pGameSock->ConnectionCheck());
  EXPECT_TRUE(g_pLoginSock->m_bClosedByUser);
  refillLobby();

  // After the login: the mailbox, a gift and its follow-up pushes, the catalogue.
  auto send = [](uint16_t id, uint8_t sub, std::function<void(CPacket&)> body) {
    CPacket p;
    p.Create(id);
    p.SPacket(sub);
    body(p);
    g_pGameSock->OnSendMsg(&p);
  };
  send(5, 0, [](CPacket&) {});
  ASSERT_TRUE(pollUntil([&] { return !mailbox->calls.empty(); }));
  ASSERT_EQ(app->m_vtMail.size(), 3u);
  // Read before the gift is asked for, as the gift's arrival is seen only by the balance: 3000 at
  // the start has to become 3500.
  const int32_t gold = app->m_nUserData[9];
  send(5, 1, [&](CPacket& p) { p.SPacket<int32_t>(app->m_vtMail[0].nMailId); });
  ASSERT_TRUE(pollUntil([&] { return app->m_nUserData[9] == gold + 500; }));
  send(6, 0, [](CPacket& p) { p.SPacket<uint8_t>(1); });
  ASSERT_TRUE(pollUntil([&] { return !charge->calls.empty(); }));
  EXPECT_EQ(app->m_vtCharge[2].size(), 2u);
  EXPECT_TRUE(intro->calls.empty());
}

TEST_F(DevServerTest, EveryClientRequestGetsItsAnswer) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  app->m_bStageMode = true;
  struct Req {
    uint16_t id;
    uint8_t sub;
    std::vector<uint8_t> body;
    // Points at the log of the layer that should get the answer. The addresses are taken after
    // refillLobby, so they belong to the layers placed in the lobby scene.
    const nettest::CallLog* calls;
    std::string expect;  // the layer call the answer ends in
  };
  // The rows share one session and run in this order, so what an earlier request changed on the
  // server still holds for the later ones.
  const std::vector<Req> reqs = {
      {2, 4, {1}, &store->calls, "Start 1"},
      {2, 5, {255, 0}, &store->calls, "BuyItem 1 none"},
      {2, 6, {1}, &store->calls, "BuyWeapon rest 10"},
      {2, 7, {1, 1}, &store->calls, "Equip rest 2"},
      {3, 1, {1}, &stage->calls, "selectedStage1"},
      {3, 2, {2}, &stage->calls, "BuyStage rest 6"},
      {4, 0, {1, 0x10, 0x27, 0, 0, 50, 0}, &battle->calls, "ScorePost rest 18"},
      {4, 3, {4, 0x10, 0x27, 0, 0, 50, 0}, &battle->calls, "ScorePost rest 9"},
      {4, 2, {6, 2}, &battle->calls, "Usedingameitem"},
      {4, 4, {}, &battle->calls, "Review rest 5"},
      {5, 1, {0, 0, 0, 0}, &mailbox->calls, "ReciveItem rest 5"},
      {6, 1, {1, 1, 11}, &charge->calls, "ChargeBullet 1"},
  };
  // Must be in the item table before the loop starts; the 4/2 row sends this type, 6, as its first
  // byte.
  ST_ITEM_INFO item{};
  item.nType = 6;
  app->m_vtItemInfo.push_back(item);
  for (const Req& r : reqs) {
    CPacket p;
    p.Create(r.id);
    p.SPacket(r.sub);
    p.SPPacket(reinterpret_cast<const char*>(r.body.data()), static_cast<int>(r.body.size()));
    ASSERT_GT(g_pGameSock->OnSendMsg(&p), 0);
    // Several rows share a log, so the wait is for growth and not for a non-empty log. Counting
    // before the poll is early enough, as answers are dispatched inside pollUntil.
    const size_t before = r.calls->size();
    EXPECT_TRUE(pollUntil([&] { return r.calls->size() > before; }, 5000)) << r.id << "/" << int(r.sub);
    // The EXPECT above does not stop the test, and back() on an empty log would be undefined.
    if (r.calls->size() > before) {
      EXPECT_EQ(r.calls->back(), r.expect) << r.id << "/" << int(r.sub);
    }
  }
  // Stage play: the first clear of world 1 stage 1 opened stage 2 on the server.
  CPacket p;
  p.Create(2);
  p.SPacket<uint8_t>(3);
  g_pGameSock->OnSendMsg(&p);
  EXPECT_TRUE(pollUntil([&] { return app->m_vtStage[0].size() == 2; }, 5000));
  EXPECT_EQ(g_pGameSock->GetStatus(), DEF_XSOCK_NORMALSOCK);
}

TEST_F(DevServerTest, ByteAtATimeAndGarbageStillReachTheLobby) {
  start({"--byte-at-a-time", "--garbage-after", "2"});
  // Sixty seconds instead of the default fifteen, to leave room for frames that trickle in byte by
  // byte.
  EXPECT_TRUE(pollUntil([&] { return inLobby(); }, 60000));
}

TEST_F(DevServerTest, SilentGameServerEndsInTheDisconnectPopup) {
  start({"--silent"});
  // SetUp left g_pGameData null, so finding it active shows that the client has moved on from the
  // login server.
  ASSERT_TRUE(pollUntil([&] { return g_pGameData && g_pGameData->IsActive(); }));
  auto* layer = place<PollLayer>(7);
  // Bounded by the number of polls, not by time: the popup has to appear within 400 calls, with no
  // sleep between them.
  for (int i = 0; i < 400 && !layer->getChildByTag(500000001); ++i) CServerPoll::recv(layer);
  EXPECT_NE(layer->getChildByTag(500000001), nullptr);
  EXPECT_FALSE(inLobby());
}

TEST_F(DevServerTest, RefusingGameServerEndsInTheDisconnectPopup) {
  start({"--refuse"});
  ASSERT_TRUE(pollUntil([&] { return g_pGameData && g_pGameData->IsActive(); }));
  auto* layer = place<PollLayer>(7);
  // Here the bound is twenty real seconds, with a short pause between polls, instead of a fixed
  // number of calls.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!layer->getChildByTag(500000001) && std::chrono::steady_clock::now() < end) {
    CServerPoll::recv(layer);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_NE(layer->getChildByTag(500000001), nullptr);
}

TEST_F(DevServerTest, ClosedConnectionReconnectsAndLogsInAgain) {
  // Eight frames make the login chain; the ninth answer closes the connection.
  start({"--close-after", "9", "--ping-ms", "600000"});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  CPacket p;
  p.Create(5);
  p.SPacket<uint8_t>(0);
  g_pGameSock->OnSendMsg(&p);
  ASSERT_TRUE(pollUntil([&] { return !mailbox->calls.empty(); }));
  // Cleared after the ninth answer has come, so the reconnect lines looked for next must be
  // written from here on.
  clearLog();
  ASSERT_TRUE(pollUntil([&] { return logContains("nRst: 1"); }));
  EXPECT_TRUE(logContains("g_pGameSock->ERROR ReConnect"));
  EXPECT_EQ(g_pGameSock->GetStatus(), DEF_XSOCK_NORMALSOCK);
  // The relogin asks for nothing more.
  EXPECT_TRUE(intro->calls.empty());
  EXPECT_FALSE(g_pGameSock->m_bNoAnswer);
}

TEST_F(DevServerTest, MalformedClientFrameClosesTheConnection) {
  start({});
  // A plain socket beside the client's own, so the bytes reach the server without passing through
  // CPacket.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(server->loginPort()));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  const char garbage[] = {9, 0, 0x13, 0x37, 1, 2, 3, 4, 5};
  ASSERT_EQ(::send(fd, garbage, sizeof garbage, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof garbage));
  char buf[256];
  // Starts at 1 only to enter the loop. A 0 from recv is the server's orderly close and is what
  // the test wants; -1, an error or nothing to read after the wait, also ends the loop but fails
  // the check.
  ssize_t r = 1;
  for (int i = 0; i < 100 && r > 0; ++i) {
    nettest::waitReadable(fd, 100);
    r = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);  // the version frame, then the end
  }
  EXPECT_EQ(r, 0);
  ::close(fd);
}

}  // namespace
