#pragma once
// The settings page: music, effects and the wide option, the terms and inquiry pages,
// the player's ids and the version. The Java side reports a logout or withdrawal
// through the activity natives; a finished logout leads back to the logo scene.
#include <string>

#include "engine/Layer.h"

namespace eng {
class Sprite;
}

// Where the page's web buttons lead; builds change them.
struct SettingPages {
  std::string termsHost = "https://zdefence.example.com";
  std::string contactMail = "mailto:help@zdefence.example.com";
};

class CCsceneSetting : public eng::Layer {
 public:
  static constexpr int kTagLayer = 14;
  static constexpr int kTagButtons = 8492;
  static constexpr const char* kVersion = "1.012.000";
  // Items of menu 8492, in order.
  enum Button { kClose, kMusic, kEffects, kWide, kTerms, kInquiry };

  static eng::Scene* scene();
  static CCsceneSetting* create();
  static SettingPages& pages();
  ~CCsceneSetting() override;
  const char* className() const override { return "CCsceneSetting"; }

  // --- buttons ---
  void ClosePopUpCallback(eng::Ref* sender);
  void bgmMenuCallback(eng::Ref* sender);
  void effMenuCallback(eng::Ref* sender);
  void wideMenuCallback(eng::Ref* sender);
  void csCallback(eng::Ref* sender);
  void EmailCallback(eng::Ref* sender);
  void LogOutCancelPopUpCallback(eng::Ref* sender);

  // --- logout and withdrawal questions (the page has no button for them) ---
  static constexpr int kTagQuestionDim = 45;
  static constexpr int kTagWaitingIcon = 2551;
  // Without a report from the Java side the withdrawal wait ends as a failed one.
  static constexpr int kGameOutWaitSeconds = 30;
  void LogOutPopUpCallback(eng::Ref* sender);
  void LogOutOKPopUpCallback(eng::Ref* sender);
  void GameOutPopUpCallback(eng::Ref* sender);
  void GameOutOKPopUpCallback(eng::Ref* sender);
  bool isWaiting() const { return m_pWaiting != nullptr; }

  // --- popups kept with every menu scene ---
  void CancelPopUpCallback(eng::Ref* sender);
  void OkPopUpCallback(eng::Ref* sender);
  void upgrade_this_app();
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void errorPellmarkServer();
  void replaceClosePopUpCallback(eng::Ref* sender);
  void errorToken();
  void replaceTokenPopUpCallback(eng::Ref* sender);
  // This page never polls; the popup is the server poll's, whose OK ends the game.
  void DeConnectHttpProtocol();
  void UIButtonNoneCallback(eng::Ref*) {}
  void onNewHttpRequestCompleted() {}
  void GameOutonNewHttpRequestCompleted() {}
  void loadDeviceInfo();

  // --- what the Java side reports (the natives only set these flags) ---
  void callback_nativeLogOutFinish() { m_bLogOutFinished = true; }
  void callback_nativeLogOutErrorFinish() { m_bFailed = true; }
  void callback_nativeGameOutFinish() { m_bGameOutFinished = true; }
  void callback_nativeGameOutErrorFinish() { m_bFailed = true; }

  // --- timers and notifications ---
  void setTime(float dt);
  void SelfTick(float dt);
  void callback_nativeLogOutErrorFinish_tick(float dt);
  void addBullet() {}
  int getTime() const { return m_nSeconds; }
  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void leftLight_EndBack(eng::Node* light);
  void rightLight_EndBack(eng::Node* light);

  void keyBackClicked() override {}

 private:
  CCsceneSetting() = default;
  bool init();
  void addLabel(const std::string& text, float dx, float dy, int z);
  void buildButtons();
  void askQuestion(const std::string& text, eng::MenuSel onOk);
  void removeWaiting();

  bool m_bLogOutFinished = false;
  bool m_bGameOutFinished = false;
  bool m_bFailed = false;
  eng::Sprite* m_pWaiting = nullptr;  // shown while a withdrawal waits for the Java side
  int m_nWaitSeconds = 0;
  std::string m_strChannelUserId;
  int m_nSeconds = 0;
};

// The activity natives; each runs on the frame thread and reaches only a running settings page.
namespace setting_natives {
void logOutFinish();
void logOutErrorFinish();
void gameOutFinish();
void gameOutErrorFinish();
}  // namespace setting_natives
