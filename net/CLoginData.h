#pragma once
// Dispatcher of the login server's messages, one handler per message id.
#include <cstdint>

class CPacket;

class CLoginData {
 public:
  using Handler = int (CLoginData::*)(CPacket*);

  int init();
  void recv();
  void ParsePacket(CPacket* packet);
  bool IsActive() const { return m_bActive != 0; }
  void SetActive(bool on) { m_bActive = on ? 1 : 0; }

  int SubRunClient0(CPacket* packet);  // ping and version
  int SubRunClient1(CPacket* packet);  // notice, account link, push id
  int SubRunClient2(CPacket* packet);  // game server hand-over

  // Requests of the login road, also used by the title scene.
  static void SendSocialLogin();
  static void SendGuestLogin();
  static void SendNoticeSeen();

 private:
  uint8_t m_bActive = 0;
  Handler m_pHandler[256] = {};
};
