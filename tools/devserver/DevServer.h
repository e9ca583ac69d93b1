#pragma once
// The development server: login server and game server in one process, on 127.0.0.1.
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DevFault.h"
#include "DevPlayer.h"

class CPacket;

struct DevOptions {
  int loginPort = 20201;
  int gamePort = 0;  // 0: any free port, handed over in login message 2/0
  int pingMs = 1000;  // between pings; none while one is unanswered (up to a second) or just after a request
  int lifetimeSec = 600;
  bool silent = false;         // the game server never sends anything
  int closeAfter = -1;         // the first game connection closes after this many frames
  int garbageAfter = -1;       // the first game connection gets a garbage frame after this many
  bool refuse = false;         // the game port refuses connections
  bool byteAtATime = false;    // every byte goes out on its own
  bool verbose = false;
  std::string notice;          // notice text of the login server; empty sends none
  int loginMajor = 1, loginMinor = 5;  // version the login server announces
  bool duplicateLogin = false;  // the game login answers "logged in elsewhere"
  std::string pictureBase;     // weekly rankers' pictures: <base>/<face id>.jpg; empty keeps the built-in URLs
  std::string storeLedger;     // the stand-in store's sales; empty credits every store report
  std::string tables;          // asset root whose data/Weapon.dat and Item.dat give the shop's prices
  std::string stateFile;       // at the end every player's state is written here (mode 0600); empty: none
  std::vector<DevFault> faults;
};

class DevServer {
 public:
  explicit DevServer(DevOptions options);
  ~DevServer();
  bool Start();  // binds both ports and prints "devserver login <port> game <port>"
  int Run();     // until SIGTERM or the lifetime ends
  // One line per player: "player <id> ticket T gold G medals M endless E world1 S,S,... world2 ...".
  bool WriteState(const std::string& path) const;
  // The frames the server answers to `requests` (whole frames) on a connection of the kind
  // named that never touches a socket and lives as long as the server: a client's session
  // without the network, for tools that record the answers.
  std::string Replay(bool game, const std::string& requests);

 private:
  struct Conn {
    int fd = -1;
    bool game = false;
    bool first = false;  // the first game connection, which the fault switches act on
    std::string in, out;
    int framesSent = 0;
    bool closing = false;
    bool garbageSent = false;
    long long nextPing = 0;    // ms
    long long pingSentAt = -1;  // ms of the ping still unanswered; -1 when none is
    struct Held {
      long long dueMs;
      std::string frame;
    };
    std::vector<Held> held;  // late answers, each sent once it falls due
    std::string player;  // face id after the login
  };

  int Listen(int port, int* bound);
  void Accept(int listener, bool game);
  void ReadFrom(Conn& c);
  void HandleFrames(Conn& c);
  bool OutputOverCap(Conn& c);  // true when the connection was dropped for it
  bool HandleFrame(Conn& c, CPacket& p);
  bool HandleLogin(Conn& c, uint16_t id, uint8_t sub, CPacket& p);
  bool HandleGame(Conn& c, uint16_t id, uint8_t sub, CPacket& p);
  bool HandleGameLogin(Conn& c, uint8_t sub, CPacket& p);
  bool HandlePlayer(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);
  bool HandleRanking(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);
  bool HandlePlay(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);
  bool AnswerScorePost(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);  // 4/0 and 4/3
  bool AnswerReview(Conn& c, DevPlayer& pl);                              // 4/4
  bool HandleMail(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);
  bool HandleCharge(Conn& c, DevPlayer& pl, uint8_t sub, CPacket& p);
  // The shop's answers (DevServerShop.cpp).
  bool AnswerGameStart(Conn& c, DevPlayer& pl, CPacket& p);
  bool AnswerLevelUp(Conn& c, DevPlayer& pl, CPacket& p);
  bool AnswerBuyWeapon(Conn& c, DevPlayer& pl, CPacket& p);
  // The price of an item (4/2), from the item table when there is one.
  int32_t ItemPrice(int type);
  void Send(Conn& c, CPacket& p);
  // The fault switches (DevServerFaults.cpp): picks the fault for a request before it is
  // handled, and plays it on an answer; false when nothing is to be sent.
  void ArmFault(const Conn& c, uint16_t id, uint8_t sub);
  bool PlayFault(Conn& c, CPacket& p);
  void Flush(Conn& c);
  static long long NowMs();  // a steady clock
  void SendPing(Conn& c, long long now);
  void ReleaseHeld(Conn& c, long long now);
  // Milliseconds until the next held answer or ping falls due, at most `cap`.
  int UntilDue(long long now, int cap) const;
  void Close(Conn& c, const char* why);
  void SendCounters(Conn& c, DevPlayer& pl);
  void SendTicket(Conn& c, DevPlayer& pl, uint8_t sub);
  void SendWeapons(Conn& c, DevPlayer& pl);
  void SendStages(Conn& c, DevPlayer& pl);
  void SendWeekly(Conn& c, DevPlayer& pl, uint8_t list);
  // Stage select answers (DevServerStage.cpp).
  void SendStageRanking(Conn& c, DevPlayer& pl, uint8_t code);
  void OpenStage(Conn& c, DevPlayer& pl, uint8_t code);
  void SendMail(Conn& c, DevPlayer& pl);
  // 5/1: collects one gift (or all for id 0), applies each reward once and answers.
  void CollectMail(Conn& c, DevPlayer& pl, int32_t id);
  static void ApplyGift(DevPlayer& pl, const DevMail& gift, time_t now);
  void SendCatalogue(Conn& c);
  // A store purchase of the medal slot, reported by the client: credits it once per purchase id.
  bool CreditStorePurchase(DevPlayer& pl, int slot, int32_t medals);
  DevPlayer& PlayerOf(const std::string& faceId, const std::string& name);

  DevOptions m_opt;
  int m_loginListener = -1;
  int m_gameListener = -1;
  int m_loginPort = 0;
  int m_gamePort = 0;
  bool m_firstGameSeen = false;
  DevFault* m_armedFault = nullptr;  // the fault for the request being handled
  int m_nextGuest = 1;
  std::vector<std::unique_ptr<Conn>> m_conns;
  std::unique_ptr<Conn> m_offline[2];  // Replay's login and game connections
  std::map<std::string, DevPlayer> m_players;
  std::set<std::string> m_creditedPurchases;
};
