/*
 * Builds the world a server-link test runs in and tears it down again. SetUp connects the client's
 * two global sockets to loopback peers in the same process, so a test can feed frames straight to
 * a dispatcher with toGame or toLogin, or let pollUntil receive real bytes and advance the engine.
 * The fake layers from placeAll record the calls that handlers make, and digest flattens those
 * calls, the application state and the sent requests into one string. The sockets and data objects
 * are globals, so each SetUp has to put them back into a known state.
 */
#include "NetFixture.h"

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "core/SceneRoad.h"
#include "engine/Director.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

void NetFixture::SetUp() {
  EngineFixture::SetUp();
  app = new GameApp();
  scene = newScene();
  // The loop variable is a plain char*, so sizeof would give the pointer's size; the length is
  // spelled out instead.
  for (char* s : {g_pFaceID, g_pFaceName, g_pAccount, g_pAccountName}) std::memset(s, 0, 256);
  std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
  std::strcpy(g_pFaceID, "me-1");
  std::strcpy(g_pFaceName, "Me");
  g_pGameData = new CGameData();
  g_pGameData->init();
  g_pGameSock = new CMobileSocket(300);
  g_pGameSock->InitBufferSize(8192);
  // Connect comes before accept on the same thread: the kernel completes the handshake from the
  // listen backlog, so neither call waits for the other.
  ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", gamePeer.port()), 1);
  ASSERT_TRUE(gamePeer.accept());
  ASSERT_EQ(g_pLoginSock->Connect("127.0.0.1", loginPeer.port()), 1);
  ASSERT_TRUE(loginPeer.accept());
  road::registerScene(road::SceneId::Lobby, nullptr);
}

void NetFixture::TearDown() {
  // Drops a lobby factory that a derived test may have registered, so the next test does not build
  // its scene.
  road::registerScene(road::SceneId::Lobby, nullptr);
  delete app;
  app = nullptr;
  EngineFixture::TearDown();
  // Pairs with the retain in place(). The layers stay valid through the engine's teardown even
  // when their scene was replaced long before.
  for (eng::Ref* r : held) r->release();
  held.clear();
}

void NetFixture::toGame(const std::string& frame) {
  CPacket p;
  // A failed ASSERT leaves only this helper: the frame is not dispatched, but the calling test
  // runs on.
  ASSERT_EQ(p.Set(frame.data(), frame.size()), 1);
  g_pGameData->ParsePacket(&p);
}

void NetFixture::toLogin(const std::string& frame) {
  CPacket p;
  ASSERT_EQ(p.Set(frame.data(), frame.size()), 1);
  g_pLoginData->ParsePacket(&p);
}

std::vector<std::string> NetFixture::ids(const std::vector<nettest::Message>& m) {
  std::vector<std::string> out;
  for (const auto& x : m) out.push_back(std::to_string(x.id) + "/" + std::to_string(x.sub));
  return out;
}

// Needs `scene` to be the running scene. After a scene change, set `scene` and call this again;
// the pointers then name the new layers while `held` keeps the old ones alive.
void NetFixture::placeAll() {
  intro = place<nettest::FakeIntro>(kTagIntroLayer);
  store = place<nettest::FakeStore>(kTagStoreLayer);
  stage = place<nettest::FakeStage>(kTagLobbyLayer);
  battle = place<nettest::FakeBattle>(kTagBattleLayer);
  mailbox = place<nettest::FakeMailBox>(kTagMailBoxLayer);
  charge = place<nettest::FakeCharge>(kTagChargeLayer);
}

// Call placeAll first, since the logs of all six layers are read. Compare digests only within one
// run, because the running scene is printed as an address.
std::string NetFixture::digest() {
  std::ostringstream o;
  for (int i = 0; i < GameApp::kUserData; ++i) o << app->m_nUserData[i] << ',';
  o << "|hp " << app->m_nHpLevel << " t " << app->m_nTicket << '/' << app->m_nTicketTimer << " reset "
    << app->m_nRankResetTimer << " my " << app->m_nMyStageRank << " fb " << app->m_bFacebookMode << '/'
    << app->m_bFacebookLinked << "|w";
  for (auto& row : app->m_nWeaponState)
    for (auto& v : row) o << v << ',';
  o << "|s";
  for (auto& list : app->m_vtStage)
    for (auto& s : list) o << s.nScore << ':' << s.nStage << ':' << s.nStar << ',';
  o << "|m";
  for (auto& m : app->m_vtMail) o << m.nMailId << ':' << m.pText1 << ':' << m.pText2 << ',';
  o << "|c";
  for (auto& list : app->m_vtCharge) {
    for (auto& c : list) o << int(c.nCode) << ':' << c.szName << ',';
    o << ';';
  }
  o << "|r";
  for (auto& list : g_vtRanker) {
    for (auto& r : list) o << r.rank << ':' << r.name << ':' << r.score << ',';
    o << ';';
  }
  o << "|id " << g_pFaceID << '/' << g_pFaceName << '/' << g_pAccount << '/' << g_pAccountName;
  o << "|game " << (g_pGameSock ? g_pGameSock->GetPort() : 0) << " active " << (g_pGameData && g_pGameData->IsActive());
  o << " login " << g_pGameSock->ConnectionCheck() << " closed " << int(g_pLoginSock->m_bClosedByUser);
  o << "|scene " << eng::Director::shared().getRunningScene();
  for (const nettest::CallLog* calls :
       {&intro->calls, &store->calls, &stage->calls, &battle->calls, &mailbox->calls, &charge->calls})
    for (const auto& c : *calls) o << '|' << c;
  // Reading drains the peers, so requests shown in one digest are missing from the next.
  for (const auto& m : sentToGame(10)) o << "|G" << m.id << '/' << int(m.sub) << ':' << m.body;
  for (const auto& m : sentToLogin(10)) o << "|L" << m.id << '/' << int(m.sub) << ':' << m.body;
  for (auto* n : intro->getChildren())
    if (n->getTag() >= 500000000) o << "|popup " << n->getTag();
  return o.str();
}

bool NetFixture::pollUntil(const std::function<bool()>& done, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    if (g_pLoginData->IsActive()) g_pLoginData->recv();
    // The game side is tested for null on every pass because startAsFreshGuest leaves it null
    // until the login creates it.
    if (g_pGameData && g_pGameData->IsActive()) g_pGameData->recv();
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last check, so a condition met by the final pass still counts.
  return done();
}

void NetFixture::startAsFreshGuest() {
  delete g_pGameSock;
  g_pGameSock = nullptr;
  delete g_pGameData;
  g_pGameData = nullptr;
  std::memset(g_pFaceID, 0, sizeof g_pFaceID);
  std::memset(g_pFaceName, 0, sizeof g_pFaceName);
  app->m_bGuestChosen = 1;
}
