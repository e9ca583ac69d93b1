// The login road end to end: title, development server, lobby.
#include <gtest/gtest.h>

#include "core/Popup.h"
#include "core/Util.h"
#include "core/TlsTestServer.h"
#include "engine/Files.h"
#include "engine/Sprite.h"
#include "engine/Platform.h"
#include "engine/TableView.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CServerPoll.h"
#include "net/StartScene.h"
#include "net/NetTestUtil.h"
#include "LoginRoadFixture.h"

namespace {

using road::RoadFixture;
using road::ServerChild;

// Runs the whole login against a child server process, or against a bare peer that accepts and
// stays silent. A test starts the title on the server's login port, taps through the terms and
// guest question, and waits for the lobby or a popup. The proof comes from three sides: the
// messages the server received, the status texts gathered in trail_, and the client's globals.
// Those globals and the app data outlive a scene, which is what the logout tests rely on.
class LoginRoadTest : public RoadFixture {
 protected:
  // Keeps the received messages that start with "login ", in order, and leaves out "login 0/0" so
  // that tests can compare the remaining steps exactly.
  std::vector<std::string> loginMessages(const ServerChild& server) {
    std::vector<std::string> out;
    for (const auto& m : server.received())
      if (m.rfind("login ", 0) == 0 && m != "login 0/0") out.push_back(m);
    return out;
  }
  bool loadingShown();  // the title's loading icon is up
  // The popup's frame sits at kPopupBase + 2 and its menu at + 4, where the tests tap item 0 to
  // exit. The title must be the running scene, as title() is used unchecked.
  bool disconnectShown() { return title()->getChildByTag(CServerPoll::kPopupBase + 2) != nullptr; }
  // A first-run guest logging in on the login server at `loginPort`.
  void guestLogin(int loginPort) {
    startTitle(loginPort);
    agreeTerms();
    tapGuestAndConfirm();
  }
  // A login server that accepts and never answers, left silent for `seconds`.
  void silentLoginServerFor(nettest::TestPeer& silent, float seconds) {
    guestLogin(silent.port());
    // Gives the title time to open its connection, so that there is one to accept.
    runFor(0.2f);
    ASSERT_TRUE(silent.accept());
    runFor(seconds);
  }
  // Returns as soon as the popup is up; the seconds are only the upper limit of the wait.
  bool disconnectWithin(float seconds) {
    return runReal([this] { return disconnectShown(); }, seconds);
  }
};

TEST_F(LoginRoadTest, FirstRunGuestReachesTheLobbyWithTheServersRanking) {
  ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  guestToLobby(server);

  // After the opening text come those of status steps 1, 2 and 3 in that order, so a skipped or
  // repeated step fails here.
  EXPECT_EQ(trail_, (std::vector<std::string>{"CONNECTING...", text(123), text(125), text(134)}));
  // A first-run guest has no account, so 1/1 asks for one before 1/0 logs in with it.
  EXPECT_EQ(loginMessages(server), (std::vector<std::string>{"login 1/1", "login 1/0", "login 2/0"}));
  EXPECT_EQ(app().m_nUserData[UserData::kTermsAgreed], 1);
  EXPECT_TRUE(app().m_bFacebookLinked);
  EXPECT_STREQ(g_pFaceID, "guest-1");
  // The login socket is closed for good; the game socket is logged in.
  EXPECT_TRUE(g_pLoginSock->m_bClosedByUser);
  EXPECT_LT(g_pLoginSock->GetSocket(), 0);
  EXPECT_TRUE(g_pGameSock->ConnectionCheck());

  // The lobby lists the server's endless ranking and the player below it.
  step(2);
  auto* table = dynamic_cast<eng::TableView*>(lobby()->getChildByTag(CCsceneRankingScene::kTagTable));
  ASSERT_NE(table, nullptr);
  std::vector<std::string> names;
  // In each cell the label with the name has tag 123 and the bar behind the row has tag 456. Row 3
  // is the player, after the three rankers.
  for (unsigned i = 0; i < 4; ++i) {
    eng::TableViewCell* cell = table->cellAtIndex(i);
    ASSERT_NE(cell, nullptr) << i;
    names.push_back(static_cast<eng::Label*>(cell->getChildByTag(123))->getString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "Mara", "Dok", "Guest1"}));
  // The server lists the player under its own face id: its row is the marked one.
  for (unsigned i = 0; i < 4; ++i) {
    auto* bar = dynamic_cast<eng::Sprite*>(table->cellAtIndex(i)->getChildByTag(456));
    ASSERT_NE(bar, nullptr) << i;
    EXPECT_EQ(bar->getPicture(), i == 3 ? "ranking_scene_ui/ranking_my_me_ui_bar.png"
                                        : "ranking_scene_ui/ranking_ui_bar.png")
        << i;
  }
}

TEST_F(LoginRoadTest, LogoutThenLoginAgainRunsTheWholeChain) {
  ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  guestToLobby(server);
  // Taken before the logout, so the check after the second login can ask for exactly one more game
  // login.
  const size_t gameLogins = server.count("game 1/0");

  // The settings' logout leads back to the logo scene, which leads to a new title.
  director().replaceScene(StartScene::scene());
  // Drops the first login's texts; the second run must then produce the same list from its
  // beginning.
  trail_.clear();
  ASSERT_TRUE(runReal([this] { return title() != nullptr; }, 10));
  // The new title must start from nothing: no finished connection, a closed game socket and an
  // empty ranking. Leftovers would make the second login look done before it ran.
  EXPECT_FALSE(IntroLayer::ConnectDone());
  EXPECT_FALSE(g_pGameSock->ConnectionCheck());
  EXPECT_LT(g_pGameSock->GetSocket(), 0);
  EXPECT_FALSE(g_pGameSock->m_bNoAnswer);
  EXPECT_TRUE(g_vtRanker[0].empty());
  tapIn(IntroLayer::kTagLoginMenu, 1);  // the linked guest account logs in at once
  ASSERT_TRUE(reachLobby()) << dump();
  EXPECT_EQ(trail_, (std::vector<std::string>{"CONNECTING...", text(123), text(125), text(134)}));
  EXPECT_EQ(server.count("game 1/0"), gameLogins + 1);
  // The total covers both runs through the chain.
  EXPECT_EQ(server.count("game 3/0"), 4u);
  EXPECT_STREQ(g_pFaceID, "guest-1");
  EXPECT_FALSE(g_pGameSock->m_bClosedByUser) << "a dropped game connection reconnects again";
  EXPECT_EQ(server.count("login 1/1"), 1u) << "the linked guest needs no second account";
}

TEST_F(LoginRoadTest, ANewLoginAfterALogoutStartsFromTheSaveWithTheSessionCleared) {
  ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  guestToLobby(server);
  GameApp& a = app();
  const int savedGold = a.m_nUserData[UserData::kGold];
  // Fixes the reference point: what is changed after this call exists only in memory. The gold
  // shows it, with savedGold in the file and savedGold + 777 in memory, so reading savedGold after
  // the logout proves a reload.
  a.GameSaveData();
  // What the session left behind: hand-overs, counters, carried items, an unsaved change.
  a.m_nWeaponTabRequest = 11;
  a.m_bGiftMode = true;
  a.m_nTicketExtra = 3;
  a.m_nTicketTimer = 99;
  a.m_nChargeTab = 2;
  for (int i = UserData::kItem0Count; i <= UserData::kItem9Count; ++i) a.m_nUserData[i] = 5;
  for (auto& item : a.m_nPlayItem) item = 1;
  a.m_nUserData[UserData::kGold] = savedGold + 777;
  a.m_nUserData[UserData::kGuideSupplyCrate] = 41;

  director().replaceScene(StartScene::scene());
  ASSERT_TRUE(runReal([this] { return title() != nullptr; }, 10));
  EXPECT_EQ(a.m_nWeaponTabRequest, 0);
  EXPECT_FALSE(a.m_bGiftMode);
  EXPECT_EQ(a.m_nTicketExtra, 0);
  EXPECT_EQ(a.m_nTicketTimer, 0);
  EXPECT_EQ(a.m_nChargeTab, 0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(a.m_nUserData[i], 0) << i;
  for (int i = 0; i < GameApp::kPlayItems; ++i) EXPECT_EQ(a.m_nPlayItem[i], 0) << i;
  EXPECT_EQ(a.m_nUserData[UserData::kGold], savedGold) << "read again from the save";
  EXPECT_EQ(a.m_nUserData[UserData::kGuideSupplyCrate], 0);
  // The agreement and the linked account must survive the reset, because the tap below expects a
  // login without terms popup or guest question.
  EXPECT_EQ(a.m_nUserData[UserData::kTermsAgreed], 1) << "the terms stay agreed";
  EXPECT_TRUE(a.m_bFacebookLinked);
  EXPECT_STREQ(g_pFaceID, "guest-1");

  tapIn(IntroLayer::kTagLoginMenu, 1);
  ASSERT_TRUE(reachLobby()) << dump();
  EXPECT_EQ(server.count("game 1/0"), 2u);
  // Checked a second time because the login's answers must not bring the carried items back
  // either.
  for (int i = 0; i < GameApp::kPlayItems; ++i) EXPECT_EQ(a.m_nPlayItem[i], 0) << i;
}

TEST_F(LoginRoadTest, ReturningGuestLogsInWithItsLinkedAccount) {
  ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  // Sets up by hand what an earlier guest login would have left: agreed terms, the linked flag,
  // and the face id and name.
  app().m_nUserData[UserData::kTermsAgreed] = 1;
  app().m_bFacebookLinked = true;
  std::strcpy(g_pFaceID, "guest-77");
  std::strcpy(g_pFaceName, "Guest77");
  startTitle(server.loginPort());
  EXPECT_EQ(title()->getChildByTag(IntroLayer::kTagTermsFrame), nullptr);
  tapIn(IntroLayer::kTagLoginMenu, 1);
  EXPECT_EQ(title()->getChildByTag(3241), nullptr) << "no guest question for a linked account";
  ASSERT_TRUE(reachLobby()) << dump();
  // No 1/1 here: a linked guest already has an account and goes straight to 1/0.
  EXPECT_EQ(loginMessages(server), (std::vector<std::string>{"login 1/0", "login 2/0"}));
  EXPECT_EQ(g_vtRanker[1].back().score, 0);
  // The player's entry is the last of the list, below the server's rankers.
  EXPECT_STREQ(g_vtRanker[0].back().name, "Guest77");
}

TEST_F(LoginRoadTest, LoginServerVersionMismatchShowsTheUpgradePopupThenExits) {
  ServerChild server(serverLog(), {"--login-version", "1.4"});
  ASSERT_TRUE(server.ok());
  startTitle(server.loginPort());
  agreeTerms();
  tapGuestAndConfirm();
  ASSERT_TRUE(runReal([this] { return title()->getChildByTag(44) != nullptr; }, 20)) << dump();
  EXPECT_EQ(static_cast<eng::Label*>(title()->getChildByTag(43))->getString(), text(35));
  // The popup alone must not end the program; the exit and the download page both belong to the
  // tap on OK.
  EXPECT_TRUE(exitCodes().empty());
  tapIn(44, 0);
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
  ASSERT_EQ(urlCalls_.size(), 1u);
  EXPECT_EQ(urlCalls_[0], IntroLayer::settings().downloadSite + "/Quarvel.apk");
  // The version is judged before the account request, so a refused client leaves no new guest
  // account on the server.
  EXPECT_EQ(server.count("login 1/1"), 0u);
}

TEST_F(LoginRoadTest, DuplicateLoginShowsItsPopupThenExits) {
  ServerChild server(serverLog(), {"--duplicate-login"});
  ASSERT_TRUE(server.ok());
  startTitle(server.loginPort());
  agreeTerms();
  tapGuestAndConfirm();
  // The title is checked for null on each poll, as the scene may change while the login is still
  // running.
  ASSERT_TRUE(runReal([this] { return title() && title()->getChildByTag(44) != nullptr; }, 20)) << dump();
  EXPECT_EQ(static_cast<eng::Label*>(title()->getChildByTag(43))->getString(), text(27));
  tapIn(44, 0);
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
  EXPECT_EQ(lobby(), nullptr);
}

TEST_F(LoginRoadTest, GameServerCloseAfterLoginReconnectsAndLogsInAgain) {
  // The login's eight game answers, then the server drops the connection.
  ServerChild server(serverLog(), {"--close-after", "8", "--ping-ms", "600000"});
  ASSERT_TRUE(server.ok());
  guestToLobby(server);
  // The count includes the first login, so 2 means exactly one relogin.
  ASSERT_TRUE(runReal([&] { return server.count("game 1/0") == 2; }, 20)) << "no second game login";
  // The condition is never true, so this simply lets one second pass in which a late popup or a
  // repeated request would show up.
  runReal([] { return false; }, 1);
  EXPECT_NE(lobby(), nullptr);
  EXPECT_EQ(lobby()->getChildByTag(CServerPoll::kPopupBase + 2), nullptr);
  EXPECT_EQ(server.count("game 2/0"), 1u) << "a relogin asks for nothing again";
  EXPECT_TRUE(exitCodes().empty());
}

TEST_F(LoginRoadTest, SilentLoginServerEndsInTheDisconnectPopup) {
  nettest::TestPeer silent;
  // Brackets the time limit: after about 29.2 s of silence there is no popup yet, and after about
  // 31.2 s there must be one.
  silentLoginServerFor(silent, 29.0f);
  EXPECT_FALSE(disconnectShown());
  runFor(2.0f);
  ASSERT_TRUE(disconnectShown()) << dump();
  EXPECT_TRUE(logContains("IntroLayer: the login server stopped answering"));
}

TEST_F(LoginRoadTest, SilentGameServerEndsInTheDisconnectPopup) {
  ServerChild server(serverLog(), {"--silent"});
  ASSERT_TRUE(server.ok());
  guestLogin(server.loginPort());
  ASSERT_TRUE(disconnectWithin(40)) << dump();
  // The login server did its part up to 2/0, so the popup comes from the silence of the game
  // server.
  EXPECT_EQ(server.count("login 2/0"), 1u);
  EXPECT_EQ(lobby(), nullptr);
  tapIn(CServerPoll::kPopupBase + 4, 0);
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
}

// A missing icon and a hidden one both count as not shown, so callers need not care how the title
// takes it down.
bool LoginRoadTest::loadingShown() {
  const eng::Node* icon = title()->getChildByTag(IntroLayer::kTagLoading);
  return icon && icon->isVisible();
}

TEST_F(LoginRoadTest, SilentLoginServerPopupTakesTheLoadingIconDown) {
  nettest::TestPeer silent;
  // Stops early, while the title still waits, to prove that the icon was up before the popup
  // replaces it.
  silentLoginServerFor(silent, 0.1f);
  EXPECT_TRUE(loadingShown());
  runFor(31.0f);
  ASSERT_TRUE(disconnectShown()) << dump();
  EXPECT_FALSE(loadingShown()) << dump();
}

TEST_F(LoginRoadTest, SilentGameServerPopupTakesTheLoadingIconDown) {
  ServerChild server(serverLog(), {"--silent"});
  ASSERT_TRUE(server.ok());
  guestLogin(server.loginPort());
  ASSERT_TRUE(disconnectWithin(40)) << dump();
  EXPECT_FALSE(loadingShown()) << dump();
}

TEST_F(LoginRoadTest, GameServerThatNeverGreetsEndsTheLoginWithinTheRequestTimeOut) {
  ServerChild server(serverLog(), {"--silent"});
  ASSERT_TRUE(server.ok());
  guestLogin(server.loginPort());
  // The 12 s are far below the 29 s for which a silent login server is still put up with, so a
  // separate, shorter limit has to end this wait.
  ASSERT_TRUE(disconnectWithin(12)) << dump();
  EXPECT_TRUE(logContains("IntroLayer: login step 0/1 failed (no answer in time)")) << dump();
}

// Adds a string parameter to the login fixture, so that the same test body runs once for each
// fault handed to the server.
class SpoiltLoginStepTest : public LoginRoadTest, public ::testing::WithParamInterface<const char*> {};

// A step of the login road on the game server answered wrong or not at all ends the wait.
TEST_P(SpoiltLoginStepTest, EndsInTheDisconnectPopup) {
  ServerChild server(serverLog(), {"--fault", GetParam()});
  ASSERT_TRUE(server.ok());
  guestLogin(server.loginPort());
  ASSERT_TRUE(disconnectWithin(15)) << dump();
  EXPECT_TRUE(logContains("IntroLayer: login step")) << dump();
  EXPECT_FALSE(loadingShown()) << dump();
  EXPECT_EQ(lobby(), nullptr);
  tapIn(CServerPoll::kPopupBase + 4, 0);
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
}

// Each value starts with the game message to spoil and then how: "2/2:short:1" cuts the answer to
// 2/2 short, and "2/0:silent:1" withholds the one to 2/0.
INSTANTIATE_TEST_SUITE_P(Steps, SpoiltLoginStepTest,
                         ::testing::Values("1/0:short:1", "2/0:silent:1", "2/2:short:1", "2/3:unknown-sub:1",
                                           "3/0:short:1"));

TEST_F(LoginRoadTest, LobbyRowsShowThePicturesTheServerPointsAt) {
  TlsTestServer pictures;
  ASSERT_TRUE(pictures.start()) << pictures.error();
  // The picture server brings its own certificate authority, so the downloader has to be told to
  // accept it or the TLS handshake fails.
  Tav::Util::downloadSettings().caBundle = pictures.caFile();
  // Every ranker's picture URL is <base>/<face id>.jpg; the test server answers the query-less path.
  ServerChild server(serverLog(), {"--picture-base", pictures.url("/pic.jpg?for=")});
  ASSERT_TRUE(server.ok());
  guestToLobby(server);
  step(2);
  auto* table = dynamic_cast<eng::TableView*>(lobby()->getChildByTag(CCsceneRankingScene::kTagTable));
  ASSERT_NE(table, nullptr);
  // Covers the three rankers only, whose pictures hang as a child of the row's bar. The fourth row
  // is the guest.
  for (unsigned i = 0; i < 3; ++i) {
    eng::Node* bar = table->cellAtIndex(i)->getChildByTag(456);
    ASSERT_FALSE(bar->getChildren().empty()) << i;
    EXPECT_NE(dynamic_cast<eng::Sprite*>(bar->getChildren().front()), nullptr);
  }
  for (const char* file : {"f-zed.jpg", "f-mara.jpg", "f-dok.jpg"})
    EXPECT_TRUE(eng::files::exists(writableDir() + file)) << file;
  // These settings are shared by the whole process, so later tests must not inherit this
  // certificate file.
  Tav::Util::downloadSettings() = Tav::DownloadSettings();
}

}  // namespace
