// World 1 played as a new guest plays it: the development server and the game host as
// child processes, the host's scripted player taking every stage in order through the
// stage select and spending in the shop between plays what the plays earned.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "net/HostProcess.h"
#include "net/NetTestUtil.h"

namespace {

using nettest::grab;
using nettest::readAll;

class CampaignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zd-campaign-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(CampaignTest, ANewGuestClearsWorldOneWithWhatItsPlaysEarn) {
  constexpr int kStartGold = 3000;
  nettest::DevServerProcess server({"--verbose", "--tables", ZD_BINARY_DIR "/assets", "--gold",
                                    std::to_string(kStartGold), "--ping-ms", "50", "--state-file", path("state")},
                                   path("devserver.log"));
  ASSERT_TRUE(server.ok());
  // Terms, guest login, then the campaign from the lobby; world 1 takes about 45 game minutes.
  const std::vector<std::string> args = {"--writable", path("data"), "--port", std::to_string(server.loginPort()),
                                         "--seconds", "20000", "--fast", "--campaign", "1", "--login-as-guest"};
  const int status = nettest::runHost(args, path("host.out"), path("host.log"), 900);
  server.stop(3000);
  const std::string out = readAll(path("host.out"));
  const std::vector<std::string> lines = grab(out, "(campaign: .*)");
  ASSERT_EQ(status, 0) << ::testing::PrintToString(lines);

  // Every stage of world 1 won, in order, each after any lost tries of it.
  const std::vector<std::string> won = grab(out, "campaign: play \\d+, stage (1-\\d): won");
  EXPECT_EQ(won, (std::vector<std::string>{"1-1", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "1-8", "1-9"}))
      << ::testing::PrintToString(lines);
  EXPECT_NE(out.find("campaign: stage 2-1 is open"), std::string::npos) << ::testing::PrintToString(lines);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("every asked stage is won; gold spent (\\d+)"))) << out;
  const long spent = std::stol(m[1]);
  EXPECT_GT(spent, 0);

  // On the server: world 1 cleared with a score a stage, nothing of world 2 yet, so its
  // first stage is the open one; the gold the player counted as spent is what the server
  // charged, and the gold the stage select last showed is the server's.
  const std::string state = readAll(path("state"));
  ASSERT_EQ(grab(state, "(player )").size(), 1u) << state;
  ASSERT_TRUE(std::regex_search(
      state, m, std::regex("gold (\\d+) medals \\d+ endless \\d+ world1 ([-0-9,]+) world2 (\\S+) .* charged (\\d+) ")))
      << state;
  const std::vector<std::string> scores = grab(m[2].str() + ",", "([0-9]+),");
  ASSERT_EQ(scores.size(), 9u) << state;
  for (const std::string& s : scores) EXPECT_GT(std::stol(s), 0) << state;
  EXPECT_EQ(m[3], "-") << state;
  EXPECT_EQ(std::stol(m[4]), spent) << state;
  const std::vector<std::string> shown = grab(out, "gold (\\d+), medals \\d+ after it");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), m[1].str()) << state;
}

}  // namespace
