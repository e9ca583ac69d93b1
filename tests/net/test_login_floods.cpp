// The login socket against a peer that floods it: empty frames are no answer, and
// closing never waits on a peer that keeps sending.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/CServerPoll.h"
#include "net/NetTestUtil.h"
#include "LoginRoadFixture.h"

namespace {

using road::RoadFixture;

class LoginFloodTest : public RoadFixture {};

// A frame holding a message id and nothing after it.
std::string idOnlyFrame(uint16_t id) {
  CPacket p;
  p.Create(id);
  p.End();
  return std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize());
}

TEST_F(LoginFloodTest, OnlyWholeMessagesCountAsAnAnswer) {
  const struct {
    const char* name;
    std::string frame;
    bool popup;  // the disconnect popup after 31 s of such frames, one a poll
  } cases[] = {
      {"bare length fields", std::string("\x02\x00", 2), true},
      {"headers without a message", std::string("\x05\x00\x70\x00\x00", 5), true},
      {"a message id without its sub-id", idOnlyFrame(200), true},
      {"whole messages of an unknown id", nettest::makeFrame(200, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nettest::TestPeer peer;
    startTitle(peer.port());
    if (title()->getChildByTag(IntroLayer::kTagTermsMenu)) agreeTerms();
    tapGuestAndConfirm();
    runFor(0.2f);
    ASSERT_TRUE(peer.accept());
    std::string flood;
    for (int i = 0; i < 400; ++i) flood += c.frame;  // more than one a poll for 31 s
    peer.write(flood);
    clearLog();
    runFor(31.0f);
    EXPECT_EQ(title()->getChildByTag(CServerPoll::kPopupBase + 2) != nullptr, c.popup) << dump();
    EXPECT_EQ(logContains("IntroLayer: the login server stopped answering"), c.popup);
    director().reset();
    IntroLayer::ResetLoginSession();
  }
}

TEST(LoginSocketClose, APeerThatKeepsSendingDoesNotHoldTheClose) {
  nettest::TestPeer peer;
  CMobileSocket sock(300);
  sock.InitBufferSize(8192);
  ASSERT_EQ(sock.Connect("127.0.0.1", peer.port()), 1);
  ASSERT_TRUE(peer.accept());
  std::atomic<bool> stop{false};
  // Sends for up to 5 s, or until the client is gone.
  std::thread sender([&] {
    const std::string chunk(4096, '\x02');
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stop && std::chrono::steady_clock::now() < end) {
      if (::send(peer.clientFd(), chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the client's buffer fills
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sock.CloseConn(), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  stop = true;
  sender.join();
  EXPECT_LT(took, std::chrono::seconds(2));
  EXPECT_EQ(sock.GetSocket(), -1);
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_SHUTDOWNEDSOCK);
}

}  // namespace
