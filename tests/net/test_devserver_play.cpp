// The development server's answers to the end of a play (4/0, 4/3, 4/4), spoken to
// over a plain socket after a game login.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "NetTestUtil.h"
#include "net/CPacket.h"

namespace {

// Shifting an unsigned copy keeps negative values exact: 500 becomes f4 01 00 00 and -1 becomes
// four ff bytes.
std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return s;
}
// The low two bytes of the 32-bit form, so 30001 (0x7531) becomes 31 75.
std::string le16(int16_t v) { return le32(v).substr(0, 2); }
std::string u8(int v) { return std::string(1, static_cast<char>(v)); }

// Keeps received bytes in in_ between calls, so whatever arrives behind a matched message is still
// there for the following next().
class GameClient {
 public:
  explicit GameClient(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
  }
  ~GameClient() { ::close(fd_); }
  bool ok() const { return ok_; }
  void send(uint16_t id, uint8_t sub, const std::string& body) {
    const std::string f = nettest::makeFrame(id, sub, [&](CPacket& p) {
      p.SPPacket(body.data(), static_cast<int>(body.size()));
    });
    (void)::send(fd_, f.data(), f.size(), MSG_NOSIGNAL);
  }
  // The next message with this id and sub-id (pings and others are skipped).
  bool next(uint16_t id, uint8_t sub, std::string& body, int timeoutMs = 3000) {
    // Just the polls that bring nothing count towards the timeout, 50 ms each, so the default 3000
    // ms means 60 of them. Time spent receiving is not counted.
    for (int waited = 0; waited < timeoutMs;) {
      while (in_.size() >= 2) {
        const size_t total = frameLength(in_);
        // A partial frame stays in the buffer until more bytes arrive. A length below 2 could not
        // even cover its own length field.
        if (total < 2 || in_.size() < total) break;
        // Decoding comes before the erase because it reads straight from the buffer's storage.
        const nettest::Message m = decodeFrame(in_.data(), total);
        in_.erase(0, total);
        if (m.id == id && m.sub == sub) {
          body = m.body;
          return true;
        }
      }
      pollfd pf{fd_, POLLIN, 0};
      if (::poll(&pf, 1, 50) == 1) {
        char buf[4096];
        const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
        if (r <= 0) return false;
        in_.append(buf, static_cast<size_t>(r));
      } else {
        waited += 50;
      }
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool ok_ = false;
  std::string in_;
};

}  // namespace

TEST(DevServerPlay, ScorePostsRecordsRewardsBoundsAndReviewOnce) {
  const std::string log = ::testing::TempDir() + "devserver_play.log";
  nettest::DevServerProcess server({}, log);
  ASSERT_TRUE(server.ok());
  GameClient c(server.gamePort());
  ASSERT_TRUE(c.ok());
  std::string body;
  // The login body by hand: two texts with one-byte lengths, an empty text as a two-byte zero
  // length, then a zero flag byte.
  c.send(1, 0, u8(2) + "p1" + u8(2) + "P1" + std::string(2, '\0') + u8(0));
  ASSERT_TRUE(c.next(1, 0, body));
  ASSERT_EQ(body, u8(1));

  const std::string noItem = u8(0) + u8(0) + u8(0);
  // The rows build on each other against one server, so their order matters. Gold goes to 3020
  // with the first clear's 20, to 3025 with the endless 5 and to 4025 with the review's 1000;
  // refused posts leave it alone.
  const struct {
    const char* what;
    uint8_t sub;
    std::string post, answer;
  } cases[] = {
      {"first clear: medal", 0, u8(1) + le32(500) + le16(20),
       u8(1) + u8(0) + le32(0) + le32(3020) + u8(1) + le32(11) + noItem},
      {"worse replay keeps the best", 0, u8(1) + le32(400) + le16(0),
       u8(1) + u8(0) + le32(0) + le32(3020) + u8(0) + le32(11) + noItem},
      {"locked stage", 0, u8(5) + le32(100) + le16(0), u8(0)},
      {"negative score", 0, u8(2) + le32(-1) + le16(0), u8(0)},
      {"gold no play earns", 0, u8(2) + le32(100) + le16(30001), u8(0)},
      {"endless score no play earns", 3, u8(3) + le32(100000000) + le16(5), u8(0) + le32(0) + le32(3020)},
      {"endless best past wave 10: gift", 3, u8(12) + le32(5000) + le16(5), u8(1) + le32(0) + le32(3025)},
      {"endless worse: no gift", 3, u8(12) + le32(10) + le16(0), u8(0) + le32(0) + le32(3025)},
      {"review reward", 4, "", u8(1) + le32(4025)},
      {"review reward only once", 4, "", u8(0) + le32(4025)},
  };
  for (const auto& k : cases) {
    c.send(4, k.sub, k.post);
    // Waiting for each answer before the next post keeps the running balances predictable.
    ASSERT_TRUE(c.next(4, k.sub, body)) << k.what;
    EXPECT_EQ(body, k.answer) << k.what;
  }
  // The best score is what the stage list reports.
  c.send(2, 3, "");
  ASSERT_TRUE(c.next(2, 3, body));
  // One world, number 0, with one stage, number 1, at 500: the replay's 400 did not replace it and
  // the refused posts added no stage.
  EXPECT_EQ(body, u8(1) + u8(0) + u8(1) + u8(1) + le32(500));

  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  EXPECT_NE(text.str().find("stage post refused (at 2, score -1"), std::string::npos);
  EXPECT_NE(text.str().find("endless post refused (at 3, score 100000000"), std::string::npos);
}
