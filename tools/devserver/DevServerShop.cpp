// The development server's answers to the shop: game start, weapon purchase, level-ups
// and item prices, at the prices of the game's own tables when it is given them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "DevServer.h"
#include "core/Records.h"
#include "net/CPacket.h"

namespace {

constexpr int kHpCap = 50;
constexpr int32_t kTierPrice = 5000;
int32_t hpPrice(int level) { return 200 * level + 100; }

// An answer to send, its id and sub-id already written.
struct Answer : CPacket {
  Answer(uint16_t id, uint8_t sub) {
    Create(id);
    SPacket(sub);
  }
};

bool boughtWithGold(int weapon) {
  return weapon == 0 || weapon == 1 || weapon == 3 || weapon == 4 || weapon == 8 || weapon == 10 || weapon == 11;
}
int slotKindOf(int weapon) {
  switch (weapon) {
    case 0: case 1: case 2: case 9: case 10: return 1;
    case 3: case 4: case 5: case 11: case 12: return 2;
    case 6: case 8: return 3;
    default: return 0;
  }
}

// The game's weapon and item tables, read once.
struct ShopTables {
  bool loaded = false;
  std::vector<ST_WEAPON_INFO> weapons;
  std::vector<ST_ITEM_INFO> items;
  const ST_WEAPON_INFO* weapon(int id, int level) const {
    for (const ST_WEAPON_INFO& w : weapons)
      if (w.nWeaponId == id && w.nLevel == level) return &w;
    return nullptr;
  }
  const ST_ITEM_INFO* item(int type) const {
    for (const ST_ITEM_INFO& i : items)
      if (i.nType == type) return &i;
    return nullptr;
  }
};

// A table file: int16 group count, then groups of an int16 record count and whole records.
template <class R>
std::vector<R> readTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto i16 = [&](size_t at) { return static_cast<int16_t>(d[at] | (d[at + 1] << 8)); };
  std::vector<R> out;
  size_t pos = 2;
  const int groups = d.size() >= 2 ? i16(0) : 0;
  for (int g = 0; g < groups && pos + 2 <= d.size(); ++g) {
    const int n = i16(pos);
    pos += 2;
    for (int k = 0; k < n && pos + sizeof(R) <= d.size(); ++k, pos += sizeof(R)) {
      R r;
      std::memcpy(&r, d.data() + pos, sizeof r);
      out.push_back(r);
    }
  }
  return out;
}

const ShopTables& tables(const std::string& root) {
  static ShopTables t;
  if (t.loaded || root.empty()) return t;
  t.loaded = true;
  t.weapons = readTable<ST_WEAPON_INFO>(root + "/data/Weapon.dat");
  t.items = readTable<ST_ITEM_INFO>(root + "/data/Item.dat");
  std::fprintf(stderr, "devserver: %zu weapon and %zu item records from %s\n", t.weapons.size(), t.items.size(),
               root.c_str());
  return t;
}

}  // namespace

int32_t DevServer::ItemPrice(int type) {
  if (const ST_ITEM_INFO* i = tables(m_opt.tables).item(type)) return i->nPrice;
  return type == 4 ? 500 : type == 6 ? 200 : 300;
}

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

bool DevServer::AnswerBuyWeapon(Conn& c, DevPlayer& pl, CPacket& p) {
  uint8_t weapon;
  p.RPacket(weapon);
  if (p.IsShort()) return false;
  uint8_t ok = 0;
  if (weapon < 13 && weapon != 7 && !pl.weapons[weapon].owned) {
    const ST_WEAPON_INFO* base = tables(m_opt.tables).weapon(weapon, 0);
    // Refusals name the money that is short: 0 gold, 2 medals.
    if (boughtWithGold(weapon)) {
      const int32_t price = base ? base->nGoldPrice : 1000;
      if (pl.PayGold(price)) ok = 1;
    } else {
      const int32_t price = base ? base->nMedalPrice : 20;
      ok = 2;
      if (pl.medals >= price) pl.medals -= price, ok = 1;
    }
    if (ok == 1) pl.weapons[weapon].owned = 1;
  }
  Answer r(2, 6);
  r.SPacket(ok);
  r.SPacket<uint8_t>(weapon);
  r.SPacket<int32_t>(pl.gold);
  r.SPacket<int32_t>(pl.medals);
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
    if (pl.hpLevel < kHpCap && pl.PayGold(price)) ++pl.hpLevel, ok = 1;
  } else if (weapon < 13 && kind >= 1 && kind <= 3) {
    // A stat: 1 raised, 2 refused (not owned, at the tier's cap, short of gold).
    ok = 2;
    DevWeapon& w = pl.weapons[weapon];
    uint8_t* level = kind == 1 ? &w.magazine : kind == 2 ? &w.power : &w.reload;
    const int cap = 3 * (w.tier + 1);
    const ST_WEAPON_INFO* next = tables(m_opt.tables).weapon(weapon, *level + 1);
    const bool known = !tables(m_opt.tables).weapons.empty();
    const int32_t price = !known ? 100 * (*level + 1)
                          : !next ? -1
                          : kind == 1 ? next->nMagazinePrice
                          : kind == 2 ? next->nPowerPrice
                                      : next->nReloadPrice;
    if (w.owned && *level < cap && pl.PayGold(price)) ++*level, ok = 1;
  } else if (weapon < 13 && kind == 4) {
    // The tier: main weapons at 3/3/3 on tier 0 or 6/6/6 on tier 1, secondary ones at 3/3/3 on tier 0.
    DevWeapon& w = pl.weapons[weapon];
    const int slot = slotKindOf(weapon);
    const int need = 3 * (w.tier + 1);
    const bool full = w.power == need && w.reload == need && w.magazine == need;
    const bool allowed = (slot == 1 && w.tier < 2) || (slot == 2 && w.tier == 0);
    if (w.owned && full && allowed && pl.PayGold(kTierPrice)) ++w.tier, ok = 1;
  }
  Answer r(2, 5);
  r.SPacket(weapon);
  r.SPacket(kind);
  r.SPacket(ok);
  r.SPacket<int32_t>(pl.gold);
  Send(c, r);
  return true;
}
