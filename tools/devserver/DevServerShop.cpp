// The development server's answers to the shop: game start, level-ups.
#include <algorithm>
#include <ctime>

#include "DevServer.h"
#include "net/CPacket.h"

namespace {

constexpr int kHpCap = 50;
int32_t hpPrice(int level) { return 200 * level + 100; }

// An answer to send, its id and sub-id already written.
struct Answer : CPacket {
  Answer(uint16_t id, uint8_t sub) {
    Create(id);
    SPacket(sub);
  }
};

}  // namespace

bool DevServer::AnswerGameStart(Conn& c, DevPlayer& pl, CPacket& p) {
  uint8_t mode;
  p.RPacket(mode);
  if (p.IsShort()) return false;
  const time_t now = time(nullptr);
  pl.UpdateTicket(now);
  // The shop spends the unit on the device itself: it is told the count before the spend.
  const int before = std::min(pl.ticket, 255);
  const int timerBefore = pl.SecondsToNextTicket(now);
  const uint8_t ok = mode <= 1 && pl.SpendTicket(1, now) ? 1 : 0;
  Answer r(2, 4);
  r.SPacket(ok);
  r.SPacket<uint8_t>(static_cast<uint8_t>(before));
  r.SPacket<uint16_t>(static_cast<uint16_t>(timerBefore));
  Send(c, r);
  return true;
}

bool DevServer::AnswerLevelUp(Conn& c, DevPlayer& pl, CPacket& p) {
  uint8_t weapon, kind;
  p.RPacket(weapon);
  p.RPacket(kind);
  if (p.IsShort()) return false;
  uint8_t ok = 0;
  if (weapon == 255 && kind == 0) {
    // 1 raised, 0 short of gold or at the cap.
    const int32_t price = hpPrice(pl.hpLevel);
    if (pl.hpLevel < kHpCap && pl.gold >= price) pl.gold -= price, ++pl.hpLevel, ok = 1;
  } else if (weapon < 13 && kind >= 1 && kind <= 4) {
    if (kind <= 3) ok = 2;
    DevWeapon& w = pl.weapons[weapon];
    uint8_t* level = kind == 1 ? &w.magazine : kind == 2 ? &w.power : kind == 3 ? &w.reload : &w.tier;
    const int cap = kind == 4 ? 2 : 5 * (w.tier + 1);
    const int32_t price = kind == 4 ? 2000 * (w.tier + 1) : 100 * (*level + 1);
    if (w.owned && *level < cap && pl.gold >= price) pl.gold -= price, ++*level, ok = 1;
  }
  Answer r(2, 5);
  r.SPacket(weapon);
  r.SPacket(kind);
  r.SPacket(ok);
  r.SPacket<int32_t>(pl.gold);
  Send(c, r);
  return true;
}
