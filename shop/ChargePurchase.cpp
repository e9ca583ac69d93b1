/*
 * Keeps a list of medal purchases that outlives a restart by saving it at each change. A purchase
 * enters through startPurchase and leaves through dropPurchase if the store fails it, or turns
 * consumed through consumePurchase; nextReport then offers it until creditPurchase removes it. All
 * of them reach the list through pending, which loads the file on first use.
 */
#include "shop/ChargePurchase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/FileUtil.h"
#include "engine/Log.h"

namespace charge {
namespace {

constexpr const char* kPendingFile = "data\\ChargePending";
constexpr char kMagic[4] = {'Z', 'C', 'P', '1'};
// Purchases the store never answered pile up only without a store; keep a few.
constexpr size_t kMaxPending = 16;

const MedalProduct kMedalProducts[5] = {
    {"zombie_medal_30_2.99", 3300},   {"zombie_medal_55_4.99", 5500},   {"zombie_medal_120_9.99", 11000},
    {"zombie_medal_349_26.99", 29500}, {"zombie_medal_678_44.99", 49700},
};

std::vector<std::string> g_held;  // payloads whose report the server refused in this visit

void putText(std::string& out, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out.push_back(static_cast<char>(n));
  out.append(text, 0, n);
}

struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  bool byte(uint8_t& v) {
    if (p >= end) return false;
    v = *p++;
    return true;
  }
  // Comparing the length with the bytes left keeps a damaged file from being read past its end.
  bool text(std::string& v) {
    uint8_t n = 0;
    if (!byte(n) || end - p < n) return false;
    v.assign(reinterpret_cast<const char*>(p), n);
    p += n;
    return true;
  }
};

}  // namespace

const MedalProduct& medalProduct(int slot) { return kMedalProducts[slot >= 1 && slot <= 4 ? slot : 0]; }

std::string newPayload() {
  std::random_device source;
  std::string out;
  char hex[9];
  // Four 32-bit draws of eight digits each; the zero padding keeps the length at 32 even for small
  // values.
  for (int i = 0; i < 4; ++i) {
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
    out += hex;
  }
  return out;
}

// Layout: the magic, a count byte, then per purchase the consumed flag, code, slot and two
// length-prefixed texts. One purchase of slot 0 with a 32-digit payload takes 4 + 1 + 3 + 21 + 33
// = 62 bytes.
std::string encodePending(const std::vector<GameApp::PendingPurchase>& list) {
  std::string out(kMagic, sizeof kMagic);
  const size_t n = std::min<size_t>(list.size(), 255);
  out.push_back(static_cast<char>(n));
  for (size_t i = 0; i < n; ++i) {
    const GameApp::PendingPurchase& p = list[i];
    out.push_back(static_cast<char>(p.bConsumed ? 1 : 0));
    out.push_back(static_cast<char>(p.nCode));
    out.push_back(static_cast<char>(p.nSlot));
    putText(out, p.strStoreId);
    putText(out, p.strPayload);
  }
  return out;
}

bool decodePending(const uint8_t* data, size_t size, std::vector<GameApp::PendingPurchase>& out) {
  if (!data || size < sizeof kMagic + 1 || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  Reader r{data + sizeof kMagic, data + size};
  uint8_t n = 0;
  r.byte(n);
  std::vector<GameApp::PendingPurchase> list;
  for (int i = 0; i < n; ++i) {
    GameApp::PendingPurchase p;
    uint8_t consumed = 0;
    if (!r.byte(consumed) || consumed > 1 || !r.byte(p.nCode) || !r.byte(p.nSlot) || !r.text(p.strStoreId) ||
        !r.text(p.strPayload) || p.strPayload.empty())
      return false;
    p.bConsumed = consumed == 1;
    list.push_back(std::move(p));
  }
  // Bytes left after the last purchase mean that count and content disagree, so nothing is taken
  // over.
  if (r.p != r.end) return false;
  out.insert(out.end(), list.begin(), list.end());
  return true;
}

std::vector<GameApp::PendingPurchase>& pending(GameApp& app) {
  if (!app.m_bPendingLoaded) {
    // Set before the read, so a missing or corrupt file is tried only once.
    app.m_bPendingLoaded = true;
    long size = 0;
    if (char* raw = readDataToFile(kPendingFile, &size)) {
      std::vector<GameApp::PendingPurchase> loaded;
      if (decodePending(reinterpret_cast<const uint8_t*>(raw), static_cast<size_t>(size), loaded)) {
        // File entries go in front of those already in memory, so they stay first in line for
        // reporting.
        app.m_vtPendingPurchase.insert(app.m_vtPendingPurchase.begin(), loaded.begin(), loaded.end());
      } else {
        // Kept aside for a look by hand: the next save replaces the file.
        eng::log("%s: corrupt (%ld bytes); no pending purchase read", kPendingFile, size);
        KeepRefusedSave(kPendingFile, raw, size);
      }
      delete[] raw;
    }
  }
  return app.m_vtPendingPurchase;
}

void savePending(GameApp& app) {
  // Going through pending loads the file first; otherwise this write could replace purchases not
  // yet read.
  std::string bytes = encodePending(pending(app));
  if (!WriteFileToData(kPendingFile, bytes.data(), static_cast<long>(bytes.size())))
    eng::log("%s: save failed", kPendingFile);
}

void startPurchase(GameApp& app, uint8_t code, int slot, const std::string& payload) {
  auto& list = pending(app);
  if (list.size() >= kMaxPending) {
    // At 16 entries the first unconsumed one gives way. Consumed ones are kept, since the server
    // has yet to credit them; if all 16 are consumed, the list grows to 17.
    auto waiting = std::find_if(list.begin(), list.end(), [](const auto& p) { return !p.bConsumed; });
    if (waiting != list.end()) list.erase(waiting);
  }
  GameApp::PendingPurchase p;
  p.nCode = code;
  p.nSlot = static_cast<uint8_t>(slot);
  p.strStoreId = medalProduct(slot).storeId;
  p.strPayload = payload;
  list.push_back(std::move(p));
  savePending(app);
}

void dropPurchase(GameApp& app, const std::string& payload) {
  auto& list = pending(app);
  const auto before = list.size();
  std::erase_if(list, [&](const auto& p) { return !p.bConsumed && p.strPayload == payload; });
  if (list.size() != before) savePending(app);
}

bool consumePurchase(GameApp& app, const std::string& result) {
  for (auto& p : pending(app)) {
    // The payload may stand anywhere in the result text. An empty one would match every result, so
    // it is skipped.
    if (p.strPayload.empty() || result.find(p.strPayload) == std::string::npos) continue;
    if (!p.bConsumed) {
      p.bConsumed = true;
      // Saved before the caller hears of it, so that a restart from here on still finds the
      // purchase to report.
      savePending(app);
    }
    return true;
  }
  return false;
}

// The pointer aims into the pending list, so adding or removing a purchase can invalidate it.
const GameApp::PendingPurchase* nextReport(GameApp& app) {
  for (const auto& p : pending(app))
    if (p.bConsumed && std::find(g_held.begin(), g_held.end(), p.strPayload) == g_held.end()) return &p;
  return nullptr;
}

void creditPurchase(GameApp& app, const std::string& payload) {
  auto& list = pending(app);
  const auto before = list.size();
  std::erase_if(list, [&](const auto& p) { return p.bConsumed && p.strPayload == payload; });
  if (list.size() != before) savePending(app);
}

void holdReport(const std::string& payload) { g_held.push_back(payload); }
void clearHeldReports() { g_held.clear(); }

}  // namespace charge
