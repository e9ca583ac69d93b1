/*
 * Copies the channel texts out of the application object and gives menu scenes the version popup
 * and the handler that ends the process.
 */
#include "core/DeviceInfo.h"

#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Platform.h"

namespace {
constexpr uint8_t kTextNewVersion = 35;
}  // namespace

DeviceInfo DeviceInfo::load() {
  DeviceInfo info;
  // Without an application object both texts stay empty.
  if (GameApp* app = GameApp::shared()) {
    info.channelUserId = app->m_strChannelUserId;
    info.channelUserName = app->m_strChannelUserName;
  }
  return info;
}

void showVersionPopup(eng::Layer* layer, eng::Ref* target, eng::MenuSel onOk) {
  GameApp* app = GameApp::shared();
  // A missing application and a missing text both end up as an empty popup text.
  const char* text = app ? app->GetTextData(kTextNewVersion) : nullptr;
  // Shown as it stands: the text has no placeholders.
  showUpgradePopup(layer, text ? text : "", target, onOk);
}

void endGameByPopup() {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}
