#pragma once
// The server poll every waiting scene runs, and the disconnect popup whose OK ends the process.
#include "engine/Layer.h"

class CServerPoll : public eng::Ref {
 public:
  // Node ids of the popup: z-order base, then overlay, frame, text, menu at base + 1..4.
  static constexpr int kPopupBase = 500000000;
  static constexpr int kStorePopupBase = 50000000;  // the shop's own close action uses the others

  // One poll of the game socket; shows the popup on `layer` once the server stopped answering.
  static void recv(eng::Layer* layer, int popupBase = kPopupBase);
  static void DeConnectHttpProtocol(eng::Layer* layer, int popupBase = kPopupBase);
  void DeConnectHttpProtocolPopUpCallback(eng::Ref* sender);
};
