#include "ServerPace.h"

#include <cstdint>

#include "net/CMobileSocket.h"
#include "net/CRequestTracker.h"
#include "net/IntroLayer.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace host {
namespace {

bool titleSigningIn() {
  const auto* title = FindSceneLayer<IntroLayer>(kTagIntroLayer);
  return title && title->SigningIn();
}

// The game socket counts its polls until the first message comes, and since its last
// send: past half the ping time-out a server ping must come before the link counts as
// dead. Only while the game polls it: a scene that does not poll counts nothing.
bool gameSocketWaiting() {
  static uint32_t lastWait = 0, lastPing = 0;
  if (!g_pGameSock || g_pGameSock->GetSocket() < 0) return false;
  const uint32_t wait = g_pGameSock->m_nWaitCnt, ping = g_pGameSock->m_nPingCnt;
  const bool polled = wait != lastWait || ping != lastPing;
  lastWait = wait;
  lastPing = ping;
  return polled && (wait != 0 || ping > CMobileSocket::kPingTimeoutPolls / 2);
}

}  // namespace

bool waitingOnServer() {
  const bool socket = gameSocketWaiting();  // first: its counts are sampled every frame
  return socket || CRequestTracker::shared().outstanding() || titleSigningIn();
}

}  // namespace host
