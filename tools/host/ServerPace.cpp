#include "ServerPace.h"

#include <netinet/in.h>
#include <linux/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <chrono>

#include <cstdint>

#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"

namespace host {
namespace {

// The login exchange runs until the game server takes over; the game socket waits
// while a request is unanswered, and nears its ping timeout while the server is quiet.
bool loginWaiting() {
  return g_pLoginSock && g_pLoginSock->GetSocket() >= 0 && !g_pLoginSock->m_bClosedByUser &&
         !(g_pGameData && g_pGameData->IsActive());
}
// A request went out on the game socket and nothing has come back since: the scene
// counts its wait in frames, so flat-out frames would turn a few milliseconds of the
// server's time into seconds of game time. A request that is never answered stops
// counting after a while.
bool requestOutstanding() {
  using Clock = std::chrono::steady_clock;
  static int fd = -1;
  static uint64_t sentAtAnswer = 0, received = 0;
  static Clock::time_point since{};
  if (!g_pGameSock || g_pGameSock->GetSocket() < 0) return false;
  tcp_info info{};
  socklen_t len = sizeof info;
  if (::getsockopt(g_pGameSock->GetSocket(), IPPROTO_TCP, TCP_INFO, &info, &len) != 0) return false;
  // What the game has read, not what the kernel holds: a message that came in after the
  // game's poll is answered in the next frame, and that answer is no request.
  int unread = 0;
  if (::ioctl(g_pGameSock->GetSocket(), FIONREAD, &unread) != 0) unread = 0;
  const uint64_t sent = info.tcpi_bytes_sent, got = info.tcpi_bytes_received - static_cast<uint64_t>(unread);
  if (fd != g_pGameSock->GetSocket() || got != received) {
    fd = g_pGameSock->GetSocket();
    received = got;
    sentAtAnswer = sent;
    since = Clock::now();
    return false;
  }
  if (sent == sentAtAnswer) {
    since = Clock::now();
    return false;
  }
  if (Clock::now() - since > std::chrono::milliseconds(500)) {
    sentAtAnswer = sent;  // no answer is coming for this one
    return false;
  }
  return true;
}

// Only while the game polls: a scene that does not poll (the battle in play) counts nothing.
bool gameWaiting() {
  static uint32_t lastWait = 0, lastPing = 0;
  if (!g_pGameSock || g_pGameSock->GetSocket() < 0) return false;
  const uint32_t wait = g_pGameSock->m_nWaitCnt, ping = g_pGameSock->m_nPingCnt;
  const bool polled = wait != lastWait || ping != lastPing;
  lastWait = wait;
  lastPing = ping;
  return polled && (wait != 0 || ping > CMobileSocket::kPingTimeoutPolls / 2);
}

}  // namespace

bool waitForServer(double maxSeconds) {
  pollfd fds[2];
  nfds_t n = 0;
  if (loginWaiting()) fds[n++] = pollfd{g_pLoginSock->GetSocket(), POLLIN, 0};
  if (gameWaiting() || requestOutstanding()) fds[n++] = pollfd{g_pGameSock->GetSocket(), POLLIN, 0};
  if (n == 0) return false;
  ::poll(fds, n, static_cast<int>(maxSeconds * 1000));
  return true;
}

}  // namespace host
