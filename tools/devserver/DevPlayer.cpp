/*
 * Keeps one player's play energy and gold. No timer runs: recharges that fell due are settled when
 * a method is called with the current time, so the stored energy may lag until then.
 */
#include "DevPlayer.h"

#include <utility>

int DevPlayer::startGold = 3000;
int DevPlayer::startMedals = 10;

DevPlayer::DevPlayer(std::string id, std::string nick) : faceId(std::move(id)), name(std::move(nick)) {
  // A new player starts with the first main and secondary weapons equipped.
  weapons[0] = {1, 1, 0, 0, 0, 0};
  weapons[3] = {1, 1, 0, 0, 0, 0};
  mail = {{101, 2, 0, 500, "Zed", "Welcome gold"},
          {102, 1, 0, 5, "Mara", "Welcome medals"},
          {103, 4, 1, 1, "", "Play energy"}};
}

void DevPlayer::UpdateTicket(time_t now) {
  // Steps from the stored due time, not from now, so part of an interval carries over: 1 energy
  // and a due time 2000 s past gives 3, with 1600 s left.
  while (ticket < kMaxTicket && nextTicketAt != 0 && now >= nextTicketAt) {
    ++ticket;
    nextTicketAt = ticket < kMaxTicket ? nextTicketAt + kRechargeSeconds : 0;
  }
  if (ticket >= kMaxTicket) nextTicketAt = 0;
}

int DevPlayer::SecondsToNextTicket(time_t now) const {
  if (ticket >= kMaxTicket || nextTicketAt == 0) return 0;
  return nextTicketAt > now ? static_cast<int>(nextTicketAt - now) : 0;
}

bool DevPlayer::SpendTicket(int cost, time_t now) {
  UpdateTicket(now);
  if (ticket < cost) return false;
  // Only a spend from full to below starts the countdown; one already running keeps its due time.
  if (ticket >= kMaxTicket && ticket - cost < kMaxTicket) nextTicketAt = now + kRechargeSeconds;
  ticket -= cost;
  return true;
}

bool DevPlayer::PayGold(int32_t price) {
  if (price < 0 || gold < price) return false;
  gold -= price;
  goldCharged += price;
  return true;
}

void DevPlayer::AddTicket(int n, time_t now) {
  UpdateTicket(now);
  ticket += n;
  if (ticket >= kMaxTicket) nextTicketAt = 0;
}
