/*
 * Calls static Java methods of the Android application and turns their answers into plain C++
 * values. Requests go through call, which also records the latest one on the shared TavJniUse
 * object; callInt and callText add a fallback for a call that yields no value. LoginFackbook goes
 * further and updates the player's identity and the application's login flags.
 */
#include "core/TavJniUse.h"

#include <cstdio>
#include <cstring>

#include "core/GameApp.h"
#include "core/PlayerIdentity.h"
#include "engine/Jni.h"
#include "engine/Log.h"

// SetJavaClassPaths must run before the first bridge call, since each call passes on whatever
// class name these hold at that moment.
const char* APPLICATION_JAVAPACKAGE_NAME = "";
const char* APPLICATION_JAVAPACKAGE_NAME1 = "";

void SetJavaClassPaths() {
  APPLICATION_JAVAPACKAGE_NAME = "com/orv/game/kr/quarvelmain/TavJniMethod";
  APPLICATION_JAVAPACKAGE_NAME1 = "com/orv/game/kr/quarvelmain/Quarvel";
}

namespace {

using eng::jni::Value;

std::optional<Value> call(const char* cls, const char* name, const char* sig, const std::vector<Value>& args = {}) {
  TavJniUse* self = TavJniUse::sharedTavJniUse();
  // Recorded before the call, so a request that fails can still be looked up.
  self->m_strClass = cls;
  self->m_strMethod = name;
  self->m_strSignature = sig;
  std::optional<Value> r = eng::jni::callStatic(cls, name, sig, args);
  // Cleared when the answer is not text, so no earlier answer lingers.
  self->m_strText = r && r->kind == Value::Kind::Text ? r->text : std::string();
  return r;
}

int callInt(const char* cls, const char* name, int fallback) {
  std::optional<Value> r = call(cls, name, "()I");
  return r ? r->number : fallback;
}

// The fallback stands in only for a call without a result; an empty text from Java is returned as
// it is.
std::string callText(const char* cls, const char* name, const std::string& fallback) {
  std::optional<Value> r = call(cls, name, "()Ljava/lang/String;");
  return r ? r->text : fallback;
}

// Cuts text that is too long and always terminates it; a null text becomes an empty one.
void copyBounded(char* out, size_t capacity, const char* text) {
  if (!out || capacity == 0) return;
  std::snprintf(out, capacity, "%s", text ? text : "");
}

}  // namespace

TavJniUse* TavJniUse::sharedTavJniUse() {
  static TavJniUse* instance = new TavJniUse();  // lives for the process
  return instance;
}

BridgeSettings& TavJniUse::settings() {
  static BridgeSettings s;
  return s;
}

int TavJniUse::getLanguage() { return callInt(APPLICATION_JAVAPACKAGE_NAME, "getLanguage", 1); }
int TavJniUse::getTelecom() { return callInt(APPLICATION_JAVAPACKAGE_NAME, "getTelecom", 1); }

std::string TavJniUse::getRegID() {
  std::string id = callText(APPLICATION_JAVAPACKAGE_NAME, "getRegID", "");
  // The push id identifies the device to the push service: its length only.
  eng::log("TavJniUse::getRegID(): %zu chars", id.size());
  return id;
}

std::string TavJniUse::getAccessToken() {
  return callText(APPLICATION_JAVAPACKAGE_NAME, "getAccessToken", settings().missingIdText);
}

std::string TavJniUse::getDeviceUniqueId() {
  return callText(APPLICATION_JAVAPACKAGE_NAME, "getDeviceUniqueId", settings().missingIdText);
}

int TavJniUse::GetFackbookID(char* out, size_t capacity) {
  // Emptied first, so the caller never reads an old id after a return of 0.
  copyBounded(out, capacity, "");
  std::string id = callText(APPLICATION_JAVAPACKAGE_NAME1, "getFacebookLoginId", "");
  if (id.empty()) {
    eng::log("GetFackbookID return FALSE");
    return 0;
  }
  copyBounded(out, capacity, id.c_str());
  eng::log("%s", out);
  eng::log("GetFackbookID return TRUE");
  return 1;
}

void TavJniUse::LoginFackbook() {
  eng::log("LoginFackbook");
  // The signature takes one int and returns a boolean, which arrives in number.
  std::optional<Value> r = call(APPLICATION_JAVAPACKAGE_NAME1, "CheckFacebookLogin", "(I)Z", {Value::ofInt(1)});
  // A missing method means we cannot know the player is logged in: treat as logged out.
  const bool loggedIn = r && r->number != 0;
  GameApp* app = GameApp::shared();
  if (!app) return;
  if (loggedIn) {
    eng::log("LoginFackbook END - true");
    app->m_bFacebookMode = true;
    // With the link flag set, the Facebook id and name become the account's. They must be copied
    // before their own buffers are wiped, and clearing the flag makes the move happen once, not at
    // each login check.
    if (app->m_bFacebookLinked) {
      std::memset(g_pAccount, 0, sizeof g_pAccount);
      std::memset(g_pAccountName, 0, sizeof g_pAccountName);
      copyBounded(g_pAccount, sizeof g_pAccount, g_pFaceID);
      copyBounded(g_pAccountName, sizeof g_pAccountName, g_pFaceName);
      std::memset(g_pFaceID, 0, sizeof g_pFaceID);
      std::memset(g_pFaceName, 0, sizeof g_pFaceName);
      app->m_bFacebookLinked = false;
    }
  } else {
    eng::log("LoginFackbook END - false");
    // A platform that keeps refusing is asked again and again: the save changes once.
    if (app->m_bFacebookMode) {
      app->m_bFacebookMode = false;
      app->GameSaveData();
    }
  }
}

void TavJniUse::OpenUrl(const char* url) {
  // A null url is sent as an empty text.
  call(APPLICATION_JAVAPACKAGE_NAME1, "UrlCall", "(Ljava/lang/String;)V", {Value::ofText(url ? url : "")});
}

void TavJniUse::callBuyItem(int product, const std::string& payload) {
  // The payload is the store's purchase key: its length only.
  eng::log("TavJniUse::callBuyItem( %d, payload of %zu chars )", product, payload.size());
  // The arguments must follow the signature's order: the int, then the string.
  call(APPLICATION_JAVAPACKAGE_NAME1, "callBuyItem", "(ILjava/lang/String;)V",
       {Value::ofInt(product), Value::ofText(payload)});
}

void TavJniUse::callLoadInterstitialAds() { call(APPLICATION_JAVAPACKAGE_NAME1, "callLoadInterstitialAds", "()V"); }
void TavJniUse::callDisplayInterstitial() { call(APPLICATION_JAVAPACKAGE_NAME1, "callDisplayInterstitial", "()V"); }
