#pragma once
// Title scene: terms on the first run, social or guest login, and the login road
// through both servers until the last ranking answer opens the lobby.
#include <cstdint>
#include <string>

#include "engine/Layer.h"
#include "net/CRequestTracker.h"
#include "net/SceneHandlers.h"

namespace eng {
class HttpClient;
struct HttpResponse;
class Label;
class Menu;
class Sprite;
}  // namespace eng

// Addresses the title uses; builds and tests change them.
struct IntroSettings {
  std::string userInfoEndpoint = "https://graph.facebook.com";
  std::string termsSite = "https://zdefence.example.com";
  std::string downloadSite = "https://zdefence.example.com";
};

class IntroLayer : public eng::Layer, public IntroAnswers, public RequestWaiter {
 public:
  // Tags and z-orders of the title's own nodes.
  static constexpr int kTagTitle = 1;
  static constexpr int kTagStatus = 2450;
  static constexpr int kTagLoading = 2451;
  static constexpr int kTagMessengerMenu = 2491;
  static constexpr int kTagLoginMenu = 2494;
  static constexpr int kTagTermsFrame = 20;
  static constexpr int kTagTermsMenu = 21;
  static constexpr int kZLoginMenu = 1000011;
  // Platform logins the title asks for without getting a social-login id (one or two a
  // poll, so a second or two) before it gives the choice back to the player.
  static constexpr int kSocialLoginTries = 20;
  static constexpr const char* kSocialLoginFailed = "Social login failed: try again or play as a guest.";

  static eng::Scene* scene();
  static IntroLayer* create();
  ~IntroLayer() override;
  const char* className() const override { return "IntroLayer"; }

  static IntroSettings& settings();
  // A logout: the next title runs the whole login again (sockets' flags and counters,
  // dispatchers, identity, the once-per-process connect flag).
  static void ResetLoginSession();
  // The login scene's reset of the player's state: hand-overs and counters of the last
  // session cleared, the main save read again, item counts and carried items emptied
  // (the next login sends them afresh).
  static void resetAllArray();
  static bool ConnectDone();
  // From the moment the title sets out to sign in until the lobby replaces it, while no
  // popup waits on the player: the title is waiting on its servers.
  bool SigningIn() const;

  // --- answers of the dispatchers ---
  void SetStatus(uint8_t step) override;
  void ShowOverlappingPopup() override;
  void upgrade_this_app() override;
  void NewshowNotice(NOTICE_DATA notice) override;
  void ConnectToServer();
  void DeConnectHttpProtocol();
  // A step of the login road went unanswered or came back unreadable.
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override;

  // --- buttons ---
  void LoginFaceBookCallback(eng::Ref* sender);
  void guestCallback(eng::Ref* sender);
  void CloseGuestPopUpCallback(eng::Ref* sender);
  void OkGuestPopUpCallback(eng::Ref* sender);
  void kakaoCallback(eng::Ref* sender);
  void pellmakItemCallback(eng::Ref* sender);
  void okItemCallback(eng::Ref* sender);
  void HomePageItemCallback(eng::Ref* sender);
  void policy_url_urlItemCallback(eng::Ref* sender);
  void returnVerUpPopUpCallback(eng::Ref* sender);
  void returnExitGamePopUpCallback(eng::Ref* sender);
  void noticePopUpCallback(eng::Ref* sender);
  void showNoticeDetailCallback(eng::Ref* sender);
  void shootCallback(eng::Ref* sender);

  // --- the messenger login's platform call-backs ---
  void callback_android_kakao_login_Cancel();
  void callback_android_add_friends_FinishCallback();
  void callback_android_login_info(const std::string& text);
  void callback_android_kakao_nativeFinishCallback();
  void callback_android_kakao_token_not_found();
  static void callback_android_not_found_kakao_access_token();

  // --- poll and social login ---
  void recv(float dt);
  void requestFacebookUserInfo();
  void onHttpRequestCompleted(eng::HttpClient* client, eng::HttpResponse* response);

  void pauseGameSceneNotification(const eng::Payload& payload);
  void resumeGameSceneNotification(const eng::Payload& payload);
  void keyBackClicked() override {}

  bool firstCheck() const { return m_bFirstCheck; }
  bool secondCheck() const { return m_bSecondCheck; }
  const char* noticeUrl() const { return m_szNoticeUrl; }

 private:
  IntroLayer() = default;
  bool init();
  void Agree_msg();
  void startPoll();
  void showLoginMenu(bool on);
  void addLoadingIcon();
  void setStatusText(const std::string& text);
  void readLoginSocket();
  void askSocialId(bool connect, const char* retryLine);
  void giveUpSocialLogin();
  void replaceNickNameSceneView(float dt);
  void change_UI_callback(float dt);

  eng::Sprite* m_pLoading = nullptr;
  eng::Label* m_pStatus = nullptr;
  eng::Menu* m_pMessengerMenu = nullptr;
  eng::Menu* m_pLoginMenu = nullptr;
  eng::Size m_winSize;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  bool m_bFirstCheck = false;
  bool m_bSecondCheck = false;
  int m_nProgress = 0;
  char m_szNoticeUrl[1024] = {};
  bool m_bPolling = false;
  bool m_bNoticeOpen = false;
  int m_nLoginSilence = 0;  // polls since the login server last spoke
  int m_nSocialTries = 0;    // platform logins asked for without an id since the last tap
  bool m_bSocialGaveUp = false;
};

// The messenger login's natives of the engine's activity class; each runs on the frame
// thread on the running title (tag 1) and does nothing when no title runs.
namespace intro_natives {
void kakaoLoginCancel();
void friendLoaded(const std::string& text);
void appFriendLoaded(const std::string& text);
void friendLoadingFinish();
void firstInfo(const std::string& text);
void loginInfo(const std::string& text);
void finishCallback();
void tokenFound();
void notFoundAccessToken();
void tokenNotFound();
}  // namespace intro_natives
