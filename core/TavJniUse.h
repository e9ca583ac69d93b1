#pragma once
// Calls from the game to the app's Java side (static methods of the bridge and
// activity classes). A missing Java method makes the call a no-op with a fallback.
#include <cstddef>
#include <string>

// Class paths of every static call; set by the renderer start-up native.
extern const char* APPLICATION_JAVAPACKAGE_NAME;   // the bridge class
extern const char* APPLICATION_JAVAPACKAGE_NAME1;  // the activity class
void SetJavaClassPaths();

// Values the bridge falls back on or sends; settings so that builds can change them.
struct BridgeSettings {
  std::string missingIdText = "580917";  // access token or device id when Java has none
  std::string storePayload = "crennick";  // payload of every store purchase
};

class TavJniUse {
 public:
  static TavJniUse* sharedTavJniUse();
  static BridgeSettings& settings();

  static int getLanguage();
  static int getTelecom();
  static std::string getRegID();
  static std::string getAccessToken();
  static std::string getDeviceUniqueId();
  // 1 and the id in `out` (at most capacity - 1 bytes) when Java reports one, else 0 and `out` empty.
  static int GetFackbookID(char* out, size_t capacity = 256);
  static void LoginFackbook();
  static void OpenUrl(const char* url);
  static void callBuyItem(int product, const std::string& payload);
  static void callLoadInterstitialAds();
  static void callDisplayInterstitial();

  // What the last call looked up.
  std::string m_strClass;
  std::string m_strMethod;
  std::string m_strSignature;
  std::string m_strText;

 private:
  TavJniUse() = default;
};
