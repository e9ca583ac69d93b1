/*
 * Tests the calls TavJniUse makes into Java and the natives that carry Java results back, using
 * the method table of eng::jni in place of a JVM. A test registers answers under a class path,
 * name and signature, calls the bridge, then looks at the return value, the recorded calls, the
 * log or the GameApp fields. Results coming in through natives:: are checked after a step(),
 * because a frame has to run before they land. The method table outlives a single test, so the
 * fixture empties it before and after. The JniSignature tests at the end work on eng::jni
 * directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/Natives.h"
#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Jni.h"
#include "net/NetGlobals.h"
#include "support/EngineFixture.h"

namespace {

using eng::jni::Value;
// These paths must match, character for character, what SetJavaClassPaths() installs, because a
// lookup compares the class path as text. An answer registered under a different path would count
// as missing.
constexpr const char* kBridge = "com/orv/game/kr/quarvelmain/TavJniMethod";
constexpr const char* kActivity = "com/orv/game/kr/quarvelmain/Quarvel";

class JniTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A leftover answer would turn a missing method into a present one, and leftover calls would
    // spoil the comparison of the whole call list.
    eng::jni::clearMethods();
    eng::jni::clearCalls();
    SetJavaClassPaths();
    app_ = new GameApp();
  }
  void TearDown() override {
    // The fixture owns the game object and deletes it while the engine fixture is still set up.
    delete app_;
    eng::jni::clearMethods();
    EngineFixture::TearDown();
  }
  // The value is captured by copy, so each call gets the same answer, whatever arguments it
  // passes.
  void answer(const char* cls, const char* name, const char* sig, Value v) {
    eng::jni::registerMethod(cls, name, sig, [v](const std::vector<Value>&) { return v; });
  }
  bool saveWritten() const { return eng::files::exists(writableDir() + "data\\GameData"); }
  GameApp* app_ = nullptr;
};

TEST_F(JniTest, MissingMethodsGiveTheFallbacks) {
  // The buffer starts with text so that the empty string expected below proves GetFackbookID
  // clears it even when it returns 0.
  char id[256] = "stale";
  EXPECT_EQ(TavJniUse::getLanguage(), 1);
  EXPECT_EQ(TavJniUse::getTelecom(), 1);
  EXPECT_EQ(TavJniUse::getRegID(), "");
  EXPECT_EQ(TavJniUse::getAccessToken(), "580917");
  EXPECT_EQ(TavJniUse::getDeviceUniqueId(), "580917");
  EXPECT_EQ(TavJniUse::GetFackbookID(id), 0);
  EXPECT_STREQ(id, "");
  EXPECT_TRUE(logContains("GetFackbookID return FALSE"));
  // These four return nothing, so there is no fallback to compare; they must simply get through
  // without a registered method and show up in the call list.
  TavJniUse::OpenUrl("https://example.invalid/terms");
  TavJniUse::callBuyItem(3, "crennick");
  TavJniUse::callLoadInterstitialAds();
  TavJniUse::callDisplayInterstitial();

  // Every lookup goes by class path, name and signature.
  const std::string b = kBridge, a = kActivity;
  // The vectors are compared whole, so order and number count too: ten bridge calls give ten
  // entries, although none of them found a method.
  EXPECT_EQ(eng::jni::calls(), (std::vector<std::string>{
                                   b + ".getLanguage ()I",
                                   b + ".getTelecom ()I",
                                   b + ".getRegID ()Ljava/lang/String;",
                                   b + ".getAccessToken ()Ljava/lang/String;",
                                   b + ".getDeviceUniqueId ()Ljava/lang/String;",
                                   a + ".getFacebookLoginId ()Ljava/lang/String;",
                                   a + ".UrlCall (Ljava/lang/String;)V",
                                   a + ".callBuyItem (ILjava/lang/String;)V",
                                   a + ".callLoadInterstitialAds ()V",
                                   a + ".callDisplayInterstitial ()V",
                               }));
}

TEST_F(JniTest, PresentMethodsAnswerAndReceiveTheirArguments) {
  // 0 and 3 differ from the fallback of 1, so these values can only have come from the registered
  // methods.
  answer(kBridge, "getLanguage", "()I", Value::ofInt(0));
  answer(kBridge, "getTelecom", "()I", Value::ofInt(3));
  answer(kBridge, "getAccessToken", "()Ljava/lang/String;", Value::ofText("tok-123"));
  answer(kActivity, "getFacebookLoginId", "()Ljava/lang/String;", Value::ofText("fb42"));
  std::vector<Value> bought;
  // The lambda refers to a local of this test, so the method may be called only while the test
  // body runs. TearDown drops it from the table.
  eng::jni::registerMethod(kActivity, "callBuyItem", "(ILjava/lang/String;)V", [&](const std::vector<Value>& args) {
    bought = args;
    return Value::none();
  });
  EXPECT_EQ(TavJniUse::getLanguage(), 0);
  EXPECT_EQ(TavJniUse::getTelecom(), 3);
  EXPECT_EQ(TavJniUse::getAccessToken(), "tok-123");
  char id[256];
  EXPECT_EQ(TavJniUse::GetFackbookID(id), 1);
  EXPECT_STREQ(id, "fb42");
  EXPECT_TRUE(logContains("GetFackbookID return TRUE"));
  TavJniUse::callBuyItem(2, TavJniUse::settings().storePayload);
  // Stops the test before the indexing below if the method was not reached or got another number
  // of arguments.
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_EQ(bought[0].number, 2);
  EXPECT_EQ(bought[1].text, "crennick");
}

TEST_F(JniTest, AMethodWithAnotherSignatureIsMissing) {
  // Class and name match and only the return type differs. Getting 1 instead of the registered 0
  // shows that the signature is part of the key.
  answer(kBridge, "getLanguage", "()J", Value::ofInt(0));
  EXPECT_EQ(TavJniUse::getLanguage(), 1);
}

TEST_F(JniTest, PlaceholderIsASetting) {
  TavJniUse::settings().missingIdText = "000000";
  EXPECT_EQ(TavJniUse::getAccessToken(), "000000");
  // settings() hands out shared state that lasts beyond this test. Without the reset to a default
  // BridgeSettings, later tests expecting "580917" would get "000000".
  TavJniUse::settings() = BridgeSettings();
  EXPECT_EQ(TavJniUse::getAccessToken(), "580917");
}

TEST_F(JniTest, LongIdIsCutToTheBuffer) {
  answer(kActivity, "getFacebookLoginId", "()Ljava/lang/String;", Value::ofText(std::string(300, 'x')));
  char buf[16];
  // With no zero byte in the buffer beforehand, a length of 15 needs a terminator written at index
  // 15: of the 300 characters, 15 are kept and the last byte ends the string.
  std::memset(buf, 'z', sizeof buf);
  EXPECT_EQ(TavJniUse::GetFackbookID(buf, sizeof buf), 1);
  EXPECT_EQ(std::strlen(buf), 15u);
}

// The first three flags set up the case: whether the Java method exists, what it answers, and
// whether the guest was marked as linked. The last three are expectations: the resulting mode,
// whether the save file appears, and whether the Facebook id and name move to the account.
struct LoginCase {
  const char* name;
  bool present;
  bool answer;
  bool linked;
  bool mode;
  bool saved;
  bool moved;
};

class LoginFackbookTest : public JniTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginFackbookTest, SetsModeAndMovesALinkedGuest) {
  const LoginCase& c = GetParam();
  if (c.present) answer(kActivity, "CheckFacebookLogin", "(I)Z", Value::ofBool(c.answer));
  std::strcpy(g_pFaceID, "face-1");
  std::strcpy(g_pFaceName, "Nick");
  std::memset(g_pAccount, 0, sizeof g_pAccount);
  app_->m_bFacebookLinked = c.linked;
  // The mode starts as the opposite of the expected one, so the check fails if LoginFackbook
  // leaves it alone.
  app_->m_bFacebookMode = !c.mode;
  TavJniUse::LoginFackbook();
  EXPECT_EQ(static_cast<bool>(app_->m_bFacebookMode), c.mode);
  // In the four cases the save file is written exactly when the mode ends up off. A missing method
  // behaves like the answer "no".
  EXPECT_EQ(saveWritten(), c.saved);
  // The move needs both a "yes" and the linked flag. It copies id and name to the account, empties
  // the sources and clears the flag, so a second login would not find it set.
  if (c.moved) {
    EXPECT_STREQ(g_pAccount, "face-1");
    EXPECT_STREQ(g_pAccountName, "Nick");
    EXPECT_STREQ(g_pFaceID, "");
    EXPECT_STREQ(g_pFaceName, "");
    EXPECT_FALSE(app_->m_bFacebookLinked);
  } else {
    EXPECT_STREQ(g_pFaceID, "face-1");
    EXPECT_STREQ(g_pAccount, "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginFackbookTest,
                         ::testing::Values(LoginCase{"missing", false, false, true, false, true, false},
                                           LoginCase{"no", true, false, true, false, true, false},
                                           LoginCase{"yes", true, true, false, true, false, false},
                                           LoginCase{"yesLinked", true, true, true, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PaymentCase {
  int result;
  const char* data;
  int state;
};

class PaymentTest : public JniTest, public ::testing::WithParamInterface<PaymentCase> {};

// State 2 needs result 0 together with the exact text "fail". Result 1 with the same text leaves
// 0, and so does "failed", which shows that the whole string is compared and not just its
// beginning.
TEST_P(PaymentTest, OnlyAFailedResultSetsTheState) {
  natives::resultInAppPayment(GetParam().result, GetParam().data);
  step();
  EXPECT_EQ(app_->m_nPaymentState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaymentTest,
                         ::testing::Values(PaymentCase{0, "fail", 2}, PaymentCase{1, "fail", 0},
                                           PaymentCase{0, "ok", 0}, PaymentCase{0, "failed", 0}));

TEST_F(JniTest, ConsumeResultIsStored) {
  natives::resultInAppConsume(false, "r0");
  step();
  EXPECT_EQ(app_->m_bConsumeOk, 0);
  EXPECT_EQ(app_->m_strConsumeResult, "r0");
  natives::resultInAppConsume(true, "r1");
  // This arrives after "r1" and before the same step(), yet "r1" is still stored afterwards, so a
  // pending item must not overwrite the consume result.
  natives::resultYetNotConsumeItem(true, "r2");
  natives::resultNoPayloadInAppPayment(5);
  step();
  EXPECT_EQ(app_->m_bConsumeOk, 1);
  EXPECT_EQ(app_->m_strConsumeResult, "r1");
  EXPECT_TRUE(logContains("resultNoPayloadInAppPayment() result : 5"));
}

TEST_F(JniTest, SecretsNeverReachTheLog) {
  // The texts passed through the bridge in either direction carry the same marker, so one search
  // per log line covers them.
  answer(kBridge, "getAccessToken", "()Ljava/lang/String;", Value::ofText("SECRET-TOKEN"));
  answer(kBridge, "getRegID", "()Ljava/lang/String;", Value::ofText("SECRET-PUSH"));
  TavJniUse::getAccessToken();
  TavJniUse::getRegID();
  TavJniUse::callBuyItem(1, "SECRET-PAYLOAD");
  natives::resultInAppPayment(0, "SECRET-PURCHASE");
  natives::resultInAppConsume(true, "SECRET-CONSUME");
  natives::resultYetNotConsumeItem(false, "SECRET-PENDING");
  step();
  // An empty log would let the loop below pass without checking anything.
  ASSERT_FALSE(logLines().empty());
  for (const std::string& line : logLines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
  // The item number may still be logged; it is the payload after it that has to stay out.
  EXPECT_TRUE(logContains("TavJniUse::callBuyItem( 1,"));
}

// For rows with ok set to false, params and result are fillers that the test does not compare.
struct SigCase {
  const char* sig;
  bool ok;
  size_t params;
  Value::Kind result;
};

TEST(JniSignature, ParsesTheSupportedForms) {
  const SigCase cases[] = {
      {"()I", true, 0, Value::Kind::Int},
      {"()Ljava/lang/String;", true, 0, Value::Kind::Text},
      {"(I)Z", true, 1, Value::Kind::Bool},
      {"(ILjava/lang/String;)V", true, 2, Value::Kind::Void},
      {"(Ljava/lang/Object;)V", false, 0, Value::Kind::Void},
      {"()J", false, 0, Value::Kind::Void},
      {"(I", false, 0, Value::Kind::Void},
      {"", false, 0, Value::Kind::Void},
  };
  for (const SigCase& c : cases) {
    std::vector<Value::Kind> params;
    Value::Kind result = Value::Kind::Void;
    EXPECT_EQ(eng::jni::parseSignature(c.sig, params, result), c.ok) << c.sig;
    if (c.ok) {
      EXPECT_EQ(params.size(), c.params) << c.sig;
      EXPECT_EQ(result, c.result) << c.sig;
    }
  }
}

TEST(JniSignature, ArgumentsThatDoNotFitAreRefused) {
  eng::jni::registerMethod("k", "m", "(I)V", [](const std::vector<Value>&) { return Value::none(); });
  // An empty optional means the call was refused, here because a text was given for an int
  // parameter. A void method that did run still returns an optional with a value, holding
  // Value::none(), so has_value() tells the two apart.
  EXPECT_FALSE(eng::jni::callStatic("k", "m", "(I)V", {Value::ofText("x")}).has_value());
  EXPECT_TRUE(eng::jni::callStatic("k", "m", "(I)V", {Value::ofInt(1)}).has_value());
  // There is no fixture here to clean up, so the test removes its own method from the shared
  // table.
  eng::jni::clearMethods();
}

}  // namespace
