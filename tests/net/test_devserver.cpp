#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/SceneRoad.h"
#include "NetFixture.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/CRequestTracker.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

eng::Scene* g_lobby = nullptr;
eng::Scene* makeLobby() { return g_lobby = eng::Scene::create(); }

class PollLayer : public eng::Layer {};

// The client from the login socket's connect on, against the development server.
class DevServerTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    placeAll();
    startAsFreshGuest();
    g_lobby = nullptr;
    road::registerScene(road::SceneId::Lobby, makeLobby);
  }
  void start(std::vector<std::string> args) {
    server = std::make_unique<nettest::DevServerProcess>(args);
    ASSERT_TRUE(server->ok());
    std::strcpy(g_pLoginServerIP, "127.0.0.1");
    g_nLoginServerPort = server->loginPort();
    ASSERT_EQ(g_pLoginSock->Connect(g_pLoginServerIP, g_nLoginServerPort), 1);
    g_pLoginData->SetActive(true);
  }
  bool inLobby() { return g_lobby && director().getRunningScene() == g_lobby; }
  // Fake layers again, now in the lobby's scene.
  void refillLobby() {
    scene = director().getRunningScene();
    placeAll();
  }

  std::unique_ptr<nettest::DevServerProcess> server;
};

TEST_F(DevServerTest, LoginChainRunsToTheLobby) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  EXPECT_STRNE(g_pFaceID, "");
  EXPECT_TRUE(app->m_bFacebookLinked);
  EXPECT_EQ(intro->calls, (nettest::CallLog{"SetStatus 1", "SetStatus 2", "SetStatus 3"}));
  // A new player's defaults.
  EXPECT_EQ(app->m_nUserData[UserData::kGold], 3000);
  EXPECT_EQ(app->m_nUserData[UserData::kMedals], 10);
  EXPECT_EQ(app->m_nTicket, 5);
  EXPECT_EQ(app->m_nWeaponState[WeaponState::kEquipped][0], 1);
  EXPECT_EQ(app->m_nWeaponState[WeaponState::kEquipped][3], 1);
  ASSERT_EQ(app->m_vtStage[0].size(), 1u);
  EXPECT_EQ(app->m_vtStage[0][0].nOpen, 1);
  EXPECT_EQ(g_vtRanker[0].size(), 4u);  // three friends and the player
  // The server lists the player with its own face id, so the lobby can mark the own row.
  for (const auto& list : {g_vtRanker[0], g_vtRanker[1]}) {
    ASSERT_FALSE(list.empty());
    EXPECT_STREQ(list.back().faceId, g_pFaceID);
    EXPECT_STREQ(list.back().name, g_pFaceName);
    EXPECT_EQ(list.back().rank, 4);
  }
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
  const int32_t gold = app->m_nUserData[UserData::kGold];
  send(5, 1, [&](CPacket& p) { p.SPacket<int32_t>(app->m_vtMail[0].nMailId); });
  ASSERT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kGold] == gold + 500; }));
  send(6, 0, [](CPacket& p) { p.SPacket<uint8_t>(1); });
  ASSERT_TRUE(pollUntil([&] { return !charge->calls.empty(); }));
  EXPECT_EQ(app->m_vtCharge[ChargeList::kMedals].size(), 2u);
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
    const nettest::CallLog* calls;
    std::string expect;  // the layer call the answer ends in
  };
  const std::vector<Req> reqs = {
      {2, 4, {1}, &store->calls, "Start 1"},
      {2, 5, {255, 0}, &store->calls, "BuyItem 1 none"},
      {2, 6, {1}, &store->calls, "BuyWeapon"},
      {2, 7, {1, 1}, &store->calls, "Equip 1"},
      {3, 1, {1}, &stage->calls, "selectedStage1"},
      {3, 2, {2}, &stage->calls, "BuyStage"},
      {4, 0, {1, 0x10, 0x27, 0, 0, 50, 0}, &battle->calls, "ScorePost"},
      {4, 3, {4, 0x10, 0x27, 0, 0, 50, 0}, &battle->calls, "ScorePost"},
      {4, 2, {6, 2}, &battle->calls, "Usedingameitem"},
      {4, 4, {}, &battle->calls, "Review 1"},
      {5, 1, {0, 0, 0, 0}, &mailbox->calls, "ReciveItem 1"},
      {6, 1, {1, 1, 11}, &charge->calls, "ChargeBullet 1"},
  };
  ST_ITEM_INFO item{};
  item.nType = 6;
  app->m_vtItemInfo.push_back(item);
  for (const Req& r : reqs) {
    CPacket p;
    p.Create(r.id);
    p.SPacket(r.sub);
    p.SPPacket(reinterpret_cast<const char*>(r.body.data()), static_cast<int>(r.body.size()));
    ASSERT_GT(g_pGameSock->OnSendMsg(&p), 0);
    const size_t before = r.calls->size();
    EXPECT_TRUE(pollUntil([&] { return r.calls->size() > before; }, 5000)) << r.id << "/" << int(r.sub);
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

// The shop spends play energy and adds capsule prizes on the device; the server's answers
// must leave room for that, and a later refresh must agree with what the shop shows.
TEST_F(DevServerTest, ShopAnswersLeaveTheDeviceSideBookkeepingToTheShop) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  for (int type : {0, 4}) {
    ST_ITEM_INFO item{};
    item.nType = static_cast<uint8_t>(type);
    app->m_vtItemInfo.push_back(item);
  }
  auto send = [](uint16_t id, uint8_t sub, std::vector<uint8_t> body) {
    CPacket p;
    p.Create(id);
    p.SPacket(sub);
    p.SPPacket(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
    ASSERT_GT(g_pGameSock->OnSendMsg(&p), 0);
  };
  auto answered = [&](const std::string& call) {
    return pollUntil([&] { return !store->calls.empty() && store->calls.back() == call; }, 5000);
  };

  // Game start from a full count: the answer carries the count before the spend.
  ASSERT_EQ(app->m_nTicket, 5);
  send(2, 4, {0});
  ASSERT_TRUE(answered("Start 1"));
  EXPECT_EQ(app->m_nTicket, 5);
  EXPECT_EQ(app->m_nTicketTimer, 0);
  send(2, 1, {});
  ASSERT_TRUE(pollUntil([&] { return app->m_nTicket == 4; }, 5000));
  EXPECT_GT(app->m_nTicketTimer, 1700);

  // Gold for eight capsules first (medals for gold, with the server's follow-up push).
  const int32_t start = app->m_nUserData[UserData::kGold];
  send(6, 1, {1, 1, 12});
  ASSERT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kGold] == start + 6000; }, 5000));

  // A capsule's answer names its prize; the balance is the one before a gold prize.
  const int32_t gold = app->m_nUserData[UserData::kGold];
  store->capsule = true;
  send(4, 2, {4, 1});
  ASSERT_TRUE(answered("BuyCapsule 1 item 0"));
  EXPECT_EQ(app->m_nUserData[UserData::kGold], gold - 500);
  const int32_t items = app->m_nUserData[UserData::kItem0Count];
  send(2, 0, {});
  ASSERT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kItem0Count] == items + 1; }, 5000));
  EXPECT_EQ(app->m_nUserData[UserData::kCapsules], 0) << "the capsule is opened, not stocked";
  for (int i = 0; i < 6; ++i) {
    send(4, 2, {4, 1});
    ASSERT_TRUE(pollUntil([&] { return store->calls.size() >= static_cast<size_t>(3 + i); }, 5000));
  }
  // The eighth capsule is the gold prize: the shop adds it to the balance it was sent.
  send(4, 2, {4, 1});
  ASSERT_TRUE(answered("BuyCapsule 1 item 4"));
  const int32_t sent = app->m_nUserData[UserData::kGold];
  send(2, 0, {});
  ASSERT_TRUE(pollUntil([&] { return app->m_nUserData[UserData::kGold] == sent + 10000; }, 5000));
}

// Opening a locked stage: the server tells a lack of medals apart from a refusal, charges what
// the stage select shows, and its next stage lists agree with the entry the client appended.
TEST_F(DevServerTest, StageOpeningAnswersAndListsMatchTheStageSelect) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  auto request = [&](uint16_t id, uint8_t sub, std::vector<uint8_t> body, const std::function<bool()>& done) {
    CPacket p;
    p.Create(id);
    p.SPacket(sub);
    p.SPPacket(reinterpret_cast<const char*>(body.data()), static_cast<int>(body.size()));
    ASSERT_GT(g_pGameSock->OnSendMsg(&p), 0);
    ASSERT_TRUE(pollUntil(done, 5000)) << id << "/" << int(sub);
  };
  auto openStage = [&](uint8_t code) {
    const size_t before = stage->calls.size();
    request(3, 2, {code}, [&] { return stage->calls.size() > before; });
  };
  ASSERT_EQ(app->m_vtStage[0].size(), 1u);  // stage 1-1 open, 1-2 locked
  struct Case {
    uint8_t code;
    uint8_t result;
    int32_t medals;
  };
  for (const Case& c : std::vector<Case>{{2, 1, 0}, {3, 2, 0}, {70, 0, 0}}) {
    openStage(c.code);
    EXPECT_EQ(stage->stageResult, c.result) << int(c.code);
    EXPECT_EQ(stage->stageMedals, c.medals) << int(c.code);
  }
  app->m_vtStage[0].clear();
  request(2, 3, {}, [&] { return app->m_vtStage[0].size() == 2; });
  EXPECT_EQ(app->m_vtStage[0][1].nOpen, 1);
}

// The shop tells refusals apart by their result: a weapon purchase short of gold (0) or of
// medals (2), and a stat level-up, whose every result but 2 counts as done.
TEST_F(DevServerTest, RefusalsUseTheResultsTheShopTellsApart) {
  start({});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  for (int weapon : {0, 2}) {
    ST_WEAPON_INFO rec{};
    rec.nWeaponId = static_cast<uint8_t>(weapon);
    rec.nLevel = 1;
    app->m_vtWeaponInfo.push_back(rec);
  }
  store->selected = 2;
  struct Case {
    uint8_t sub;
    std::vector<uint8_t> body;
    std::string answer;
    int selected = 2;  // the weapon the shop asked about
  };
  // A new player: 3,000 gold, 10 medals, weapons 0 and 3.
  const std::vector<Case> cases = {
      {5, {2, 1}, "upgrade 2 level 1"},  // weapon 2 is not owned
      {6, {2}, "BuyWeapon 2"},           // a medal weapon for 20 of 10 medals
      {6, {1}, "BuyWeapon 1"},           // gold weapons for 1,000 each
      {6, {4}, "BuyWeapon 1"},
      {6, {10}, "BuyWeapon 1"},
      {6, {11}, "BuyWeapon 0"},          // no gold left
      {5, {0, 2}, "upgrade 2 level 1", 0},  // owned, but no gold for the level
  };
  for (const Case& c : cases) {
    const size_t before = store->calls.size();
    store->selected = c.selected;
    CPacket p;
    p.Create(2);
    p.SPacket(c.sub);
    p.SPPacket(reinterpret_cast<const char*>(c.body.data()), static_cast<int>(c.body.size()));
    ASSERT_GT(g_pGameSock->OnSendMsg(&p), 0);
    ASSERT_TRUE(pollUntil([&] { return store->calls.size() > before; }, 5000)) << c.answer;
    const std::string got = c.sub == 6 ? "BuyWeapon " + std::to_string(store->weaponResult) : store->calls.back();
    EXPECT_EQ(got, c.answer) << int(c.sub) << " " << int(c.body[0]);
  }
  EXPECT_EQ(app->m_nUserData[UserData::kGold], 0);
  EXPECT_EQ(app->m_nUserData[UserData::kMedals], 10);
}

TEST_F(DevServerTest, ByteAtATimeAndGarbageStillReachTheLobby) {
  start({"--byte-at-a-time", "--garbage-after", "2"});
  EXPECT_TRUE(pollUntil([&] { return inLobby(); }, 60000));
}

TEST_F(DevServerTest, SilentGameServerEndsInTheDisconnectPopup) {
  start({"--silent"});
  ASSERT_TRUE(pollUntil([&] { return g_pGameData && g_pGameData->IsActive(); }));
  auto* layer = place<PollLayer>(7);
  for (int i = 0; i < 400 && !layer->getChildByTag(500000001); ++i) CServerPoll::recv(layer);
  EXPECT_NE(layer->getChildByTag(500000001), nullptr);
  EXPECT_FALSE(inLobby());
}

TEST_F(DevServerTest, RefusingGameServerEndsInTheDisconnectPopup) {
  start({"--refuse"});
  ASSERT_TRUE(pollUntil([&] { return g_pGameData && g_pGameData->IsActive(); }));
  auto* layer = place<PollLayer>(7);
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
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(server->loginPort()));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  const char garbage[] = {9, 0, 0x13, 0x37, 1, 2, 3, 4, 5};
  ASSERT_EQ(::send(fd, garbage, sizeof garbage, MSG_NOSIGNAL), static_cast<ssize_t>(sizeof garbage));
  char buf[256];
  ssize_t r = 1;
  for (int i = 0; i < 100 && r > 0; ++i) {
    nettest::waitReadable(fd, 100);
    r = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);  // the version frame, then the end
  }
  EXPECT_EQ(r, 0);
  ::close(fd);
}

}  // namespace

namespace {

struct FaultCase {
  const char* fault;
  uint8_t sub;
  std::vector<uint8_t> body;
  const char* failure;
};

class DevServerFaultTest : public DevServerTest, public ::testing::WithParamInterface<FaultCase> {};

// Each fault switch on the answer to one request, as the client's request tracker sees it.
TEST_P(DevServerFaultTest, SpoilsTheAnswerToItsRequest) {
  const FaultCase& c = GetParam();
  // Pings often enough that the fast polls here never take the link for dead.
  start({"--fault", c.fault, "--ping-ms", "100"});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  clearLog();
  CPacket p;
  p.Create(2);
  p.SPacket(c.sub);
  for (uint8_t b : c.body) p.SPacket(b);
  g_pGameSock->OnSendMsg(&p);
  CRequestTracker::shared().expect(2, c.sub, kTagStoreLayer);
  const std::string failed = "request 2/" + std::to_string(c.sub) + " failed: " + c.failure;
  EXPECT_TRUE(pollUntil([&] { return logContains(failed); }, 8000));
  EXPECT_FALSE(CRequestTracker::shared().outstanding());
  EXPECT_TRUE(store->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Switches, DevServerFaultTest,
                         ::testing::Values(FaultCase{"2/4:silent", 4, {0}, "no answer in time"},
                                           FaultCase{"2/4:close", 4, {0}, "connection lost"},
                                           FaultCase{"2/4:short", 4, {0}, "bad answer"},
                                           FaultCase{"2/4:unknown-sub", 4, {0}, "bad answer"},
                                           FaultCase{"2/5:misroute", 5, {0, 2}, "answer reaches no one"}));

// The store's answer to a start of play (2/4), sent from the lobby.
void askGameStart() {
  CPacket p;
  p.Create(2);
  p.SPacket<uint8_t>(4);
  p.SPacket<uint8_t>(0);
  g_pGameSock->OnSendMsg(&p);
}

TEST_F(DevServerTest, ALateAnswerComesAfterItsDelayAndIsTaken) {
  constexpr int kDelayMs = 400;
  start({"--fault", "2/4:late-400", "--ping-ms", "50"});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  const auto sent = std::chrono::steady_clock::now();
  askGameStart();
  CRequestTracker::shared().expect(2, 4, kTagStoreLayer, 1e6);
  ASSERT_TRUE(pollUntil([&] { return !store->calls.empty(); }, 5000));
  EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(kDelayMs));
  EXPECT_FALSE(CRequestTracker::shared().outstanding());
  EXPECT_FALSE(logContains("failed"));
}

TEST_F(DevServerTest, AnAnswerLaterThanItsTimeOutFailsTheRequestAndIsDropped) {
  start({"--fault", "2/4:late-1500", "--ping-ms", "50"});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  askGameStart();
  CRequestTracker::shared().expect(2, 4, kTagStoreLayer, 0.2);
  ASSERT_TRUE(pollUntil([&] { return logContains("request 2/4 failed: no answer in time"); }, 5000));
  EXPECT_TRUE(pollUntil([&] { return logContains("late answer 2/4 after its request failed, dropped"); }, 5000));
  EXPECT_TRUE(store->calls.empty());
}

TEST_F(DevServerTest, AFaultWithACountSpoilsOnlyThatManyRequests) {
  start({"--fault", "2/4:silent:1", "--ping-ms", "100"});
  ASSERT_TRUE(pollUntil([&] { return inLobby(); }));
  refillLobby();
  for (int round = 0; round < 2; ++round) {
    CPacket p;
    p.Create(2);
    p.SPacket<uint8_t>(4);
    p.SPacket<uint8_t>(0);
    g_pGameSock->OnSendMsg(&p);
    EXPECT_EQ(pollUntil([&] { return !store->calls.empty(); }, 1500), round == 1) << round;
  }
}

}  // namespace
