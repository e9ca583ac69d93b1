/*
 * Fills a scene's two texts from the application object or with a fixed name, replacing what they
 * held.
 */
#include "core/DeviceTexts.h"

#include "core/GameApp.h"

void DeviceTexts::loadFromApp() {
  GameApp* app = GameApp::shared();
  m_strFirst = app ? app->m_strChannelUserId : std::string();
  m_strSecond = app ? app->m_strChannelUserName : std::string();
}

void DeviceTexts::loadDeviceName(bool twice) {
  m_strFirst = kDeviceName;
  m_strSecond = twice ? kDeviceName : "";
}
