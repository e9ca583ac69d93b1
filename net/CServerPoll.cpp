#include "net/CServerPoll.h"

#include "core/DeviceInfo.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CRequestTracker.h"
#include "net/NetGlobals.h"

namespace {
constexpr uint8_t kTextDisconnected = 44;

CServerPoll* okTarget() {
  static CServerPoll* target = new CServerPoll();  // lives for the process, like the popup's OK
  return target;
}
}  // namespace

void CServerPoll::recv(eng::Layer* layer, int popupBase) {
  if (g_pGameData)
    g_pGameData->recv();
  else  // never logged in: a wait still ends, as on a link that is down
    CRequestTracker::shared().poll(eng::Director::shared().getTotalTime(), 0);
  if (g_pGameSock && g_pGameSock->m_bNoAnswer) DeConnectHttpProtocol(layer, popupBase);
}

void CServerPoll::DeConnectHttpProtocol(eng::Layer* layer, int popupBase) {
  if (!layer || layer->getChildByTag(popupBase + 1)) return;
  setMenusEnabled(layer, false);
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(kTextDisconnected) : nullptr;
  if (!text) eng::log("DeConnectHttpProtocol: text %d missing", kTextDisconnected);
  // The text has no placeholders; it is shown as it is rather than used as a format.
  const PopupIds ids{popupBase, popupBase, popupBase + 1, popupBase + 2, popupBase + 3, popupBase + 4};
  showAlertPopup(layer, text ? text : "", okTarget(), ENG_MENU(CServerPoll::DeConnectHttpProtocolPopUpCallback),
                 ids, true);
}

void CServerPoll::DeConnectHttpProtocolPopUpCallback(eng::Ref*) { endGameByPopup(); }
