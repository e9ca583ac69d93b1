#pragma once
// What every menu scene carries about the device it runs on: the player's channel texts
// it copies at set-up, and the version popup whose OK ends the game.
#include <string>

#include "engine/Layer.h"

// The application object's channel texts; nothing in the game fills them yet.
struct DeviceInfo {
  std::string channelUserId;
  std::string channelUserName;

  static DeviceInfo load();
};

// The fixed name the lobby keeps at set-up (the stage select keeps it twice).
inline constexpr const char* kDeviceName = "CRENNICK";

// The version popup of text 35 (no overlay) with the scene's own OK.
void showVersionPopup(eng::Layer* layer, eng::Ref* target, eng::MenuSel onOk);
// The OK of the version and disconnect popups: the click, then the process ends with code 0.
void endGameByPopup();
