// The development server against clients that flood it or never read: a well-behaved
// client is still served at once, a stop signal is heard, memory stays bounded.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "NetTestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

int connectTo(int port, int receiveBuffer = 0) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Reads frames until one with this id and sub-id arrived; false when the time is up.
bool awaitMessage(int fd, std::string& in, uint16_t id, uint8_t sub, Clock::time_point deadline) {
  for (;;) {
    while (in.size() >= 2) {
      const size_t total = static_cast<uint8_t>(in[0]) | (static_cast<uint8_t>(in[1]) << 8);
      if (total < 5 || in.size() < total) break;
      CPacket p;
      const bool ok = p.Set(in.data(), total);
      in.erase(0, total);
      uint16_t gotId = 0;
      uint8_t gotSub = 0;
      p.RPacket(gotId);
      p.RPacket(gotSub);
      if (ok && gotId == id && gotSub == sub) return true;
    }
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    pollfd pfd{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&pfd, 1, static_cast<int>(left)) <= 0) return false;
    char buf[4096];
    const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
    if (r <= 0) return false;
    in.append(buf, static_cast<size_t>(r));
  }
}

// A player's login: the version on connect, then a guest account for the guest request.
// The time it took, or -1 when it did not finish within 10 s.
long long servedInMs(int port) {
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::seconds(10);
  const int fd = connectTo(port);
  if (fd < 0) return -1;
  std::string in;
  bool ok = awaitMessage(fd, in, 0, 1, deadline);
  const std::string guest = nettest::makeFrame(1, 1);
  ok = ok && ::send(fd, guest.data(), guest.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(guest.size()) &&
       awaitMessage(fd, in, 1, 1, deadline);
  ::close(fd);
  return ok ? std::chrono::duration_cast<milliseconds>(Clock::now() - start).count() : -1;
}

// Sends `bytes` over and over (or once) without blocking, until told to stop, the
// server drops the connection, or 30 s pass. Never reads.
class Sender {
 public:
  Sender(int port, std::string bytes, bool repeat, int receiveBuffer = 0)
      : fd_(connectTo(port, receiveBuffer)), thread_([this, b = std::move(bytes), repeat] { run(b, repeat); }) {}
  ~Sender() {
    stop_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool dropped() const { return dropped_; }
  bool connected() const { return fd_ >= 0; }

 private:
  void run(const std::string& bytes, bool repeat) {
    const auto end = Clock::now() + std::chrono::seconds(30);
    size_t at = 0;
    while (fd_ >= 0 && !stop_ && Clock::now() < end) {
      const ssize_t r = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        dropped_ = true;
        return;
      }
      if (r < 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        continue;
      }
      at += static_cast<size_t>(r);
      if (at == bytes.size()) {
        if (!repeat) return;
        at = 0;
      }
    }
  }
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> dropped_{false};
  std::thread thread_;
};

std::string repeated(const std::string& frame, size_t bytes) {
  std::string out;
  out.reserve(bytes + frame.size());
  while (out.size() < bytes) out += frame;
  return out;
}

// Peak resident memory of a process, in KiB.
long peakKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Far above what the server needs, far below what unbounded output reached.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakLimitKiB = 128 * 1024;
#else
constexpr long kPeakLimitKiB = 64 * 1024;
#endif

TEST(DevServerFloods, ABurstAndTwentyFloodersLeaveAPlayerServedAndTheStopHeard) {
  nettest::DevServerProcess server({});
  ASSERT_TRUE(server.ok());
  const std::string ping = nettest::makeFrame(0, 0);
  std::vector<std::unique_ptr<Sender>> senders;
  senders.push_back(std::make_unique<Sender>(server.loginPort(), repeated(ping, 4 << 20), false));
  for (int i = 0; i < 20; ++i)
    senders.push_back(std::make_unique<Sender>(server.loginPort(), repeated(ping, 64 << 10), true));
  for (auto& s : senders) ASSERT_TRUE(s->connected());
  std::this_thread::sleep_for(milliseconds(200));  // the floods are under way
  for (int i = 0; i < 3; ++i) {
    const long long took = servedInMs(server.loginPort());
    EXPECT_GE(took, 0) << "player " << i << " not served";
    EXPECT_LT(took, 1000) << "player " << i;
  }
  EXPECT_LT(peakKiB(server.pid()), kPeakLimitKiB);
  // Still flooded: the stop signal ends it promptly.
  EXPECT_TRUE(server.stop(2000));
}

TEST(DevServerFloods, ClientsThatNeverReadAreDropped) {
  const std::string log = ::testing::TempDir() + "devserver-never-reads.log";
  nettest::DevServerProcess server({}, log);
  ASSERT_TRUE(server.ok());
  const std::string login = nettest::makeFrame(1, 0, [](CPacket& p) {
    p.SPacket<uint8_t>(0);
    p.SPacket<uint8_t>(1);
    p.SPacket<uint8_t>(0);
    p.SPText8("never-reads");
    p.SPText8("N");
    p.SPText16("");
  });
  std::vector<std::unique_ptr<Sender>> senders;
  for (int i = 0; i < 4; ++i)
    senders.push_back(std::make_unique<Sender>(server.loginPort(), repeated(login, 64 << 10), true, 4096));
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  auto allDropped = [&] {
    for (auto& s : senders)
      if (!s->dropped()) return false;
    return true;
  };
  while (!allDropped() && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(20));
  EXPECT_TRUE(allDropped());
  const long long took = servedInMs(server.loginPort());
  EXPECT_GE(took, 0);
  EXPECT_LT(took, 1000);
  EXPECT_LT(peakKiB(server.pid()), kPeakLimitKiB);
  EXPECT_TRUE(server.stop(2000));
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  EXPECT_NE(text.str().find("the client does not read"), std::string::npos) << text.str();
}

}  // namespace
