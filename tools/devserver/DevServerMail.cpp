// The mailbox answers: collecting gifts from the player's own list.
#include <algorithm>

#include "DevServer.h"
#include "net/CPacket.h"

void DevServer::ApplyGift(DevPlayer& pl, const DevMail& gift, time_t now) {
  const int32_t amount = std::max<int32_t>(gift.amount, 0);
  switch (gift.kind) {
    case 0: pl.items[0] = static_cast<uint8_t>(std::min<int32_t>(pl.items[0] + amount, 255)); break;
    case 1: pl.medals += amount; break;
    case 2: pl.gold += amount; break;
    case 3: pl.items[4] = static_cast<uint8_t>(std::min(pl.items[4] + 1, 255)); break;
    default: pl.AddTicket(amount, now); break;
  }
}

void DevServer::CollectMail(Conn& c, DevPlayer& pl, int32_t id) {
  const time_t now = time(nullptr);
  uint8_t ok = 0;
  // A collected gift leaves the list, so asking twice never pays twice.
  for (auto it = pl.mail.begin(); it != pl.mail.end();) {
    if (id != 0 && it->id != id) {
      ++it;
      continue;
    }
    ApplyGift(pl, *it, now);
    it = pl.mail.erase(it);
    ok = 1;
  }
  CPacket r;
  r.Create(5);
  r.SPacket<uint8_t>(1);
  r.SPacket(ok);
  r.SPacket<int32_t>(id);
  Send(c, r);
  if (ok) {
    SendCounters(c, pl);
    SendTicket(c, pl, 1);
  }
}
