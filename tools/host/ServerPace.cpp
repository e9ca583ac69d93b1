#include "ServerPace.h"

#include <poll.h>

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
  if (gameWaiting()) fds[n++] = pollfd{g_pGameSock->GetSocket(), POLLIN, 0};
  if (n == 0) return false;
  ::poll(fds, n, static_cast<int>(maxSeconds * 1000));
  return true;
}

}  // namespace host
