/*
 * Runs one TCP connection without blocking, driven by a caller that polls OnRead. A poll reopens a
 * lost link, flushes the unsent ring, then reads the two length bytes or the rest of a frame, with
 * m_nReadState and the two read counters carrying the progress from poll to poll. Sends go
 * straight to the socket, and what it does not take waits in the ring in order. InitBufferSize has
 * to come first, since neither reads nor OnSendMsg work without a buffer. A reopened link starts
 * with a fresh read state and an empty ring.
 */
#include "net/CMobileSocket.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <new>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/Log.h"
#include "net/CPacket.h"

namespace {

bool wouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

}  // namespace

CMobileSocket::CMobileSocket(int ringSize)
    : m_nRingSize(ringSize > 0 && ringSize <= kMaxRing ? ringSize : kMaxRing) {}

CMobileSocket::~CMobileSocket() {
  delete m_pRcvPacket;
  m_pRcvPacket = nullptr;
  delete[] m_pRcvBuffer;
  delete[] m_pSndBuffer;
  m_pRcvBuffer = m_pSndBuffer = nullptr;
  // CloseConn returns early when no socket is open, so the ring is freed here by itself.
  ClearRing();
  CloseConn();
}

int CMobileSocket::InitBufferSize(unsigned capacity) {
  delete[] m_pRcvBuffer;
  delete[] m_pSndBuffer;
  m_pRcvBuffer = new (std::nothrow) char[capacity + 8];
  m_pSndBuffer = new (std::nothrow) char[capacity + 8];
  // Either allocation failing undoes both. With the capacity at 0 OnSendMsg2 refuses every packet,
  // and without a buffer the read methods return before recv.
  if (!m_pRcvBuffer || !m_pSndBuffer) {
    delete[] m_pRcvBuffer;
    delete[] m_pSndBuffer;
    m_pRcvBuffer = m_pSndBuffer = nullptr;
    m_dwBufferSize = 0;
    return 0;
  }
  m_dwBufferSize = capacity;
  ResetRead();
  return 1;
}

int CMobileSocket::InitWinsock() {
  eng::log("InitWinsock");
  return 1;
}

int CMobileSocket::Connect(const char* address, int port) {
  if (!Open(address, port)) return 0;
  // A count of 1 starts the wait: OnRead adds one per poll, so the 300th poll reaches 301 and
  // raises m_bNoAnswer unless the count is set back to 0 before.
  m_nWaitCnt = 1;
  return 1;
}

int CMobileSocket::Open(const char* address, int port) {
  in_addr ip{};
  if (!address || strnlen(address, sizeof m_pAddr) >= sizeof m_pAddr ||
      inet_pton(AF_INET, address, &ip) != 1 || port < 1 || port > 65535) {
    eng::log("CMobileSocket::Connect refused address %.15s, port %d", address ? address : "(null)", port);
    return 0;
  }
  m_nPingCnt = 200;
  if (m_nSock >= 0) {
    ::close(m_nSock);
    m_nSock = -1;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    eng::log("return FALSE1");
    return 0;
  }
  m_nSock = fd;
  eng::log("CMobileSocket::Sock %d =  %s, %d", fd, address, port);
  eng::log("CMobileSocket::Connect platform = Linux");
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  int rcvBuf = 40960;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvBuf, sizeof rcvBuf);
  // Requests are small frames sent back to back: without this the second waits for a delayed ack.
  const int noDelay = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr = ip;
  eng::log("CMobileSocket::Connect %d =  %s, %d", fd, address, port);
  // Not awaited: a failure shows later as a failed or closed read.
  ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  // A new stream: nothing of the old one may be read or sent on it.
  ResetRead();
  ClearRing();
  // OnRead reconnects with m_pAddr itself as the address, so source and target can be the same
  // bytes, which memcpy does not allow.
  std::memmove(m_pAddr, address, strnlen(address, sizeof m_pAddr - 1));
  m_pAddr[strnlen(address, sizeof m_pAddr - 1)] = 0;
  m_nPort = port;
  // LinkId hands this number out, and CRequestTracker fails requests that went out under an older
  // one.
  ++m_nOpens;
  m_nStatus = DEF_XSOCK_NORMALSOCK;
  eng::log("Sock = DEF_XSOCK_NORMALSOCK");
  return 1;
}

void CMobileSocket::ResetRead() {
  m_nReadState = DEF_XSOCKSTATUS_READINGHEADER;
  m_dwTotalReadSize = 2;
  m_dwReadSize = 0;
}

void CMobileSocket::ClearRing() {
  for (int i = 0; i < kMaxRing; ++i) {
    delete[] m_pUnsentData[i];
    m_pUnsentData[i] = nullptr;
    m_nUnsentSize[i] = m_nUnsentOffset[i] = 0;
  }
  m_sHead = m_sTail = 0;
}

// Leaves m_bClosedByUser alone, unlike CloseConn, so the next OnRead reopens the link unless that
// flag was already set.
void CMobileSocket::DropConnection() {
  if (m_nSock >= 0) ::close(m_nSock);
  m_nSock = -1;
  m_nStatus = DEF_XSOCK_SHUTDOWNEDSOCK;
  ResetRead();
  ClearRing();
}

int CMobileSocket::OnRead() {
  if (m_nWaitCnt != 0 && ++m_nWaitCnt > kNoAnswerPolls) m_bNoAnswer = 1;
  if (m_nStatus == DEF_XSOCK_SHUTDOWNEDSOCK && !m_bClosedByUser) {
    // A silent or refused server must still end in the no-answer popup, so keep counting.
    const uint32_t wait = m_nWaitCnt;
    if (Open(m_pAddr, m_nPort)) m_nWaitCnt = wait != 0 ? wait : 1;
    eng::log("g_pGameSock->ERROR ReConnect");
    return 0;
  }
  if (m_nWaitCnt == 0) ++m_nPingCnt;
  if (m_nPingCnt > kPingTimeoutPolls) {
    eng::log("m_nPingCnt > 900");
    CloseConn();
    // CloseConn has just set this flag; clearing it lets the next poll reconnect. In this poll the
    // read below finds no socket and reports no data.
    m_bClosedByUser = 0;
    m_nStatus = DEF_XSOCK_SHUTDOWNEDSOCK;
  }
  if (m_nStatus == DEF_XSOCK_NORMALSOCK && HasUnsentData()) OnSendUnsentData();
  if (m_nReadState == DEF_XSOCKSTATUS_READINGBODY) return ReadBody();
  return ReadHeader();
}

int CMobileSocket::ReadHeader() {
  if (m_nSock < 0 || !m_pRcvBuffer) return DEF_XSOCKEVENT_NODATA;
  // Asks for no more than the current state still needs, so bytes of the following frame stay in
  // the socket.
  const ssize_t n = ::recv(m_nSock, m_pRcvBuffer + m_dwReadSize, m_dwTotalReadSize, 0);
  if (n < 0 && wouldBlock(errno)) return DEF_XSOCKEVENT_NODATA;
  if (n <= 0) {
    // Closed, refused or reset: the next poll reconnects.
    m_nPingCnt += 200;
    m_nStatus = DEF_XSOCK_SHUTDOWNEDSOCK;
    eng::log("DEF_XSOCK_SHUTDOWNEDSOCK2");
    return DEF_XSOCKEVENT_SOCKETCLOSED;
  }
  m_dwReadSize += static_cast<uint32_t>(n);
  m_dwTotalReadSize -= static_cast<uint32_t>(n);
  if (m_dwTotalReadSize > 0) return DEF_XSOCKEVENT_ONREAD;
  const auto* b = reinterpret_cast<const uint8_t*>(m_pRcvBuffer);
  // The length is little-endian and counts its own 2 bytes: 0x2C 0x01 gives 300, so 298 more are
  // awaited. A length of 2 is an empty frame, reported complete with no packet.
  const uint32_t total = b[0] | (b[1] << 8);
  if (total == 2) {
    ResetRead();
    delete m_pRcvPacket;
    m_pRcvPacket = nullptr;
    return DEF_XSOCKEVENT_READCOMPLETE;
  }
  if (total < 2 || total - 2 > m_dwBufferSize) {
    // The stream is out of step: what follows is no frame start. Start over.
    eng::log("DEF_XSOCKEVENT_MSGSIZETOOLARGE: received length %u", total);
    DropConnection();
    return DEF_XSOCKEVENT_MSGSIZETOOLARGE;
  }
  m_nReadState = DEF_XSOCKSTATUS_READINGBODY;
  m_dwTotalReadSize = total - 2;
  return DEF_XSOCKEVENT_ONREAD;
}

int CMobileSocket::ReadBody() {
  if (m_nSock < 0 || !m_pRcvBuffer) return DEF_XSOCKEVENT_SOCKETERROR;
  const ssize_t n = ::recv(m_nSock, m_pRcvBuffer + m_dwReadSize, m_dwTotalReadSize, 0);
  if (n < 0 && wouldBlock(errno)) return DEF_XSOCKEVENT_SOCKETERROR;
  if (n <= 0) {
    m_nStatus = DEF_XSOCK_SHUTDOWNEDSOCK;
    eng::log("DEF_XSOCK_SHUTDOWNEDSOCK3");
    return DEF_XSOCKEVENT_SOCKETCLOSED;
  }
  m_dwReadSize += static_cast<uint32_t>(n);
  m_dwTotalReadSize -= static_cast<uint32_t>(n);
  if (m_dwTotalReadSize > 0) return DEF_XSOCKEVENT_ONREAD;
  const uint32_t frameSize = m_dwReadSize;
  ResetRead();
  // The socket owns the packet: a pointer from GetRcvDataPointer holds only until the next frame
  // completes. A frame that Set refuses is still consumed whole, so the stream stays in step and
  // only the packet is null.
  delete m_pRcvPacket;
  m_pRcvPacket = new (std::nothrow) CPacket();
  if (m_pRcvPacket && !m_pRcvPacket->Set(m_pRcvBuffer, frameSize)) {
    delete m_pRcvPacket;
    m_pRcvPacket = nullptr;
  }
  return DEF_XSOCKEVENT_READCOMPLETE;
}

int CMobileSocket::OnSendMsg(CPacket* packet) {
  if (!packet) return DEF_XSOCKEVENT_SOCKETERROR;
  packet->End();
  return OnSendMsg2(packet);
}

int CMobileSocket::OnSendMsg2(CPacket* packet) {
  if (!packet) return DEF_XSOCKEVENT_SOCKETERROR;
  // Compares the packet's fixed buffer size of 8192, not the frame's length, so the capacity must
  // be at least that for even a short frame to go out.
  if (packet->GetBufferSize() > m_dwBufferSize) {
    eng::log("DEF_XSOCKEVENT_MSGSIZETOOLARGE");
    return DEF_XSOCKEVENT_MSGSIZETOOLARGE;
  }
  if (m_nStatus != DEF_XSOCK_NORMALSOCK) {
    eng::log("DEF_XSOCKEVENT_SOCKETMISMATCH");
    return DEF_XSOCKEVENT_SOCKETMISMATCH;
  }
  const int r = OnSend(reinterpret_cast<const char*>(packet->GetPacket()), packet->GetPacketSize(), true);
  eng::log("SendPacket %d = %d [ %d] ", m_nSock, packet->GetPacketSize(), r);
  return r;
}

int CMobileSocket::SendChunk(const char* bytes, int n) {
  for (;;) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE, which
    // would end the process by default.
    const ssize_t r = ::send(m_nSock, bytes, static_cast<size_t>(n), MSG_NOSIGNAL);
    if (r > 0) {
      eng::log("PING TIME = %d", m_nPingCnt);
      m_nPingCnt = 0;
      eng::log("PING TIME = %d", m_nPingCnt);
      return static_cast<int>(r);
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
  }
}

int CMobileSocket::SendForInternalUse(const char* bytes, int n) {
  int sent = 0;
  while (sent < n) {
    const int r = SendChunk(bytes + sent, n - sent);
    if (r < 0) return DEF_XSOCKEVENT_SOCKETERROR;
    if (r == 0) break;
    sent += r;
  }
  return sent;
}

int CMobileSocket::OnSend(const char* bytes, int n, bool queueWhenBusy) {
  if (m_nSock < 0) return DEF_XSOCKEVENT_SOCKETERROR;
  if (HasUnsentData()) {
    // Earlier bytes are still waiting: this frame goes behind them.
    if (!queueWhenBusy) return 0;
    // No byte of this frame has gone out yet, so a full ring can refuse it and keep the
    // connection. Once part of a frame is sent, as below, losing the rest would shift the framing
    // for the server, so there the connection is dropped.
    const int q = RegisterUnsentData(bytes, n);
    return q == 1 ? n : q == 0 ? DEF_XSOCKEVENT_QUENEFULL : DEF_XSOCKEVENT_MEMORYERROR;
  }
  const int sent = SendForInternalUse(bytes, n);
  if (sent < 0) {
    eng::log("CMobileSocket::OnSend error %d, connection dropped", errno);
    DropConnection();
    return DEF_XSOCKEVENT_SOCKETERROR;
  }
  if (sent < n) {
    // The send buffer is full: keep the rest so the stream stays whole.
    const int q = RegisterUnsentData(bytes + sent, n - sent);
    if (q != 1) {
      eng::log("CMobileSocket::OnSend cannot keep %d unsent bytes, connection dropped", n - sent);
      DropConnection();
      return q == 0 ? DEF_XSOCKEVENT_QUENEFULL : DEF_XSOCKEVENT_MEMORYERROR;
    }
  }
  return n;
}

// Copies the bytes, as the packet may be gone before they are sent. Returns 1 when kept, 0 when
// the ring is full, -1 without memory.
int CMobileSocket::RegisterUnsentData(const char* bytes, int n) {
  if (n <= 0) return 1;
  // Head and tail are equal both when the ring is empty and when it is full; an occupied tail slot
  // means full.
  if (m_pUnsentData[m_sTail]) return 0;
  char* block = new (std::nothrow) char[static_cast<size_t>(n)];
  if (!block) return -1;
  std::memcpy(block, bytes, static_cast<size_t>(n));
  m_pUnsentData[m_sTail] = block;
  m_nUnsentSize[m_sTail] = n;
  m_nUnsentOffset[m_sTail] = 0;
  m_sTail = static_cast<int16_t>((m_sTail + 1) % m_nRingSize);
  return 1;
}

int CMobileSocket::OnSendUnsentData() {
  for (;;) {
    char* block = m_pUnsentData[m_sHead];
    if (!block) return DEF_XSOCKEVENT_UNSENTDATASENDCOMPLETE;
    const int off = m_nUnsentOffset[m_sHead];
    const int r = SendForInternalUse(block + off, m_nUnsentSize[m_sHead] - off);
    if (r < 0) {
      eng::log("CMobileSocket::OnSendUnsentData error %d, connection dropped", errno);
      DropConnection();
      return DEF_XSOCKEVENT_SOCKETERROR;
    }
    m_nUnsentOffset[m_sHead] = off + r;
    if (off + r < m_nUnsentSize[m_sHead]) return DEF_XSOCKEVENT_UNSENTDATASENDBLOCK;
    delete[] block;
    m_pUnsentData[m_sHead] = nullptr;
    m_nUnsentSize[m_sHead] = m_nUnsentOffset[m_sHead] = 0;
    m_sHead = static_cast<int16_t>((m_sHead + 1) % m_nRingSize);
  }
}

int CMobileSocket::CloseConn() {
  m_bClosedByUser = 1;
  if (m_nSock < 0) return -1;
  ::shutdown(m_nSock, SHUT_WR);
  // What the peer still sent is read away, but only so much: a peer that keeps
  // sending must not hold the frame loop.
  char drain[100];
  for (uint32_t left = kCloseDrainBytes; left > 0;) {
    const ssize_t n = ::recv(m_nSock, drain, sizeof drain, 0);
    if (n <= 0) break;
    // The min keeps the unsigned count from wrapping: after 81 full reads 92 are left, and the
    // next 100 bytes take it to 0.
    left -= std::min(left, static_cast<uint32_t>(n));
  }
  const int r = ::close(m_nSock);
  m_nSock = -1;
  m_nStatus = DEF_XSOCK_SHUTDOWNEDSOCK;
  ResetRead();
  ClearRing();
  return r;
}
