// The social login: platform id, the user-information request, then the login road.
#include <gtest/gtest.h>

#include "net/CLoginData.h"
#include "LoginRoadFixture.h"

namespace {

// Checks the social login from the platform's answers through the user-information request to the
// lobby. Registered natives play the platform, and a local endpoint answers the request with a
// body the test chooses. A tap on the social item asks the platform, then the endpoint, and a
// login on the game's servers starts only if the body can be parsed. The tests also cover an
// answer that comes too late and a platform that refuses.
constexpr const char* kToken = "s3cr3t tok&en=x";
constexpr const char* kGood = R"({"id":"fb-4242","name":"Fay","picture":{"data":{"url":"https://127.0.0.1/fay.jpg"}}})";

class SocialLoginTest : public road::RoadFixture {
 protected:
  // By default the platform agrees, has an id ready and hands out kToken, so a test only replaces
  // the natives it wants to behave differently. The request goes to endpoint_ instead of the real
  // service.
  void SetUp() override {
    RoadFixture::SetUp();
    app().m_nUserData[UserData::kTermsAgreed] = 1;
    using eng::jni::Value;
    eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "CheckFacebookLogin", "(I)Z",
                             [](const std::vector<Value>&) { return Value::ofBool(true); });
    eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "getFacebookLoginId", "()Ljava/lang/String;",
                             [](const std::vector<Value>&) { return Value::ofText("fb-4242"); });
    eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME, "getAccessToken", "()Ljava/lang/String;",
                             [](const std::vector<Value>&) { return Value::ofText(kToken); });
    IntroLayer::settings().userInfoEndpoint = endpoint_.base();
  }
  void tapSocial() { tapIn(IntroLayer::kTagLoginMenu, 0); }
  // Searches for a part of a line. The tests also use it the other way round, to prove that
  // secrets are absent from the log.
  bool logMentions(const std::string& what) {
    for (const auto& l : logLines())
      if (l.find(what) != std::string::npos) return true;
    return false;
  }
  road::InfoEndpoint endpoint_;
};

TEST_F(SocialLoginTest, AnswersTable) {
  struct Row {
    const char* what;
    std::string body;
    bool loopbackAllowed;
    bool reachesLobby;
    const char* logged;
  };
  // The last row sends the good body again but forbids plain http to the loopback address, so only
  // the address rule can be what stops it.
  const Row rows[] = {
      {"good answer", kGood, true, true, "url = https://127.0.0.1/fay.jpg"},
      {"no picture URL", R"({"id":"fb-4242","name":"Fay","picture":{"data":{}}})", true, false, "Error parsing"},
      {"not JSON", "{\"id\": \"fb-4242\", ", true, false, "Error parsing"},
      {"plain http not switched on", kGood, false, false, "error buffer: address refused: https only"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    road::ServerChild server(serverLog(), {});
    ASSERT_TRUE(server.ok());
    // The rows share one process, so each must begin without the login session of the row before.
    IntroLayer::ResetLoginSession();
    app().m_bFacebookMode = false;  // each row is a first social login
    clearLog();
    trail_.clear();
    endpoint_.answer(r.body);
    eng::HttpClient::shared().settings().allowLoopbackHttp = r.loopbackAllowed;
    // The endpoint lives through all rows and keeps its requests, so a row compares against the
    // count from before its own tap.
    const size_t asked = endpoint_.requests().size();
    startTitle(server.loginPort());
    tapSocial();
    EXPECT_TRUE(app().m_bFacebookRequested);
    // A refused answer must be seen (its log line) before we watch the lobby not come.
    if (!r.reachesLobby) runReal([&] { return logMentions(r.logged); }, 60);
    // A lobby that should come gets up to 60 s. One that should not is watched for 3 s, since that
    // wait runs to its full length.
    const bool lobby = reachLobby(r.reachesLobby ? 60 : 3);
    EXPECT_EQ(lobby, r.reachesLobby);
    EXPECT_TRUE(logMentions(r.logged));
    if (r.loopbackAllowed) {
      ASSERT_EQ(endpoint_.requests().size(), asked + 1);
      // The token holds a space, an ampersand and an equals sign on purpose. They must arrive as
      // %20, %26 and %3D, otherwise the token would break the request line or split into further
      // parameters.
      EXPECT_EQ(endpoint_.requests().back(),
                "GET /v2.3/me?fields=id,name,picture&access_token=s3cr3t%20tok%26en%3Dx HTTP/1.1");
    }
    // Neither the token nor the address that carries it, nor the body, is logged.
    EXPECT_FALSE(logMentions("s3cr3t"));
    EXPECT_FALSE(logMentions("access_token"));
    EXPECT_FALSE(logMentions("\"picture\""));
    if (r.reachesLobby) {
      EXPECT_STREQ(g_pFaceID, "fb-4242");
      EXPECT_STREQ(g_pFaceName, "Fay");
      // The social id is an account already, so the login starts at 1/0 and no guest account is
      // requested with 1/1.
      EXPECT_EQ(server.count("login 1/0"), 1u);
      EXPECT_EQ(server.count("login 1/1"), 0u);
      EXPECT_EQ(trail_.front(), "CONNECTING...");
    } else {
      // The title keeps its loading icon and no login starts.
      EXPECT_TRUE(server.received().empty());
      EXPECT_FALSE(g_pLoginData->IsActive());
      ASSERT_NE(title(), nullptr);
      EXPECT_NE(title()->getChildByTag(IntroLayer::kTagLoading), nullptr);
    }
    // Takes the title down while this row's server still exists, as the server goes away at the
    // end of the loop body. The step lets the change of scene happen.
    director().replaceScene(eng::Scene::create());
    step();
  }
}

TEST_F(SocialLoginTest, AnAnswerForAReplacedTitleIsDropped) {
  endpoint_.answer(kGood);
  // The order creates the race on purpose: the request reaches the endpoint, the title is
  // replaced, and only then is the answer let go.
  endpoint_.holdAnswers();
  // No login server is needed, because a dropped answer must not lead to a login.
  startTitle(1);
  tapSocial();
  ASSERT_TRUE(runReal([this] { return !endpoint_.requests().empty(); }, 10));
  director().replaceScene(IntroLayer::scene());
  step();
  endpoint_.releaseAnswers();
  ASSERT_TRUE(runReal([this] { return logContains("onHttpRequestCompleted: the title is gone, answer dropped"); }, 10));
  EXPECT_FALSE(logContains("id = fb-4242"));
  EXPECT_FALSE(g_pLoginData->IsActive());
  // The new title must not show the text of a login that belonged to the old one.
  EXPECT_NE(status()->getString(), "CONNECTING...");
}

TEST_F(SocialLoginTest, ARefusedSocialLoginGivesTheMenuBackAndTheGuestReachesTheLobby) {
  using eng::jni::Value;
  size_t platformLogins = 0;
  eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "CheckFacebookLogin", "(I)Z",
                           [&](const std::vector<Value>&) {
                             ++platformLogins;
                             return Value::ofBool(false);
                           });
  eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "getFacebookLoginId", "()Ljava/lang/String;",
                           [](const std::vector<Value>&) { return Value::ofText(""); });
  road::ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  // A returning social-login player whose device no longer logs in.
  app().m_bFacebookMode = true;
  app().GameSaveData();
  // Removes the log line of the save made just above, so that the count of saves further down
  // holds only those the title makes.
  clearLog();
  startTitle(server.loginPort());
  eng::Menu* menu = dynamic_cast<eng::Menu*>(title()->getChildByTag(IntroLayer::kTagLoginMenu));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->isVisible());
  // The menu has to come back both visible and enabled; one without the other would leave the
  // player stuck.
  ASSERT_TRUE(runReal([&] { return menu->isVisible() && menu->isEnabled(); }, 5)) << dump();
  EXPECT_EQ(status()->getString(), IntroLayer::kSocialLoginFailed);
  EXPECT_TRUE(status()->isVisible());
  // An upper bound, so the title must give up after a limited number of tries instead of asking on
  // every poll.
  EXPECT_LE(platformLogins, static_cast<size_t>(IntroLayer::kSocialLoginTries) + 1);
  EXPECT_FALSE(app().m_bFacebookMode);
  size_t saves = 0;
  for (const auto& l : logLines()) saves += l.find("GameSaveData") != std::string::npos;
  EXPECT_EQ(saves, 1u) << "the save is written once, when the mode changes";

  // The title waits for the player now: no more platform logins.
  const size_t asked = platformLogins;
  // Lets a second pass with nothing to wait for; a title that kept polling would raise the
  // counter.
  runReal([] { return false; }, 1);
  EXPECT_EQ(platformLogins, asked);

  // The failed social login must leave nothing behind that blocks the guest road, which runs here
  // on the same title.
  tapGuestAndConfirm();
  ASSERT_TRUE(reachLobby()) << dump();
  EXPECT_EQ(server.count("login 1/1"), 1u);  // the guest account request
  EXPECT_STREQ(g_pFaceID, "guest-1");
}

}  // namespace
