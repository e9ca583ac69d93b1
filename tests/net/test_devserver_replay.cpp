// The development server without the network: a session's requests in, its answers out,
// as the fuzz seeds are recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/NetTestUtil.h"
#include "support/Frames.h"
#include "tools/devserver/DevServer.h"

namespace {

// Splits a replayed byte string into decoded messages, stopping at the first incomplete frame, so
// callers should check the count.
std::vector<SentMessage> frames(const std::string& bytes) {
  std::vector<SentMessage> out;
  for (size_t at = 0; at + 2 <= bytes.size();) {
    const size_t total = frameLength(bytes.substr(at, 2));
    // A length of 0 would never move `at` forward, and one past the end would read beyond the
    // string.
    if (total < 2 || at + total > bytes.size()) break;
    out.push_back(decodeFrame(bytes.data() + at, total));
    at += total;
  }
  return out;
}

// A first login: the closing zero is the flag that a relogin sets to 1.
std::string gameLogin() {
  return nettest::makeFrame(1, 0, [](CPacket& p) {
    p.SPText8("replay-1");
    p.SPText8("Replay");
    p.SPText16("");
    p.SPacket<uint8_t>(0);
  });
}

// Replay keeps the session between calls, so the login made by the first call still holds for the
// requests in the second.
TEST(DevServerReplayTest, AnswersALoggedInSessionInOrder) {
  DevServer server{DevOptions{}};
  auto login = frames(server.Replay(true, gameLogin()));
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(login[0].id, 1);
  EXPECT_EQ(login[0].sub, 0);
  EXPECT_EQ(login[0].body, std::string(1, '\x01'));

  // Two requests at once: both answered, the mail list first.
  const auto answers = frames(server.Replay(true, nettest::makeFrame(5, 0) + nettest::makeFrame(3, 1, [](CPacket& p) {
                                                   p.SPacket<uint8_t>(1);
                                                 })));
  // Other messages may come between the two answers, so the checks below look at the first and the
  // last instead of fixed positions.
  ASSERT_GE(answers.size(), 2u);
  EXPECT_EQ(answers.front().id, 5);
  EXPECT_EQ(answers.front().sub, 0);
  ASSERT_FALSE(answers.front().body.empty());
  // The body's first byte is the number of mails.
  EXPECT_GE(static_cast<uint8_t>(answers.front().body[0]), 1) << "a new player has the welcome gift";
  EXPECT_EQ(answers.back().id, 3);
  EXPECT_EQ(answers.back().sub, 1);
}

// The second call carries a valid login and still gets nothing, which shows that the closed state
// outlasts the call that caused it.
TEST(DevServerReplayTest, ARequestBeforeTheLoginClosesTheConnectionForGood) {
  DevServer server{DevOptions{}};
  EXPECT_EQ(server.Replay(true, nettest::makeFrame(5, 0)), "");
  EXPECT_EQ(server.Replay(true, gameLogin()), "") << "a closed connection answers nothing more";
}

// Replay's first argument picks the connection: false for login, true for game. A guest request on
// the first must not count as a login on the second, which still answers its own.
TEST(DevServerReplayTest, LoginAndGameConnectionsAreSeparate) {
  DevServer server{DevOptions{}};
  const auto link = frames(server.Replay(false, nettest::makeFrame(1, 1)));
  ASSERT_EQ(link.size(), 1u);
  EXPECT_EQ(link[0].id, 1);
  EXPECT_EQ(link[0].sub, 1);
  EXPECT_EQ(frames(server.Replay(true, gameLogin())).size(), 1u);
}

}  // namespace
