#pragma once
// One player's state on the development server, kept in memory only.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct DevMail {
  int32_t id;
  uint8_t kind;  // as the mailbox names them: 0 item 0, 1 medals, 2 gold, 3 a prize capsule, other play energy
  uint8_t line;
  int32_t amount;
  std::string from;
  std::string text;
};

struct DevWeapon {
  uint8_t owned = 0, equipped = 0, tier = 0, power = 0, reload = 0, magazine = 0;
};

class DevPlayer {
 public:
  static constexpr int kMaxTicket = 5;
  static constexpr int kRechargeSeconds = 1800;
  static int startGold;    // what a new player starts with
  static int startMedals;

  explicit DevPlayer(std::string faceId = "", std::string name = "");

  // Play energy with its countdown, brought up to date with the clock.
  void UpdateTicket(time_t now);
  int SecondsToNextTicket(time_t now) const;
  bool SpendTicket(int cost, time_t now);
  // Takes `price` gold when the player has it, and counts what purchases took.
  bool PayGold(int32_t price);
  void AddTicket(int n, time_t now);

  std::string faceId, name, url;
  int32_t gold = startGold;
  int32_t medals = startMedals;
  int64_t goldCharged = 0;
  uint8_t items[10] = {};  // by item type
  uint8_t hpLevel = 0;
  uint8_t reviewed = 0;
  int ticket = kMaxTicket;
  time_t nextTicketAt = 0;  // 0 while full
  DevWeapon weapons[13];
  // Best scores of the cleared stages of each world, in stage order; the client opens the next one.
  std::vector<int32_t> stages[7];
  int capsulesOpened = 0;  // picks the next capsule prize
  int32_t endlessBest = 0;
  int32_t stageWeekScore = 0;
  std::vector<DevMail> mail;
};
