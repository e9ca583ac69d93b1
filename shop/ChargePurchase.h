#pragma once
// Medal purchases through the store: the products by slot, the payload of each
// purchase, and the purchases the game server has not credited yet, kept in
// "data\ChargePending" so that a restart loses none. Payloads are secrets: they
// go to the store and the save file only, never to the log.
#include <cstdint>
#include <string>

#include "core/GameApp.h"

namespace charge {

// The store's product of a medal slot; a slot outside 1-4 takes the row of slot 0.
struct MedalProduct {
  const char* storeId;
  int listPrice;
};
const MedalProduct& medalProduct(int slot);

// A fresh random payload (32 hex digits) from the system's random source.
std::string newPayload();

// The pending purchases of the application object, read from the save file once.
std::vector<GameApp::PendingPurchase>& pending(GameApp& app);
void savePending(GameApp& app);

// The save file's bytes, and their reading; false (and nothing added) when they are corrupt.
std::string encodePending(const std::vector<GameApp::PendingPurchase>& list);
bool decodePending(const uint8_t* data, size_t size, std::vector<GameApp::PendingPurchase>& out);

// Records and saves a purchase about to be handed to the store.
void startPurchase(GameApp& app, uint8_t code, int slot, const std::string& payload);
// Drops a purchase the store did not complete (failed or cancelled), if still waiting.
void dropPurchase(GameApp& app, const std::string& payload);
// A consume result: the purchase whose payload it carries becomes consumed (once;
// a repeat changes nothing). False when it names no pending purchase.
bool consumePurchase(GameApp& app, const std::string& result);
// The first consumed purchase not held back, which the scene reports next; null when none.
const GameApp::PendingPurchase* nextReport(GameApp& app);
// The server credited the purchase reported last: it leaves the list.
void creditPurchase(GameApp& app, const std::string& payload);

// After a refused report the rebuilt scene does not retry that purchase at once;
// the next visit from another scene does (it clears the holds).
void holdReport(const std::string& payload);
void clearHeldReports();

}  // namespace charge
