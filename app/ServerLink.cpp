/*
 * Creates the login socket and login data behind the net globals, deletes them along with the game
 * socket and game data, and hands these functions to the core as hooks.
 */
#include "app/AppRoot.h"

#include "core/LinkHooks.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"

namespace app_root {
namespace {

constexpr int kSocketTimeout = 300;
constexpr int kSocketBuffer = 8192;

void openLink() {
  g_pLoginSock = new CMobileSocket(kSocketTimeout);
  g_pLoginSock->InitBufferSize(kSocketBuffer);
  g_pLoginSock->InitWinsock();
  g_pLoginData = new CLoginData();
  g_pLoginData->init();
}

// ReleaseAll deletes the game socket too; null it so it is deleted once.
void dropGameSocket() {
  delete g_pGameSock;
  g_pGameSock = nullptr;
}

void releaseLink() {
  // Loops over the addresses of the globals, so the null is stored in the global itself and a
  // repeated release skips that socket.
  for (CMobileSocket** sock : {&g_pLoginSock, &g_pGameSock}) {
    if (*sock) {
      (*sock)->TermWinsock();
      delete *sock;
      *sock = nullptr;
    }
  }
  delete g_pLoginData;
  g_pLoginData = nullptr;
  delete g_pGameData;
  g_pGameData = nullptr;
}

}  // namespace

void installLinkHooks() { SetLinkHooks(LinkHooks{&openLink, &dropGameSocket, &releaseLink}); }

}  // namespace app_root
