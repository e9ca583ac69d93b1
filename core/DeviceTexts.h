#pragma once
// The texts a scene copies into itself when it is set up (its `loadDeviceInfo`). No
// scene reads its copies; they stay with the scene for as long as it runs.
#include <string>

class DeviceTexts {
 public:
  // The one fixed name the lobby keeps (the stage select keeps it twice).
  static constexpr const char* kDeviceName = "CRENNICK";

  // The application object's two channel texts, empty until something fills them.
  void loadFromApp();
  // The fixed name in the first text, and in the second too when `twice`.
  void loadDeviceName(bool twice);

  const std::string& first() const { return m_strFirst; }
  const std::string& second() const { return m_strSecond; }

 private:
  std::string m_strFirst;
  std::string m_strSecond;
};
