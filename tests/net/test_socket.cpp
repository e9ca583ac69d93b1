/*
 * Drives the client socket over a real loopback connection to a test peer. Each OnRead call is one
 * poll: it reconnects if the connection was dropped, sends what was kept, or takes one step in
 * reading a frame, first its two-byte length and then its body. The same calls advance the
 * counters that report silence and close an idle connection, so many tests simply count polls.
 * Connect must come before any sending, and the peer must accept each new connection, including
 * those made by a reconnect.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "NetTestUtil.h"

namespace {

using nettest::TestPeer;

std::string le16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// A frame of any total length T >= 5 with a valid header and a scrambled payload.
std::string rawFrame(unsigned total) {
  // The counts 3 and 5 written here must match those loaded into the codec below, or the receiver
  // would unscramble the payload wrongly.
  std::string f = le16(total) + std::string{0x70, 3, 5};
  std::string payload(total - 5, '\0');
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);
  CPacket codec;
  const char head[5] = {5, 0, 0x70, 3, 5};
  codec.Set(head, 5);
  codec.Encode(reinterpret_cast<uint8_t*>(payload.data()), static_cast<int>(payload.size()));
  return f + payload;
}

class SocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sock.InitBufferSize(8192);
    ASSERT_EQ(sock.Connect("127.0.0.1", peer.port()), 1);
    ASSERT_TRUE(peer.accept());
  }
  // Writes the bytes and polls once they can be read.
  int deliver(const std::string& bytes) {
    // Waiting until the bytes are readable keeps the poll from running before they arrive and
    // returning the no-data code.
    peer.write(bytes);
    nettest::waitReadable(sock.GetSocket());
    return sock.OnRead();
  }
  int pollReady() {
    nettest::waitReadable(sock.GetSocket());
    return sock.OnRead();
  }

  TestPeer peer;
  CMobileSocket sock{300};
};

TEST_F(SocketTest, ConnectStartsTheCounters) {
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_NORMALSOCK);
  EXPECT_EQ(sock.m_nWaitCnt, 1u);
  EXPECT_EQ(sock.m_nPingCnt, 200u);
  EXPECT_EQ(sock.GetReadState(), DEF_XSOCKSTATUS_READINGHEADER);
}

TEST_F(SocketTest, NoDataReturns129AndStillCounts) {
  EXPECT_EQ(sock.OnRead(), DEF_XSOCKEVENT_NODATA);
  EXPECT_EQ(sock.m_nWaitCnt, 2u);
  // While the wait count runs, the ping count stands still. At 0 the wait count is off and the
  // ping count advances instead, so it gains one over these two polls.
  sock.m_nWaitCnt = 0;
  EXPECT_EQ(sock.OnRead(), DEF_XSOCKEVENT_NODATA);
  EXPECT_EQ(sock.m_nPingCnt, 201u);
}

struct Arrival {
  const char* what;
  std::vector<std::string> chunks;  // one poll after each chunk
  // Return codes of all polls in order. There can be more of them than chunks, because a chunk
  // that completes the length and also holds body bytes takes two polls: the second part of f5
  // gives -124 and then -125.
  std::vector<int> codes;
  bool packetAtEnd;
};

TEST_F(SocketTest, ScriptedArrivals) {
  const std::string f5 = rawFrame(5), f9 = rawFrame(9);
  std::string badMagic = rawFrame(9);
  badMagic[2] = 0x11;
  const std::vector<Arrival> cases = {
      {"split length field", {f9.substr(0, 1), f9.substr(1, 1), f9.substr(2)}, {-124, -124, -125}, true},
      {"two parts of a length field, then the frame", {f5.substr(0, 1), f5.substr(1)}, {-124, -124, -125}, true},
      {"bare length field", {le16(2)}, {-125}, false},
      {"length 3", {le16(3) + "x"}, {-124, -125}, false},
      {"length 4", {le16(4) + "xy"}, {-124, -125}, false},
      {"length 5, empty payload", {f5}, {-124, -125}, true},
      {"wrong magic", {badMagic}, {-124, -125}, false},
      {"body in two parts", {f9.substr(0, 6), f9.substr(6)}, {-124, -124, -125}, true},
  };
  // All cases share one connection, so each must leave the reader at the start of a new frame. A
  // case without a packet also shows that the one from the case before is gone.
  for (const Arrival& a : cases) {
    std::vector<int> got;
    for (const std::string& chunk : a.chunks) {
      got.push_back(deliver(chunk));
      // Polls go on while bytes of this chunk wait behind a completed length field.
      while (got.back() == DEF_XSOCKEVENT_ONREAD && nettest::waitReadable(sock.GetSocket(), 0))
        got.push_back(sock.OnRead());
    }
    EXPECT_EQ(got, a.codes) << a.what;
    EXPECT_EQ(sock.GetRcvDataPointer() != nullptr, a.packetAtEnd) << a.what;
    EXPECT_EQ(sock.GetReadState(), DEF_XSOCKSTATUS_READINGHEADER) << a.what;
  }
}

TEST_F(SocketTest, LargestFrameIsTakenAndOneMoreByteIsRefused) {
  // The buffer of 8,192 bytes holds what follows the two length bytes, which gives 8,194 in all.
  // Without the five header bytes, 8,189 are left as payload.
  const std::string ok = rawFrame(8194);
  peer.write(ok);
  int r = DEF_XSOCKEVENT_ONREAD;
  for (int i = 0; i < 100 && r != DEF_XSOCKEVENT_READCOMPLETE; ++i) r = pollReady();
  ASSERT_EQ(r, DEF_XSOCKEVENT_READCOMPLETE);
  ASSERT_NE(sock.GetRcvDataPointer(), nullptr);
  EXPECT_EQ(sock.GetRcvDataPointer()->GetPacketSize(), 8189);

  // The length alone is enough for the refusal; the rest of the frame is never sent.
  EXPECT_EQ(deliver(le16(8195) + "\x70\x03\x05"), DEF_XSOCKEVENT_MSGSIZETOOLARGE);
  // The stream is out of step: the connection is dropped and made again on the next poll.
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_SHUTDOWNEDSOCK);
  EXPECT_EQ(sock.OnRead(), 0);
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_NORMALSOCK);
  EXPECT_TRUE(peer.accept());
}

TEST_F(SocketTest, TwoFramesInOneReadNeedTwoPolls) {
  peer.write(rawFrame(7) + rawFrame(12));
  std::vector<uint16_t> sizes;
  // A poll takes at most one frame even when both have arrived. The sizes leave out the header: 7
  // - 5 = 2 and 12 - 5 = 7.
  for (int i = 0; i < 20 && sizes.size() < 2; ++i)
    if (pollReady() == DEF_XSOCKEVENT_READCOMPLETE) sizes.push_back(sock.GetRcvDataPointer()->GetPacketSize());
  EXPECT_EQ(sizes, (std::vector<uint16_t>{2, 7}));
}

TEST_F(SocketTest, PeerCloseDuringLengthAddsToThePingCount) {
  peer.closeClient();
  EXPECT_EQ(pollReady(), DEF_XSOCKEVENT_SOCKETCLOSED);
  // Being closed while waiting for a length adds 200 to the starting 200.
  EXPECT_EQ(sock.m_nPingCnt, 400u);
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_SHUTDOWNEDSOCK);
  EXPECT_EQ(sock.OnRead(), 0);  // reconnects, reads nothing
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_NORMALSOCK);
  EXPECT_TRUE(peer.accept());
}

TEST_F(SocketTest, PeerCloseDuringBodyDoesNotAddToThePingCount) {
  EXPECT_EQ(deliver(rawFrame(20).substr(0, 4)), DEF_XSOCKEVENT_ONREAD);
  if (sock.GetReadState() == DEF_XSOCKSTATUS_READINGBODY) pollReady();  // the two bytes behind
  // An empty read inside a body gives the error code, not the no-data code, yet the connection
  // stays open.
  EXPECT_EQ(sock.OnRead(), DEF_XSOCKEVENT_SOCKETERROR);                // nothing more yet
  peer.closeClient();
  EXPECT_EQ(pollReady(), DEF_XSOCKEVENT_SOCKETCLOSED);
  EXPECT_EQ(sock.m_nPingCnt, 200u);
}

TEST_F(SocketTest, WaitCountSetsNoAnswerAfter300Polls) {
  // The count starts at 1 and the limit of 300 must be exceeded, not just reached, before the flag
  // is set.
  for (int i = 0; i < 299; ++i) sock.OnRead();
  EXPECT_EQ(sock.m_nWaitCnt, 300u);
  EXPECT_FALSE(sock.m_bNoAnswer);
  sock.OnRead();
  EXPECT_EQ(sock.m_nWaitCnt, 301u);
  EXPECT_TRUE(sock.m_bNoAnswer);
}

TEST_F(SocketTest, PingCountClosesAfter500Polls) {
  // Turns the wait count off so that the ping count runs; 500 is still allowed, and the poll after
  // it closes the connection.
  sock.m_nWaitCnt = 0;
  sock.m_nPingCnt = 499;
  sock.OnRead();
  EXPECT_EQ(sock.m_nPingCnt, 500u);
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_NORMALSOCK);
  sock.OnRead();
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_SHUTDOWNEDSOCK);
  EXPECT_EQ(sock.GetSocket(), -1);
  EXPECT_FALSE(sock.m_bClosedByUser);
  EXPECT_EQ(sock.OnRead(), 0);
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_NORMALSOCK);
  EXPECT_EQ(sock.m_nWaitCnt, 1u);  // counting again after a silent spell
}

TEST_F(SocketTest, CloseConnStopsReconnects) {
  EXPECT_EQ(sock.CloseConn(), 0);
  EXPECT_TRUE(sock.m_bClosedByUser);
  EXPECT_EQ(sock.CloseConn(), -1);
  // The user's close holds back the reconnect that follows other kinds of close.
  for (int i = 0; i < 3; ++i) sock.OnRead();
  EXPECT_EQ(sock.GetStatus(), DEF_XSOCK_SHUTDOWNEDSOCK);
  EXPECT_EQ(sock.GetSocket(), -1);
}

TEST_F(SocketTest, SendingFinishesThePacket) {
  CPacket p;
  p.Create(3);
  p.SPacket<uint8_t>(0);
  p.SPacket<uint8_t>(1);
  // The packet was never finished by the test, so the send does it. Two bytes of id, the sub-id
  // and one body byte make four, and the header brings the frame to nine. A send also sets the
  // ping count to 0.
  EXPECT_EQ(sock.OnSendMsg(&p), 9);
  EXPECT_EQ(sock.m_nPingCnt, 0u);
  auto got = peer.readMessages(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, 3);
  EXPECT_EQ(got[0].body, std::string("\x01", 1));
}

TEST_F(SocketTest, HalfSentFramesKeepTheStreamWhole) {
  // The peer reads nothing until the client's send buffer is full.
  int sent = 0;
  // Each frame is about 8 KB and carries its own number, so the system's buffer fills well before
  // the bound of 5,000.
  while (!sock.HasUnsentData() && sent < 5000) {
    CPacket p;
    p.Create(7);
    p.SPacket<uint8_t>(0);
    p.SPacket<int32_t>(sent);
    std::string filler(8000, static_cast<char>(sent));
    p.SPPacket(filler.data(), static_cast<int>(filler.size()));
    // A frame that is only partly sent still counts as sent, because the rest is kept. If the
    // caller sent it again, the peer would receive it twice.
    ASSERT_GT(sock.OnSendMsg(&p), 0);
    ++sent;
  }
  ASSERT_TRUE(sock.HasUnsentData());
  for (int extra = 0; extra < 3; ++extra, ++sent) {  // queued behind the rest, in order
    CPacket p;
    p.Create(7);
    p.SPacket<uint8_t>(0);
    p.SPacket<int32_t>(sent);
    ASSERT_GT(sock.OnSendMsg(&p), 0);
  }
  std::vector<nettest::Message> got;
  for (int i = 0; i < 2000 && static_cast<int>(got.size()) < sent; ++i) {
    // Kept bytes go out only during polls, so reading on the peer's side alone would never drain
    // them.
    sock.OnRead();  // each poll sends what was kept first
    auto more = peer.readMessages(static_cast<size_t>(sent) - got.size(), 5);
    got.insert(got.end(), more.begin(), more.end());
  }
  ASSERT_EQ(static_cast<int>(got.size()), sent);
  for (int i = 0; i < sent; ++i) {
    ASSERT_EQ(got[i].id, 7);
    int32_t seq = 0;
    // Numbers without a gap or a swap show that no frame was started in the middle of another.
    std::memcpy(&seq, got[i].body.data(), 4);
    EXPECT_EQ(seq, i);
  }
  EXPECT_FALSE(sock.HasUnsentData());
}

TEST(Socket, SendingWhileNotConnectedIsRefused) {
  CMobileSocket s(300);
  s.InitBufferSize(8192);
  CPacket p;
  p.Create(0);
  p.SPacket<uint8_t>(0);
  EXPECT_EQ(s.OnSendMsg(&p), DEF_XSOCKEVENT_SOCKETMISMATCH);
  EXPECT_EQ(s.CloseConn(), -1);
  // The close has nothing to close and returns -1, but the wish not to reconnect is still
  // recorded.
  EXPECT_TRUE(s.m_bClosedByUser);
}

TEST(Socket, BadAddressesAreRefused) {
  CMobileSocket s(300);
  s.InitBufferSize(8192);
  // Only four dotted numbers within range are accepted; host names are not looked up. A refused
  // address leaves the socket new, as if Connect had not been called.
  for (const char* a : {"localhost", "300.1.1.1", "1.2.3", "", "127.0.0.1.1.1.1.1"}) EXPECT_EQ(s.Connect(a, 80), 0) << a;
  EXPECT_EQ(s.Connect("127.0.0.1", 0), 0);
  EXPECT_EQ(s.Connect("127.0.0.1", 65536), 0);
  EXPECT_EQ(s.GetStatus(), DEF_XSOCK_NEWSOCK);
}

TEST(Socket, RefusingServerEndsInNoAnswer) {
  int port = 0;
  {
    TestPeer gone;  // a port nobody listens on any more
    port = gone.port();
  }
  CMobileSocket s(300);
  s.InitBufferSize(8192);
  // Connect reports success because it does not wait for the outcome. The refusal shows up in
  // later polls, which drop the connection and try again.
  ASSERT_EQ(s.Connect("127.0.0.1", port), 1);
  int reconnects = 0;
  // The wait count has to carry on across reconnects. If each one started it again, the limit
  // might never be passed and the player would not be told.
  for (int i = 0; i < 2000 && !s.m_bNoAnswer; ++i) {
    nettest::waitReadable(s.GetSocket(), 20);
    if (s.OnRead() == 0) ++reconnects;
  }
  EXPECT_TRUE(s.m_bNoAnswer);
  EXPECT_GT(reconnects, 0);
}

}  // namespace
