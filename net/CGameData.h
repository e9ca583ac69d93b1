#pragma once
// Dispatcher of the game server's messages, one handler per message id.
#include <cstdint>

#include "net/CPacketDispatcher.h"

class CPacket;

class CGameData : public CPacketDispatcher<CGameData> {
 public:
  int init();
  void recv();
  void ParsePacket(CPacket* packet);

  int SubRunClient0(CPacket* packet);  // ping and version
  int SubRunClient1(CPacket* packet);  // login result
  int SubRunClient2(CPacket* packet);  // player data and shop answers
  int SubRunClient3(CPacket* packet);  // rankings and stage opening
  int SubRunClient4(CPacket* packet);  // play results and items
  int SubRunClient5(CPacket* packet);  // mailbox
  int SubRunClient6(CPacket* packet);  // top-up

  // The game login (message 1), sent after the version check.
  static void SendGameLogin();
  // A new connection of the login road: the title waits on the server's version greeting.
  static void ExpectGreeting();
  static constexpr uint16_t kGreetingId = 0;
  static constexpr uint8_t kGreetingSub = 1;
  // Results of the game login.
  static constexpr uint8_t kLoginElsewhere = 0;
  static constexpr uint8_t kLoginOk = 1;

 private:
  int StageLists(CPacket* packet);
  int LevelUpAnswer(uint8_t weapon, uint8_t kind, uint8_t result);
  int ItemAnswer(uint8_t origin, uint8_t result, uint8_t type);
};
