/*
 * Runs the login socket's side of the sign-in: it answers pings, compares versions, logs in as a
 * guest or with the social identity, and handles the notice, the account link and the push id.
 * Message 2 brings the address of the game server and opens that connection, after which CGameData
 * waits for the greeting and carries the login on. The face id, name and url are shared with the
 * game login, so an identity linked here is also the one sent there.
 */
#include "net/CLoginData.h"

#include <arpa/inet.h>
#include <cstring>
#include <string>

#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

void sendLogin(CPacket& p) {
  if (g_pLoginSock) g_pLoginSock->OnSendMsg(&p);
}

// The title layer's own disconnect popup.
void showTitleDisconnect() {
  if (auto* layer = dynamic_cast<eng::Layer*>(FindSceneLayer<IntroAnswers>(kTagIntroLayer)))
    CServerPoll::DeConnectHttpProtocol(layer);
}

}  // namespace

int CLoginData::init() {
  Reset({&CLoginData::SubRunClient0, &CLoginData::SubRunClient1, &CLoginData::SubRunClient2});
  return 1;
}

void CLoginData::recv() {
  if (CPacket* p = TakeFrame(g_pLoginSock)) ParsePacket(p);
}

void CLoginData::ParsePacket(CPacket* packet) {
  uint16_t id = 0;
  if (ReadMessageId(packet, "CLoginData", id)) Dispatch(id, packet);
}

void CLoginData::SendSocialLogin() {
  CPacket p;
  p.Create(1);
  p.SPacket<uint8_t>(0);
  p.SPacket<uint8_t>(0);
  // The casts fix the width of the field: carrier and language go out as one byte each.
  p.SPacket(static_cast<uint8_t>(TavJniUse::getTelecom()));
  p.SPacket(static_cast<uint8_t>(g_nLanguage));
  p.SPText8(g_pFaceID);
  p.SPText8(g_pFaceName);
  p.SPText16(g_pFaceUrl);
  sendLogin(p);
}

void CLoginData::SendGuestLogin() {
  CPacket p;
  p.Create(1);
  p.SPacket<uint8_t>(1);
  sendLogin(p);
}

void CLoginData::SendNoticeSeen() {
  CPacket p;
  p.Create(2);
  p.SPacket<uint8_t>(0);
  p.SPacket<uint8_t>(1);
  sendLogin(p);
}

int CLoginData::SubRunClient0(CPacket* packet) {
  uint8_t sub = 0;
  if (!ReadSub(packet, sub)) return 0;
  if (sub == 0) {
    CPacket p;
    p.Create(0);
    p.SPacket<uint8_t>(0);
    sendLogin(p);
    return 1;
  }
  if (sub != 1) return 0;
  uint8_t major = 0, minor = 0;
  if (!ReadVersion(packet, "CLoginData", major, minor)) return 0;
  eng::log(" %d . %d = %d . %d", major, minor, kVersionMajor, kVersionMinor);
  if (major != kVersionMajor || minor != kVersionMinor) {
    eng::log("VERSION ERROR");
    if (auto* intro = FindSceneLayer<IntroAnswers>(kTagIntroLayer)) intro->upgrade_this_app();
    return 1;
  }
  GameApp* app = GameApp::shared();
  // A guest login needs the guest choice and none of the three Facebook flags. Without an
  // application object the social login is sent.
  const bool guest = app && !app->m_bFacebookRequested && app->m_bGuestChosen && !app->m_bFacebookLinked &&
                     !app->m_bFacebookMode;
  if (guest)
    SendGuestLogin();
  else
    SendSocialLogin();
  return 1;
}

int CLoginData::SubRunClient1(CPacket* packet) {
  uint8_t sub = 0;
  if (!ReadSub(packet, sub)) return 0;
  if (sub == 0) {  // notice
    uint16_t n = 0;
    packet->RPacket(n);
    if (packet->IsShort()) return 0;
    // Length 0 means there is no text to show, so the title is not involved.
    if (n == 0) {
      if (!(g_pLoginSock && g_pLoginSock->ConnectionCheck())) SendNoticeSeen();
      return 1;
    }
    NOTICE_DATA notice;
    notice.len = n;
    packet->RPText(notice.text, sizeof notice.text, n);
    packet->RPText16(notice.url, sizeof notice.url);
    if (packet->IsShort()) {
      eng::log("CLoginData: short notice dropped");
      return 0;
    }
    eng::log("notice: %s", notice.text);
    eng::log("notice url: %s", notice.url);
    if (auto* intro = FindSceneLayer<IntroAnswers>(kTagIntroLayer)) intro->NewshowNotice(notice);
    return 1;
  }
  if (sub == 1) {  // account link
    uint8_t idLen = 0;
    packet->RPacket(idLen);
    if (packet->IsShort()) return 0;
    // An empty id links nothing: the title shows its disconnect popup and the stored identity
    // stays.
    if (idLen == 0) {
      showTitleDisconnect();
      return 1;
    }
    // A one-byte length is at most 255, so 256 bytes also hold the terminator. Both texts are read
    // into locals, and a cut answer leaves the current identity alone.
    char id[256], name[256];
    packet->RPText(id, sizeof id, idLen);
    packet->RPText8(name, sizeof name);
    if (packet->IsShort()) {
      eng::log("CLoginData: short account link dropped");
      return 0;
    }
    CopyText(g_pFaceID, sizeof g_pFaceID, id);
    CopyText(g_pFaceName, sizeof g_pFaceName, name);
    if (GameApp* app = GameApp::shared()) {
      // With this flag set, the next version check no longer chooses the guest login.
      app->m_bFacebookLinked = true;
      app->GameSaveData();
    }
    SendSocialLogin();
    return 1;
  }
  if (sub == 2) {  // push id
    const std::string regId = TavJniUse::getRegID();
    eng::log("strRegID.len: %d", static_cast<int>(regId.size()));
    if (!regId.empty()) {
      CPacket p;
      p.Create(1);
      p.SPacket<uint8_t>(2);
      p.SPText16(regId.c_str());
      sendLogin(p);
    }
    return 1;
  }
  return 0;
}

int CLoginData::SubRunClient2(CPacket* packet) {
  uint8_t sub = 0;
  if (!ReadSub(packet, sub) || sub != 0) return 0;
  char address[16] = {};
  int32_t port = 0;
  // The address field has a fixed 15 bytes, the longest dotted IPv4 text: 12 digits and 3 dots.
  // The sixteenth byte ends the string.
  packet->RPPacket(address, 15);
  packet->RPacket(port);
  if (packet->IsShort()) {
    eng::log("CLoginData: short game server address dropped");
    return 0;
  }
  address[15] = 0;
  // Built on the first answer and reused by later ones. The handlers are set up before the socket
  // exists, so no frame can arrive without them.
  if (!g_pGameSock) {
    if (!g_pGameData) g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
  }
  in_addr ip{};
  // Only a dotted IPv4 text passes inet_pton(), so a host name is refused. The parsed form serves
  // just as the test; Connect() gets the text.
  if (port < 1 || port > 65535 || inet_pton(AF_INET, address, &ip) != 1) {
    eng::log("CLoginData: game server %.15s port %d refused", address, port);
    showTitleDisconnect();
    return 1;
  }
  if (g_pGameSock->Connect(address, port)) CGameData::ExpectGreeting();
  g_pGameData->SetActive(true);
  return 1;
}
