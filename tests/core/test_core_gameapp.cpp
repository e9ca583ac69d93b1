/*
 * Checks how GameApp is built and torn down, its calls into Java, its byte-coding helpers, and the
 * number types that keep their value masked in memory. Construction and ReleaseAll work largely
 * through globals such as g_pLoginSock and g_pGameApp, so the tests look at those after app() and
 * again after dropApp(). The weapon table is read while the object is being built, so files, class
 * paths and Java methods must be in place before the first app() call. The ProtectedValue tests
 * need no fixture, as those types stand on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/GameApp.h"
#include "core/ProtectedValue.h"
#include "core/TavJniUse.h"
#include "engine/Jni.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "support/CoreFixture.h"
#include "support/TableBuilder.h"

namespace {

class GameAppTest : public CoreFixture {
 protected:
  void putWeaponTable() {
    // One 65-byte record is enough here: the test that uses it cares that the table was read, not
    // what it holds.
    RecordBytes r(65);
    r.u8(1, 0);
    putAsset("data/Weapon.dat", TableBuilder(1).group(1).record(r).bytes());
  }
};

TEST_F(GameAppTest, ConstructionStartsFromZeroWithTheLoginLink) {
  // Leftover rows are put in the global lists first. Without them the check that every list is
  // empty would pass even if construction cleared nothing.
  g_vtRanker[0].push_back(RANKER_DATA{});
  g_vtRanker[2].push_back(RANKER_DATA{});
  GameApp& a = app();
  EXPECT_EQ(GameApp::shared(), &a);
  EXPECT_EQ(g_pGameApp, &a);
  for (int i = 0; i < GameApp::kUserData; ++i) EXPECT_EQ(a.m_nUserData[i], 0) << i;
  for (int row = 0; row < 6; ++row)
    for (int id = 0; id < GameApp::kWeapons; ++id) EXPECT_EQ(a.m_nWeaponState[row][id], 0);
  for (int i = 0; i < GameApp::kStageSel; ++i) EXPECT_EQ(a.m_nStageSel[i], 0);
  EXPECT_EQ(a.m_nTicket, 0);
  EXPECT_EQ(a.m_nRankResetTimer, 0);
  EXPECT_FALSE(a.m_bBgmOn);
  EXPECT_FALSE(a.m_bFacebookMode);
  // These two start at 99, so they must not be swept into a general clearing to 0.
  EXPECT_EQ(a.m_nMyStageRank, 99);
  EXPECT_EQ(a.m_nTestWeapon, 99);
  for (const auto& list : g_vtRanker) EXPECT_TRUE(list.empty());
  // ASSERT rather than EXPECT, because the next check goes through g_pLoginData.
  ASSERT_NE(g_pLoginSock, nullptr);
  ASSERT_NE(g_pLoginData, nullptr);
  EXPECT_FALSE(g_pLoginData->IsActive());
  EXPECT_EQ(g_pGameSock, nullptr);
  EXPECT_TRUE(logContains("InitWinsock"));
}

TEST_F(GameAppTest, LanguageIsAskedOnlyWhenTheWeaponTableWasRead) {
  g_nLanguage = 0;
  app();
  EXPECT_EQ(g_nLanguage, 0);  // no weapon table: no question
  EXPECT_TRUE(eng::jni::calls().empty());
  // The question is asked during construction, so the old object has to go before the new table
  // can have any effect.
  dropApp();

  putWeaponTable();
  app();
  EXPECT_EQ(g_nLanguage, 1);  // the Java side has no answer: English
  EXPECT_EQ(app().m_vtWeaponInfo.size(), 1u);
  dropApp();

  SetJavaClassPaths();  // the renderer start-up sets them before the object is made
  // The signature "()I" means no arguments and an int result, and both it and the class path have
  // to match what the caller looks up.
  eng::jni::registerMethod("com/orv/game/kr/quarvelmain/TavJniMethod", "getLanguage", "()I",
                           [](const std::vector<eng::jni::Value>&) { return eng::jni::Value::ofInt(0); });
  // 5 is neither the English fallback 1 nor the registered answer 0, so ending at 0 proves that
  // Java's answer was taken.
  g_nLanguage = 5;
  app();
  EXPECT_EQ(g_nLanguage, 0);
}

TEST_F(GameAppTest, DestructionDeletesEachSocketOnceAndClearsTheGlobals) {
  GameApp& a = app();
  // Construction leaves the game socket null, so the test supplies one. Teardown takes ownership
  // and deletes it together with the login socket.
  g_pGameSock = new CMobileSocket(300);
  for (int i = 0; i < 3; ++i) {
    // The mail list takes over both texts, which must come from new[]. The second is a one-byte
    // empty string, which needs freeing just like the longer one.
    char* t1 = new char[6];
    strcpy(t1, "gift");
    char* t2 = new char[1]{};
    a.m_vtMail.push_back(ST_MAIL_INFO{i, 1, 0, 10, t1, t2});
  }
  clearLog();
  dropApp();  // the sanitizer build catches a second delete or a leaked text
  EXPECT_EQ(g_pLoginSock, nullptr);
  EXPECT_EQ(g_pGameSock, nullptr);
  EXPECT_EQ(g_pLoginData, nullptr);
  EXPECT_EQ(g_pGameData, nullptr);
  EXPECT_EQ(g_pGameApp, nullptr);
  EXPECT_TRUE(logContains("ReleaseAll()"));

  // ReleaseAll on its own, then again: nothing left to delete.
  GameApp& b = app();
  b.ReleaseAll();
  // The second call has to find the pointers already null, otherwise it would delete the same
  // objects twice.
  b.ReleaseAll();
  EXPECT_EQ(g_pLoginSock, nullptr);
}

TEST_F(GameAppTest, ExitEndsTheDirector) {
  app().cJavaExit();
  EXPECT_TRUE(director().hasEnded());
}

TEST_F(GameAppTest, AdsGoToTheActivityAndAreSkippedWithoutIt) {
  SetJavaClassPaths();
  app().loadInterstitialAds();  // nothing registered: a quiet no-op
  int shown = 0;
  eng::jni::registerMethod("com/orv/game/kr/quarvelmain/Quarvel", "callDisplayInterstitial", "()V",
                           [&](const std::vector<eng::jni::Value>&) {
                             ++shown;
                             return eng::jni::Value::none();
                           });
  app().displayInterstitial();
  EXPECT_EQ(shown, 1);
}

TEST_F(GameAppTest, Base64AndPadding) {
  // The plain lengths cover each remainder modulo 3: one byte left over gives two '=', two give
  // one, none gives no padding. The last case is built with an explicit length because it holds a
  // zero byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\x00\x10", 3), "/wAQ"}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(GameApp::base64_encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), coded);
    std::vector<uint8_t> back = GameApp::base64_decode(coded);
    EXPECT_EQ(std::string(back.begin(), back.end()), plain);
  }
  // The line break is outside the alphabet and is skipped without disturbing the groups of four
  // around it.
  std::vector<uint8_t> noisy = GameApp::base64_decode("Zm9v\nYmFy");
  EXPECT_EQ(std::string(noisy.begin(), noisy.end()), "foobar");

  const uint8_t data[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(GameApp::pkcs7_size(5, 8), 8u);
  EXPECT_EQ(GameApp::pkcs7_size(8, 8), 16u);  // a whole block more when already aligned
  // Five bytes in blocks of 8 leave three to fill, and each of those holds the count 3. An aligned
  // input needs the extra block so that the last byte is a padding count there too.
  std::vector<uint8_t> padded = GameApp::to_pkcs7(data, 5, 8);
  EXPECT_EQ(padded, (std::vector<uint8_t>{1, 2, 3, 4, 5, 3, 3, 3}));
}

// --- protected values ---

TEST(ProtectedValueTest, BehavesAsThePlainType) {
  // Traced: 5 + 10 = 15, - 3 = 12, * 2 = 24, / 4 = 6. The postfix forms below return the old
  // value, so n runs 6, 7, 8, 7, 6.
  PInt n{5};
  n += 10;
  n -= 3;
  n *= 2;
  n /= 4;
  EXPECT_EQ(n, 6);
  EXPECT_EQ(n++, 6);
  EXPECT_EQ(++n, 8);
  EXPECT_EQ(n--, 8);
  EXPECT_EQ(--n, 6);
  EXPECT_TRUE(n > 5 && n < 7 && n == 6 && n != 7);
  EXPECT_EQ(true ? n : 5, 6);  // mixes with plain values
  EXPECT_EQ(n + 1, 7);
  int arr[10] = {};
  arr[n] = 1;  // usable as an index
  EXPECT_EQ(arr[6], 1);

  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  PInt m{-2147483647 - 1};
  EXPECT_EQ(m, -2147483647 - 1);
  PBool b;
  EXPECT_FALSE(b);
  b = true;
  EXPECT_TRUE(b);
  EXPECT_TRUE(!b == false);
  // 1L << 40 lies above the low 32 bits, so a mask that kept just half of the word would lose it.
  PLong l{1L << 40};
  l += 1;
  EXPECT_EQ(l, (1L << 40) + 1);
  PFloat f{1.5f};
  f += 0.25f;
  EXPECT_FLOAT_EQ(f, 1.75f);
  EXPECT_TRUE(f > 1.7f);
  PInt copy = n;
  n = 100;
  EXPECT_EQ(copy, 6);
  copy = n;
  EXPECT_EQ(copy, 100);
}

TEST(ProtectedValueTest, StoredBitsNeverShowTheValue) {
  PInt gold{10000};
  uint64_t first = gold.rawMasked();
  EXPECT_NE(first, uint64_t{10000});
  // The stored word is 64 bits wide, so the low half is checked separately: the value could sit
  // there in the clear while the whole word still differs.
  EXPECT_NE(static_cast<uint32_t>(first), 10000u);
  gold = 10000;  // writing the same value stores different bits
  EXPECT_NE(gold.rawMasked(), first);
  EXPECT_EQ(gold, 10000);
  PFloat f{2.0f};
  uint32_t plain;
  float two = 2.0f;
  // memcpy takes the bit pattern of the float. A cast would convert 2.0f to the integer 2 instead.
  memcpy(&plain, &two, 4);
  EXPECT_NE(static_cast<uint32_t>(f.rawMasked()), plain);
}

TEST(ProtectedValueTest, AnEditFromOutsideIsCaughtAndLogged) {
  std::vector<std::string> lines;
  eng::setLogSink([&](const std::string& l) { lines.push_back(l); });
  PInt medals{2000};
  // Poking the raw word bypasses assignment, so the next read finds it inconsistent, stores 0 and
  // logs one line.
  medals.rawPoke(medals.rawMasked() ^ 0x1);  // a memory editor flips a bit
  EXPECT_EQ(medals, 0);
  EXPECT_EQ(medals, 0);  // reset, not reported again
  // The sink holds a reference to the local vector and has to be removed before that goes out of
  // scope.
  eng::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("protected value"), std::string::npos);
  medals = 7;
  EXPECT_EQ(medals, 7);
}

}  // namespace
