/*
 * Builds the shop's small messages and sends them over the game connection. The public functions
 * only list their body bytes; send writes id, sub-code and body in that order.
 */
#include "shop/StoreRequests.h"

#include <initializer_list>

#include "engine/Log.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"
#include "net/NetGlobals.h"

namespace store {

namespace {

bool send(uint16_t id, uint8_t sub, std::initializer_list<uint8_t> body) {
  if (!g_pGameSock) {
    eng::log("CCSceneStore: no game connection for %d/%d", id, sub);
    return false;
  }
  CPacket p;
  p.Create(id);
  p.SPacket(sub);
  for (uint8_t b : body) p.SPacket(b);
  if (g_pGameSock->OnSendMsg(&p) <= 0) return false;
  // Registered only after the send succeeded, so no answer is awaited for a message that never
  // left.
  CRequestTracker::shared().expect(id, sub, kTagStoreLayer);
  return true;
}

}  // namespace

bool sendGameStart(uint8_t mode) { return send(2, 4, {mode}); }
bool sendLevelUp(uint8_t weapon, uint8_t kind) { return send(2, 5, {weapon, kind}); }
bool sendBuyWeapon(uint8_t weapon) { return send(2, 6, {weapon}); }
bool sendEquip(uint8_t weapon, bool equip) { return send(2, 7, {weapon, static_cast<uint8_t>(equip ? 1 : 0)}); }
bool sendBuyItem(uint8_t type) { return send(4, 2, {type, 1}); }

}  // namespace store
