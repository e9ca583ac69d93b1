// The pending-purchase file: one the reader takes must write back to the same bytes; one it
// refuses adds nothing to the application object's list and is kept aside unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/save_fuzz.h"
#include "shop/ChargePurchase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameApp& app = SaveFuzzApp();
  app.m_vtPendingPurchase.clear();
  app.m_bPendingLoaded = false;
  RemoveSave("data\\ChargePending.refused");
  PutSave("data\\ChargePending", data, size);
  const std::vector<GameApp::PendingPurchase>& list = charge::pending(app);
  std::vector<GameApp::PendingPurchase> decoded;
  const bool taken = charge::decodePending(data, size, decoded);
  if (!taken) {
    if (!list.empty()) __builtin_trap();
    ExpectSavedAs("data\\ChargePending.refused", data, size);
    return 0;
  }
  if (list.size() != decoded.size()) __builtin_trap();
  charge::savePending(app);
  ExpectSavedAs("data\\ChargePending", data, size);
  return 0;
}
