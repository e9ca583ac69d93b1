#pragma once
// Dispatcher of the login server's messages, one handler per message id.
#include <cstdint>

#include "net/CPacketDispatcher.h"

class CPacket;

class CLoginData : public CPacketDispatcher<CLoginData> {
 public:
  int init();
  void recv();
  void ParsePacket(CPacket* packet);

  int SubRunClient0(CPacket* packet);  // ping and version
  int SubRunClient1(CPacket* packet);  // notice, account link, push id
  int SubRunClient2(CPacket* packet);  // game server hand-over

  // Requests of the login road, also used by the title scene.
  static void SendSocialLogin();
  static void SendGuestLogin();
  static void SendNoticeSeen();
};
