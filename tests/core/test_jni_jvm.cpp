/*
 * Drives the bridge from a real JVM: a Java probe runs as a child process with the game library,
 * prints "key=value" lines, and the test compares them with the expected values. The JVM's error
 * output goes to a file in a temporary directory, which serves both as failure message and as the
 * log to search. The test is skipped without a JDK and in address-sanitized builds.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The check is nested because a compiler without __has_feature could not parse its use in the same
// condition as defined().
#define ZD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZD_ASAN)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Runs the probe in a JVM and returns its "key=value" lines.
std::map<std::string, std::string> runProbe(const std::string& dir, int& status) {
  std::map<std::string, std::string> values;
#ifdef ZD_JAVA_EXE
  // The cd makes java-stderr.txt land in the temporary directory, and timeout ends a JVM that
  // hangs after 60 seconds.
  const std::string cmd = "cd '" + dir + "' && timeout 60 '" ZD_JAVA_EXE "' -Xss1m -cp '" ZD_JAVA_CLASSES
                          "' com.orv.game.kr.quarvelmain.JniProbe '" ZD_LIBGAME "' '" ZD_JNIPROBE "' '" + dir +
                          "/' 2>java-stderr.txt";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    status = -1;
    return values;
  }
  char line[4096];
  while (fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // The split is at the first '=', so a value may contain more of them. Lines without one are
    // skipped, and a repeated key keeps its last value.
    const size_t eq = s.find('=');
    if (eq != std::string::npos) values[s.substr(0, eq)] = s.substr(eq + 1);
  }
  status = pclose(p);
#else
  (void)dir;
  status = -1;
#endif
  return values;
}

TEST(JniJvm, BridgeNamesSignaturesAndFallbacksEndToEnd) {
#ifndef ZD_JAVA_EXE
  GTEST_SKIP() << "built without a JDK";
#endif
  if (kSanitized) GTEST_SKIP() << "the JVM does not load a sanitized library without preloading its runtime";
  std::string dir = (std::filesystem::temp_directory_path() / "zd-jvm-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  int status = 0;
  auto v = runProbe(dir, status);
  std::ifstream err(dir + "/java-stderr.txt");
  std::stringstream errText;
  errText << err.rdbuf();
  ASSERT_EQ(status, 0) << errText.str();

  // A key the probe did not print reads as an empty string, so it fails its comparison instead of
  // throwing.
  EXPECT_EQ(v["vm"], "1");
  EXPECT_EQ(v["language"], "0");
  EXPECT_EQ(v["telecom"], "1");  // Java has getTelecom ()J only
  EXPECT_EQ(v["regid"], "push-1");
  EXPECT_EQ(v["token"], "580917");   // missing method
  EXPECT_EQ(v["device"], "580917");  // the method throws
  EXPECT_EQ(v["facebook"], "1:fb-");  // cut to the 4-byte buffer
  EXPECT_EQ(v["facebookMode"], "1");
  EXPECT_EQ(v["pending"], "0");  // no Java exception left behind
  EXPECT_EQ(v["javaCalls"], "check:1;url:https://example.invalid/terms;buy:3,crennick;ad;");
  EXPECT_EQ(v["main"], "payment:2,consume:1:receipt-1,scene:0,ended:0");
  EXPECT_EQ(v["alt"], "payment:2,consume:0:receipt-2,scene:0,ended:0");
  EXPECT_EQ(v["lobby"], "payment:2,consume:0:receipt-2,scene:2,ended:0");
  EXPECT_EQ(v["exit"], "payment:2,consume:0:receipt-2,scene:-1,ended:1");  // the ended director holds no scene
  // The purchase data and receipts stay out of the game's log.
  EXPECT_EQ(errText.str().find("receipt-1"), std::string::npos);
  EXPECT_EQ(errText.str().find("crennick"), std::string::npos);
  // With an error code, a failed cleanup does not throw and so cannot fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
