// The main road as the run command plays it: the development server and the game host
// as child processes, the host in --fast with the scripted player, from the logo through
// the guest login and the lobby into a stage 1-1 play (through the shop, or straight from
// the lobby with --battle --via-lobby) and into an endless play.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "net/HostProcess.h"
#include "net/NetTestUtil.h"

namespace {

using nettest::grab;
using nettest::inOrder;
using nettest::readAll;
using nettest::runHost;

class FullRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = std::filesystem::temp_directory_path() / ("zd-road-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

const std::vector<std::string> kLoginTaps = {"--login-as-guest"};

struct Road {
  const char* name;
  std::vector<std::string> args;  // from the lobby into the battle
  std::vector<std::string> scenes;
  std::vector<std::string> messages;  // received by the server, in this order
  const char* play;                   // the summary's mode and outcome
  bool stage;                         // a stage play to win, else an endless play to the fall
  const char* energy;                 // what the guest has left
  std::vector<std::string> serverArgs = {};

  // The same road against a server started with `args`.
  Road withServer(const char* newName, std::vector<std::string> args) const {
    Road r = *this;
    r.name = newName;
    r.serverArgs = std::move(args);
    return r;
  }
};

// The guest starts with 1000 gold and five play energies.
const Road kStageOneOne = {"StageOneOne",
                           {"--tap", "2/2000/0", "--tap", "2/102/0", "--tap", "2/412/1", "--tap", "3/2000/4"},
                           {"StartScene", "IntroLayer", "CCsceneRankingScene", "CCsceneStageScene", "CCSceneStore",
                            "HelloWorld", "CCsceneRankingScene"},
                           {"login <- 1/1", "login <- 2/0", "game <- 1/0", "game <- 2/0", "game <- 3/0", "game <- 2/4",
                            "game <- 4/0", "game <- 3/0"},
                           "stage play: won, ",
                           true,
                           "4"};
const Road kRoads[] = {
    kStageOneOne,
    // Straight from the lobby into the battle, past the shop: no energy is spent.
    {"BattleViaLobby",
     {"--battle", "1-1", "--via-lobby"},
     {"StartScene", "IntroLayer", "CCsceneRankingScene", "HelloWorld", "CCsceneRankingScene"},
     {"login <- 1/1", "login <- 2/0", "game <- 1/0", "game <- 2/0", "game <- 4/0", "game <- 3/0"},
     "stage play: won, ", true, "5"},
    {"Endless",
     {"--tap", "2/2000/1", "--tap", "3/2000/4"},
     {"StartScene", "IntroLayer", "CCsceneRankingScene", "CCSceneStore", "HelloWorld", "CCsceneRankingScene"},
     {"login <- 1/1", "login <- 2/0", "game <- 1/0", "game <- 2/0", "game <- 2/4", "game <- 4/3", "game <- 3/0"},
     "endless play: ", false, "4"},
    // The score answer 9 s late, within the result's 10 s wait: taken all the same.
    kStageOneOne.withServer("StageOneOneScoreAnswerLate", {"--fault", "4/0:late-9000"}),
};

// The first lobby's game time in a host's output; -1 when it never showed.
double lobbyAt(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex("host: scene CCsceneRankingScene \\(layer tag \\d+\\) at ([0-9.]+) s")))
    return -1;
  return std::stod(m[1]);
}

constexpr double kLoginGameSeconds = 12;  // the logo's 7 s and the guest login
// The request tracker logs only a failed request or an answer that came after its failure.
constexpr char kTrackerTrouble[] = "CRequestTracker:";

class FullRoadCases : public FullRoadTest, public ::testing::WithParamInterface<Road> {};

// Logo, title, terms, guest login, lobby, then the road's taps into a battle that the
// scripted player fights to its end, its score post and back to the lobby.
TEST_P(FullRoadCases, PlayedByTheScriptedPlayer) {
  const Road& road = GetParam();
  // Frequent pings keep the fast host's waits for one short (as the run command does).
  std::vector<std::string> serverArgs = {"--verbose", "--tables",      ZD_BINARY_DIR "/assets", "--gold", "1000",
                                         "--ping-ms", "50",      "--state-file", path("state")};
  serverArgs.insert(serverArgs.end(), road.serverArgs.begin(), road.serverArgs.end());
  nettest::DevServerProcess server(serverArgs, path("devserver.log"));
  ASSERT_TRUE(server.ok());
  // Game time: the login takes about 15 s, stage 1-1 about 4 minutes.
  std::vector<std::string> args = {"--writable", path("data"), "--port", std::to_string(server.loginPort()),
                                   "--seconds",  "900",        "--fast", "--autoplay",
                                   "--rest-from", "3",         "--stop-at", "CCsceneRankingScene"};
  args.insert(args.end(), kLoginTaps.begin(), kLoginTaps.end());
  args.insert(args.end(), road.args.begin(), road.args.end());
  const int status = runHost(args, path("host.out"), path("host.log"), 600);
  server.stop(3000);
  const std::string out = readAll(path("host.out"));
  ASSERT_EQ(status, 0) << out << readAll(path("host.log")).substr(0, 4000);

  EXPECT_TRUE(inOrder(grab(out, "host: scene (\\w+)"), road.scenes)) << out;
  const double lobby = lobbyAt(out);
  EXPECT_GT(lobby, 0) << out;
  EXPECT_LE(lobby, kLoginGameSeconds) << out;
  EXPECT_EQ(readAll(path("host.log")).find(kTrackerTrouble), std::string::npos) << "a request failed";
  const std::vector<std::string> messages = grab(readAll(path("devserver.log")), "devserver: (\\w+ <- \\d+/\\d+)");
  EXPECT_TRUE(inOrder(messages, road.messages)) << ::testing::PrintToString(messages);

  // The player saw the battle through: enemies shot and killed, and the HUD's score moved.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      out, m,
      std::regex(std::string(road.play) + "waves (\\d+), kills (\\d+), hits (\\d+), head shots \\d+, "
                                          "best combo \\d+, score (\\d+)")))
      << out;
  EXPECT_GE(std::stoi(m[1]), 1);
  EXPECT_GT(std::stoi(m[2]), 0) << out;
  EXPECT_GT(std::stoi(m[3]), 0);
  EXPECT_GT(std::stoi(m[4]), 0);

  // On the server: one guest, who spent one energy through the shop; a won stage banks its gold and keeps
  // its score, as the one cleared stage of world 1, so 1-2 is the open one; an endless
  // play keeps its best.
  const std::string state = readAll(path("state"));
  ASSERT_EQ(grab(state, "(player )").size(), 1u) << state;
  ASSERT_TRUE(std::regex_search(
      state, m, std::regex("ticket (\\d+) gold (\\d+) medals \\d+ endless (\\d+) world1 ([-0-9,]+) world2 ")))
      << state;
  EXPECT_EQ(m[1], road.energy) << state;
  if (road.stage) {
    EXPECT_GT(std::stoi(m[2]), 1000) << state;
    EXPECT_EQ(std::stoi(m[3]), 0) << state;
    EXPECT_TRUE(std::regex_match(m[4].str(), std::regex("[1-9][0-9]*"))) << state;
  } else {
    EXPECT_GT(std::stoi(m[3]), 0) << state;
    EXPECT_EQ(m[4], "-") << state;
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, FullRoadCases, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// What a host saw and the server received on one run of a road.
struct RoadRun {
  int status = -2;
  std::string out, log;
  std::vector<std::string> scenes;
  std::vector<std::string> messages;  // pings left out
};

// The endless road with the scripted player laying the gun down at once, against a server
// whose answer to the score post comes `delayMs` late; `dir` holds its files.
RoadRun playEndlessRoad(const std::filesystem::path& dir, bool fast, int delayMs) {
  std::filesystem::create_directories(dir);
  const auto file = [&](const char* name) { return (dir / name).string(); };
  RoadRun run;
  {
    nettest::DevServerProcess server({"--verbose", "--tables", ZD_BINARY_DIR "/assets", "--ping-ms", "50", "--fault",
                                      "4/3:late-" + std::to_string(delayMs)},
                                     file("devserver.log"));
    if (!server.ok()) return run;
    std::vector<std::string> args = {"--writable", file("data"), "--port", std::to_string(server.loginPort()),
                                     "--seconds", "400", "--autoplay", "--rest-from", "1", "--stop-at",
                                     "CCsceneRankingScene", "--tap", "2/2000/1", "--tap", "3/2000/4"};
    args.insert(args.end() - 4, kLoginTaps.begin(), kLoginTaps.end());
    if (fast) args.push_back("--fast");
    run.status = runHost(args, file("host.out"), file("host.log"), 280);
    server.stop(3000);
  }
  run.out = readAll(file("host.out"));
  run.log = readAll(file("host.log"));
  run.scenes = grab(run.out, "host: scene (\\w+)");
  for (const std::string& m : grab(readAll(file("devserver.log")), "devserver: (\\w+ <- \\d+/\\d+)"))
    if (m.find("<- 0/0") == std::string::npos) run.messages.push_back(m);
  return run;
}

class LateScoreAnswer : public FullRoadTest, public ::testing::WithParamInterface<int> {};

// The score answer comes late, by less than the result's 10 s wait: the fast host, which
// keeps real time while a request is outstanding, takes it as a host at 60 frames a second
// does, and both go the same way with the same requests.
TEST_P(LateScoreAnswer, FastAndRealTimeHostsGoTheSameWay) {
  const int delayMs = GetParam();
  auto realTime = std::async(std::launch::async, [&] { return playEndlessRoad(dir_ / "real-time", false, delayMs); });
  const RoadRun fast = playEndlessRoad(dir_ / "fast", true, delayMs);
  const RoadRun real = realTime.get();
  ASSERT_EQ(fast.status, 0) << fast.out;
  ASSERT_EQ(real.status, 0) << real.out;

  const std::vector<std::string> scenes = {"StartScene", "IntroLayer",  "CCsceneRankingScene",
                                           "CCSceneStore", "HelloWorld", "CCsceneRankingScene"};
  EXPECT_EQ(fast.scenes, scenes) << fast.out;
  EXPECT_EQ(real.scenes, scenes) << real.out;
  EXPECT_TRUE(inOrder(fast.messages, {"login <- 1/1", "game <- 1/0", "game <- 2/4", "game <- 4/3", "game <- 3/0"}))
      << ::testing::PrintToString(fast.messages);
  EXPECT_EQ(fast.messages, real.messages);
  for (const RoadRun* run : {&fast, &real}) {
    EXPECT_EQ(run->log.find(kTrackerTrouble), std::string::npos) << "the score answer was not taken";
    EXPECT_NE(run->out.find("host: endless play: "), std::string::npos) << run->out;
    EXPECT_GT(lobbyAt(run->out), 0) << run->out;
    EXPECT_LE(lobbyAt(run->out), kLoginGameSeconds) << run->out;
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, LateScoreAnswer, ::testing::Values(250, 1000, 9000),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

// The guest-login flag is the five title taps: the same taps, in order, into the lobby.
TEST_F(FullRoadTest, GuestLoginFlagTapsAsTheTitleTapsDo) {
  const std::vector<std::string> taps = {"--tap",  "1/21/0", "--tap",    "1/21/1", "--tap",
                                         "1/21/2", "--tap",  "1/2494/1", "--tap",  "1/3243/1"};
  std::vector<std::string> tapped[2];
  for (int flag = 0; flag < 2; ++flag) {
    nettest::DevServerProcess server({"--ping-ms", "50"}, path("devserver.log"));
    ASSERT_TRUE(server.ok());
    std::vector<std::string> args = {"--writable", path(flag ? "flag" : "taps"), "--port",
                                     std::to_string(server.loginPort()), "--seconds", "60", "--fast",
                                     "--stop-at", "CCsceneRankingScene"};
    if (flag)
      args.push_back("--login-as-guest");
    else
      args.insert(args.end(), taps.begin(), taps.end());
    const int status = runHost(args, path("host.out"), path("host.log"), 120);
    server.stop(3000);
    const std::string out = readAll(path("host.out"));
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(inOrder(grab(out, "host: scene (\\w+)"), {"IntroLayer", "CCsceneRankingScene"})) << out;
    tapped[flag] = grab(out, "host: tap (\\S+) ");
  }
  EXPECT_EQ(tapped[1], (std::vector<std::string>{"1/21/0", "1/21/1", "1/21/2", "1/2494/1", "1/3243/1"}));
  EXPECT_EQ(tapped[0], tapped[1]);
}

TEST_F(FullRoadTest, StopSceneNeverReachedEndsTheHostNonZero) {
  const int status =
      runHost({"--writable", path("data"), "--port", "1", "--seconds", "3", "--fast", "--stop-at", "HelloWorld"},
              path("host.out"), path("host.log"), 60);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, -1);  // it ended by itself
}

}  // namespace
