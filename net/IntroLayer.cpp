/*
 * Runs the title screen: terms of use, choice of guest or social login, and the connection to the
 * login server. The buttons do little more than set flags and start a poll; recv reads those flags
 * every tenth of a second, starts the login once and reads the sockets. A social login first
 * fetches the player's id and name over HTTP and connects when they have arrived. Native
 * call-backs are posted to the frame thread and act on whichever title is running by then.
 * s_bConnectDone is shared by the whole process, so a new title does not log in again until
 * ResetLoginSession clears it.
 */
#include "net/IntroLayer.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TavJniUse.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Http.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CServerPoll.h"
#include "net/LoginSession.h"
#include "net/NetGlobals.h"
#include "net/UserInfoJson.h"

namespace {

// guestCallback looks for this set's menu tag to see whether the popup is already open, and both
// answers remove the popup through the same set, so showing and removing must keep using one
// constant.
constexpr PopupIds kGuestPopup{3000000, 3000000, 3240, 3241, 3242, 3243};
// Shared by the notice and the duplicate-login popup. SigningIn takes a child with this tag as a
// sign that a popup holds up the login.
constexpr int kTagPopupFrame = 42;
constexpr int kTagPopupText = 43;
constexpr int kTagPopupMenu = 44;
// Two bytes of id and one of sub-id: a frame of 2 bytes does not count as an answer, one of 3
// does.
constexpr int kMessageHead = 3;  // message id and sub-id

// Once per process, until a logout resets it.
bool s_bConnectDone = false;
// Title layers alive now. One title can replace another, so the HTTP client is shut down when the
// count falls to 0 and not with each layer.
int s_nLiveLayers = 0;

// A text of the table, or empty (logged) when the id is missing.
std::string textOf(uint8_t id) {
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(id) : nullptr;
  if (!text) {
    eng::log("IntroLayer: text %d missing", id);
    return "";
  }
  return text;
}

// A tag without a node is passed over, so callers may name nodes that this title may not have
// built.
void showNode(eng::Node* parent, int tag, bool on) {
  if (eng::Node* n = parent->getChildByTag(tag)) n->setVisible(on);
}

// The flags and counters are cleared along with the connection because a leftover m_bNoAnswer on
// the game socket would make recv show the disconnect popup on the next title's first poll.
void clearSocketState(CMobileSocket* sock) {
  if (!sock) return;
  sock->CloseConn();  // stays closed by user until the next login connects
  sock->m_bNoAnswer = 0;
  sock->m_bConnectionOK = 0;
  sock->m_nWaitCnt = 0;
  sock->m_nPingCnt = 0;
}

// Null when no title is in the running scene, or when the node found under the tag is of another
// type. Late answers and native call-backs go through this check before they touch a title.
IntroLayer* runningTitle() { return dynamic_cast<IntroLayer*>(FindSceneChild(kTagIntroLayer)); }

}  // namespace

// One instance for the process, made on first use. The reference can be written through, so a
// change is seen by the next address built from it.
IntroSettings& IntroLayer::settings() {
  static IntroSettings s;
  return s;
}

// True from the moment a login starts, not from when it succeeds: recv sets the flag before the
// server has answered anything.
bool IntroLayer::ConnectDone() { return s_bConnectDone; }

// True while a login has started and no popup interrupts it. The disconnect popup is recognised by
// the tag base + 1, here 500000001, the same one CServerPoll tests before it shows a second popup.
bool IntroLayer::SigningIn() const {
  // The notice, upgrade and duplicate-login popups share one frame tag; the disconnect
  // popup is the server poll's.
  return s_bConnectDone && !m_bNoticeOpen && !getChildByTag(kTagPopupFrame) &&
         !getChildByTag(CServerPoll::kPopupBase + 1);
}

bool LoginConnectDone() { return IntroLayer::ConnectDone(); }
void ResetLoginSession() { IntroLayer::ResetLoginSession(); }

void IntroLayer::ResetLoginSession() {
  eng::log("IntroLayer::ResetLoginSession");
  // Read before the flag is cleared, because the last step below depends on whether a login had
  // been started.
  const bool loggedIn = s_bConnectDone;
  s_bConnectDone = false;
  clearSocketState(g_pLoginSock);
  clearSocketState(g_pGameSock);
  if (g_pLoginData) g_pLoginData->SetActive(false);
  if (g_pGameData) g_pGameData->SetActive(false);
  GameApp* app = GameApp::shared();
  // A linked guest account is the player's own and stays (the save file holds it too).
  if (!(app && app->m_bFacebookLinked)) {
    // The sizeof covers the whole text only while these globals are arrays; with a pointer it
    // would clear just the first few bytes.
    std::memset(g_pFaceID, 0, sizeof g_pFaceID);
    std::memset(g_pFaceName, 0, sizeof g_pFaceName);
  }
  std::memset(g_pAccount, 0, sizeof g_pAccount);
  std::memset(g_pAccountName, 0, sizeof g_pAccountName);
  std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
  for (auto& list : g_vtRanker) list.clear();
  if (app) {
    // Both choices go, so that the next title waits for a new one. recv tests m_bGuestChosen
    // first: left at 1, it would turn a later social login into a guest login.
    app->m_bFacebookRequested = 0;
    app->m_bGuestChosen = 0;
  }
  // After a login the next one starts from what the save holds, not from this session.
  if (loggedIn) resetAllArray();
}

// Puts the per-session values back and reads the save again. The item counts are zeroed after
// GameLoadData, since a load that came later could bring saved counts back. The loop includes
// kItem9Count itself.
void IntroLayer::resetAllArray() {
  GameApp* app = GameApp::shared();
  if (!app) return;
  app->m_nWeaponTabRequest = 0;
  app->m_bGiftMode = false;
  app->m_nTicketExtra = 0;
  app->m_nTicketTimer = 0;
  app->m_nChargeTab = 0;
  app->GameLoadData();
  for (int i = UserData::kItem0Count; i <= UserData::kItem9Count; ++i) app->m_nUserData[i] = 0;
  for (auto& item : app->m_nPlayItem) item = 0;
}

eng::Scene* IntroLayer::scene() { return eng::sceneWithLayer<IntroLayer>(kTagIntroLayer); }

// The count goes up before init so that a failed init stays balanced: release drops the one
// reference from new, and the destructor takes the count down again.
IntroLayer* IntroLayer::create() {
  auto* layer = new IntroLayer();
  ++s_nLiveLayers;
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// The observers go first, as the notification centre would otherwise keep calling a destroyed
// layer. With two titles alive, the first to go takes the count from 2 to 1 and leaves the HTTP
// client running; the second takes it to 0 and shuts it down.
IntroLayer::~IntroLayer() {
  eng::NotificationCenter::shared().removeAllObservers(this);
  // Requests retain their layer, so none of this layer's can be in flight here.
  if (--s_nLiveLayers == 0) eng::HttpClient::shared().shutdown();
}

// Builds the screen and decides how it opens. The login menu must exist before the last two
// checks, because both of them hide it. Outside m_bFacebookMode no poll starts here; the buttons
// start it.
bool IntroLayer::init() {
  const eng::Director& d = eng::Director::shared();
  m_winSize = d.getWinSize();
  m_visibleSize = d.getVisibleSize();
  m_visibleOrigin = d.getVisibleOrigin();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  setTag(kTagIntroLayer);
  m_nProgress = 0;
  m_szNoticeUrl[0] = 0;
  m_bFirstCheck = m_bSecondCheck = false;

  listenForPauseAndResume(this);
  PlaySoundBack("BGM_Ready_00", true);

  const eng::Vec2 c = visibleCentre();
  eng::Sprite* title = eng::Sprite::create("title.png", eng::Rect(0, 0, m_winSize.width, m_winSize.height));
  title->setPosition(c);
  addChild(title, 2, kTagTitle);

  m_pStatus = eng::Label::create("", "Arial", 10);
  m_pStatus->setColor(eng::Color3B{255, 127, 0});
  m_pStatus->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  m_pStatus->setPosition(c.x, m_visibleOrigin.y + m_pStatus->getContentSize().height / 2 + 10);
  addChild(m_pStatus, 20, kTagStatus);

  auto* social = eng::MenuItemImage::create("facelogin.png", "facelogin.png", this,
                                            ENG_MENU(IntroLayer::LoginFaceBookCallback));
  social->setPosition(c.x, 86);
  auto* guest = eng::MenuItemImage::create("guest_button_normal.png", "guest_button_push.png", this,
                                           ENG_MENU(IntroLayer::guestCallback));
  guest->setPosition(c.x, 53);
  m_pLoginMenu = eng::Menu::create({social, guest});
  m_pLoginMenu->setPosition(0, 0);
  addChild(m_pLoginMenu, kZLoginMenu, kTagLoginMenu);

  GameApp* app = GameApp::shared();
  // In this mode no button press is awaited, so the poll has to start at once.
  if (app && app->m_bFacebookMode) {
    showLoginMenu(false);
    startPoll();
  }
  // Without a GameApp the terms count as not agreed. The login menu stays hidden and disabled
  // until okItemCallback brings it back.
  if (!app || app->m_nUserData[UserData::kTermsAgreed] == 0) {
    Agree_msg();
    showLoginMenu(false);
  }
  return true;
}

// Several buttons and init may each call this; the check keeps it to one timer. The silence in
// readLoginSocket is counted in polls, so another interval also changes how long the login server
// may stay quiet: 10 silent polls are about one second at 0.1.
void IntroLayer::startPoll() {
  if (isScheduled(ENG_TIMER(IntroLayer::recv))) return;
  schedule(ENG_TIMER(IntroLayer::recv), 0.1f);
}

// Enabled and visible change together because recv reads an enabled menu as "the player has not
// chosen yet". A menu that was hidden but left enabled would hold the login back.
void IntroLayer::showLoginMenu(bool on) {
  if (!m_pLoginMenu) return;
  m_pLoginMenu->setEnabled(on);
  m_pLoginMenu->setVisible(on);
}

void IntroLayer::addLoadingIcon() { m_pLoading = showLoadingIcon(this, 2, kTagLoading); }

void IntroLayer::setStatusText(const std::string& text) {
  if (m_pStatus) m_pStatus->setString(text);
}

void IntroLayer::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("IntroLayer"); }

void IntroLayer::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// --- buttons ---

void IntroLayer::LoginFaceBookCallback(eng::Ref*) {
  eng::log("IntroLayer::LoginFaceBookCallback");
  PlaySoundEffect(kPopupButtonSound);
  if (m_pStatus) m_pStatus->setVisible(true);
  showLoginMenu(false);
  // Each press gets the full number of tries again. Clearing m_bSocialGaveUp also lets recv ask
  // for the id again after an earlier attempt was given up.
  m_nSocialTries = 0;
  m_bSocialGaveUp = false;
  TavJniUse::LoginFackbook();
  // Sends the following polls into askSocialId, which picks up the id once the platform has one.
  if (GameApp* app = GameApp::shared()) app->m_bFacebookRequested = 1;
  startPoll();
}

// A linked account needs no confirmation: the poll finds m_bFacebookLinked and connects. Otherwise
// the popup asks first, and the login waits for its OK.
void IntroLayer::guestCallback(eng::Ref*) {
  GameApp* app = GameApp::shared();
  if (app && app->m_bFacebookLinked) {
    showLoginMenu(false);
    startPoll();
    return;
  }
  showLoginMenu(false);
  PlaySoundEffect(kPopupButtonSound);
  // The messenger menu has a guest button with this same call-back, and showLoginMenu does not
  // touch that menu, so a second press can arrive while the popup is open.
  if (getChildByTag(kGuestPopup.menuTag)) return;
  showConfirmPopup(this, textOf(132), this, ENG_MENU(IntroLayer::CloseGuestPopUpCallback),
                   ENG_MENU(IntroLayer::OkGuestPopUpCallback), kGuestPopup);
  if (eng::Node* text = getChildByTag(kGuestPopup.labelTag)) text->setPosition(240, visibleCentre().y + 20);
}

// Enabling the login menu again also makes a running poll wait for a new choice.
void IntroLayer::CloseGuestPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removePopup(this, kGuestPopup);
  showLoginMenu(true);
  if (m_pMessengerMenu) m_pMessengerMenu->setVisible(true);
}

// Records the choice and leaves the connecting to the poll: on its next turn recv finds
// m_bGuestChosen, sets s_bConnectDone and calls ConnectToServer.
void IntroLayer::OkGuestPopUpCallback(eng::Ref*) {
  removePopup(this, kGuestPopup);
  // Hiding is enough here, as guestCallback has already disabled the menu and recv can go on.
  if (m_pLoginMenu) m_pLoginMenu->setVisible(false);
  if (GameApp* app = GameApp::shared()) app->m_bGuestChosen = 1;
  if (m_pStatus) m_pStatus->setVisible(true);
  addLoadingIcon();
  PlaySoundEffect(kPopupButtonSound);
  startPoll();
}

// Runs again after each tick, because the check boxes are redrawn by building a new menu. The
// frame stays in place, but callers must remove the old menu first or two would lie under one tag.
void IntroLayer::Agree_msg() {
  const eng::Vec2 c = visibleCentre();
  if (!getChildByTag(kTagTermsFrame)) {
    eng::Sprite* frame = eng::Sprite::create("use_framepsd.png", eng::Rect(0, 0, m_winSize.width, m_winSize.height));
    frame->setPosition(c);
    addChild(frame, kZLoginMenu, kTagTermsFrame);
  }
  // The two pictures swap places with the state, so a box shows its present state at rest and the
  // other one while pressed.
  auto box = [this](bool ticked, eng::MenuSel sel) {
    return ticked ? eng::MenuItemImage::create("use_check.png", "use_check_null.png", this, sel)
                  : eng::MenuItemImage::create("use_check_null.png", "use_check.png", this, sel);
  };
  eng::MenuItemImage* first = box(m_bFirstCheck, ENG_MENU(IntroLayer::kakaoCallback));
  first->setPosition(c.x - 121.7f, c.y - 73);
  eng::MenuItemImage* second = box(m_bSecondCheck, ENG_MENU(IntroLayer::pellmakItemCallback));
  second->setPosition(c.x + 79.6f, c.y - 73);
  auto* ok = eng::MenuItemImage::create(kPopupOkPushed, kPopupOkPushed, this, ENG_MENU(IntroLayer::okItemCallback));
  ok->setPosition(c.x, c.y - 108.5f);
  // OK appears when both boxes are ticked; okItemCallback tests the same condition again.
  ok->setVisible(m_bFirstCheck && m_bSecondCheck);
  auto* home = eng::MenuItemImage::create("use_framepsd_button_normal.png", "use_framepsd_button_push.png", this,
                                          ENG_MENU(IntroLayer::HomePageItemCallback));
  home->setPosition(c.x - 24, c.y - 44);
  auto* policy = eng::MenuItemImage::create("use_framepsd_button_normal.png", "use_framepsd_button_push.png", this,
                                            ENG_MENU(IntroLayer::policy_url_urlItemCallback));
  policy->setPosition(c.x + 168, c.y - 44);
  eng::Menu* menu = eng::Menu::create({first, second, ok, home, policy});
  menu->setPosition(0, 0);
  addChild(menu, kZLoginMenu, kTagTermsMenu);
}

void IntroLayer::kakaoCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  m_bFirstCheck = !m_bFirstCheck;
  removeChildByTag(kTagTermsMenu, true);
  // The menu is rebuilt only while the terms frame is still on screen.
  if (getChildByTag(kTagTermsFrame)) Agree_msg();
}

void IntroLayer::pellmakItemCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  m_bSecondCheck = !m_bSecondCheck;
  removeChildByTag(kTagTermsMenu, true);
  if (getChildByTag(kTagTermsFrame)) Agree_msg();
}

void IntroLayer::okItemCallback(eng::Ref*) {
  if (!m_bFirstCheck || !m_bSecondCheck) return;
  removeChildByTag(kTagTermsMenu, true);
  removeChildByTag(kTagTermsFrame, true);
  PlaySoundEffect(kPopupButtonSound);
  showLoginMenu(true);
  if (GameApp* app = GameApp::shared()) {
    // Saved at once, so that the next start finds the terms agreed and init skips them. The
    // running poll tests this same value before it starts a login.
    app->m_nUserData[UserData::kTermsAgreed] = 1;
    app->GameSaveData();
  }
}

void IntroLayer::HomePageItemCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // Language 0 gets the plain page, every other value the "_eng" one.
  const char* page = g_nLanguage == 0 ? "/stipulation01.html" : "/stipulation_eng01.html";
  // The joined address is a temporary that lives until the call returns, which is long enough for
  // the pointer handed over here.
  TavJniUse::OpenUrl((settings().termsSite + page).c_str());
}

void IntroLayer::policy_url_urlItemCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  const char* page = g_nLanguage == 0 ? "/stipulation02.html" : "/stipulation_eng02.html";
  TavJniUse::OpenUrl((settings().termsSite + page).c_str());
}

// --- answers of the dispatchers ---

void IntroLayer::SetStatus(uint8_t step) {
  // Steps 1 to 3 have a text; any other value, 0 included, empties the line.
  switch (step) {
    case 1: setStatusText(textOf(123)); break;
    case 2: setStatusText(textOf(125)); break;
    case 3: setStatusText(textOf(134)); break;
    default: setStatusText(""); break;
  }
}

// Starts the login on the login socket; of the game socket only the closed mark is cleared. That
// mark matters to the silence count too: readLoginSocket does not count while the login socket is
// marked as closed by the user.
void IntroLayer::ConnectToServer() {
  // A login after a logout: both connections may reconnect by themselves again.
  for (CMobileSocket* sock : {g_pLoginSock, g_pGameSock})
    if (sock) sock->m_bClosedByUser = 0;
  if (g_pLoginSock) g_pLoginSock->Connect(g_pLoginServerIP, g_nLoginServerPort);
  // recv reads the login socket only while g_pLoginData is active, so without this no answer would
  // be taken.
  if (g_pLoginData) g_pLoginData->SetActive(true);
  // Silence counted before this connection must not shorten the wait for it.
  m_nLoginSilence = 0;
  setStatusText("CONNECTING...");
}

void IntroLayer::upgrade_this_app() {
  showUpgradePopup(this, textOf(35), this, ENG_MENU(IntroLayer::returnVerUpPopUpCallback));
}

void IntroLayer::returnVerUpPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // The page has to be opened first, since the next line ends the process.
  TavJniUse::OpenUrl((settings().downloadSite + "/Quarvel.apk").c_str());
  eng::platform::exitProcess(0);
}

void IntroLayer::ShowOverlappingPopup() {
  const eng::Vec2 c = visibleCentre();
  eng::Sprite* frame = eng::Sprite::create(kPopupAlertFrame);
  frame->setPosition(240, 160);
  addChild(frame, 1000010, kTagPopupFrame);
  eng::Label* text = eng::Label::create(textOf(27), "Arial", 10);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setPosition(240, c.y + 17);
  addChild(text, 1500000010, kTagPopupText);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this,
                                        ENG_MENU(IntroLayer::returnExitGamePopUpCallback));
  ok->setPosition(c.x + 55 - ok->getContentSize().width / 2, c.y - ok->getContentSize().height / 2 - 20);
  eng::Menu* menu = eng::Menu::create({ok});
  menu->setPosition(0, 0);
  addChild(menu, 1500000010, kTagPopupMenu);
}

void IntroLayer::returnExitGamePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}

// Takes the notice by value, so the texts can be cut in place without changing the caller's copy.
// The three nodes use the shared popup tags, by which noticePopUpCallback removes them.
void IntroLayer::NewshowNotice(NOTICE_DATA notice) {
  const eng::Vec2 c = visibleCentre();
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(2000))) menu->setEnabled(false);
  showNode(this, 2491, false);
  showNode(this, 2492, false);
  // A field filled to its last byte would have no end mark. Setting that byte to 0 costs a full
  // field its last character and keeps the label and snprintf from reading on.
  notice.text[sizeof notice.text - 1] = 0;
  notice.url[sizeof notice.url - 1] = 0;
  eng::Label* text = eng::Label::create(notice.text, "Arial", 12, eng::Size(390, 180), eng::TextAlign::Left,
                                        eng::VertAlign::Top);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  text->setPosition(240, c.y);
  addChild(text, 10000011, kTagPopupText);
  eng::Sprite* frame = eng::Sprite::create("popup/new_popup_notice.png");
  frame->setPosition(240, 160);
  addChild(frame, 10000009, kTagPopupFrame);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this, ENG_MENU(IntroLayer::noticePopUpCallback));
  ok->setPosition(c.x, c.y - 108);
  // Called twice because the normal and the selected state each need a label node of their own.
  auto makeLink = [&] {
    eng::Label* l = eng::Label::create(textOf(86), "Arial", 12);
    l->setColor(eng::Color3B{255, 255, 255});
    l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return l;
  };
  eng::Label* normal = makeLink();
  auto* link = eng::MenuItemSprite::create(normal, makeLink(), nullptr, this,
                                           ENG_MENU(IntroLayer::showNoticeDetailCallback));
  // Measured from the frame's right edge, less the label's width and 5: a frame 400 wide with a
  // label 60 wide gives x = 335.
  link->setPosition(frame->getContentSize().width - (normal->getContentSize().width + 5),
                    frame->getContentSize().height / 2 - 80);
  std::snprintf(m_szNoticeUrl, sizeof m_szNoticeUrl, "%s", notice.url);
  // A notice without an address keeps its link hidden.
  link->setVisible(m_szNoticeUrl[0] != 0);
  eng::Menu* menu = eng::Menu::create({ok, link});
  menu->setPosition(0, 0);
  addChild(menu, 10000010, kTagPopupMenu);
  // While this is set the login server's silence is not counted, so a player may read for as long
  // as he likes.
  m_bNoticeOpen = true;
}

void IntroLayer::noticePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  for (int tag : {kTagPopupFrame, kTagPopupMenu, kTagPopupText}) removeChildByTag(tag, true);
  m_bNoticeOpen = false;
  // Counting resumes with the popup gone, and it starts from zero rather than from the polls
  // before the notice.
  m_nLoginSilence = 0;
  CLoginData::SendNoticeSeen();
}

void IntroLayer::showNoticeDetailCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (m_szNoticeUrl[0]) TavJniUse::OpenUrl(m_szNoticeUrl);
}

// recv calls this on each poll while the game socket reports no answer. That still gives one
// popup, because CServerPoll returns when its popup is already on the layer.
void IntroLayer::DeConnectHttpProtocol() {
  if (m_pLoading) m_pLoading->setVisible(false);  // the wait is over: the popup says how it ended
  CServerPoll::DeConnectHttpProtocol(this);
}

void IntroLayer::onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) {
  // A lost connection opens again by itself and the login starts over on it; a server
  // that never comes back ends in the socket's own no-answer popup.
  if (why == RequestFailure::kConnection) return;
  eng::log("IntroLayer: login step %d/%d failed (%s)", id, sub, requestFailureName(why));
  // A time-out, a bad answer and an unrouted one all end here, in the popup whose OK ends the
  // game.
  DeConnectHttpProtocol();
}

// --- messenger login call-backs ---

void IntroLayer::callback_android_kakao_login_Cancel() {
  if (m_pLoading) m_pLoading->setVisible(false);
  showNode(this, 2491, true);
  showNode(this, 2492, true);
}

void IntroLayer::callback_android_add_friends_FinishCallback() {
  // A one-shot timer: the call-back unschedules itself first and so runs once, on a coming frame.
  schedule(ENG_TIMER(IntroLayer::replaceNickNameSceneView), 0.001f);
}

void IntroLayer::replaceNickNameSceneView(float) {
  unschedule(ENG_TIMER(IntroLayer::replaceNickNameSceneView));
  setStatusText("모든 접속 프로세스 완료. 게임 실행 중..");
}

void IntroLayer::callback_android_login_info(const std::string&) {
  m_nProgress = 3;
  schedule(ENG_TIMER(IntroLayer::change_UI_callback), 0.001f);
}

void IntroLayer::change_UI_callback(float) {
  unschedule(ENG_TIMER(IntroLayer::change_UI_callback));
  // callback_android_login_info sets 3 just before it schedules this; with any other progress the
  // screen is left as it is.
  if (m_nProgress != 3) return;
  setStatusText("게임 실행 중..");
  if (m_pLoading) m_pLoading->setVisible(true);
  showNode(this, 2000, false);
}

void IntroLayer::callback_android_kakao_nativeFinishCallback() { setStatusText("카카오톡에 로그인 중..22"); }

void IntroLayer::callback_android_not_found_kakao_access_token() {
  road::goTo(road::SceneId::Title);
}

void IntroLayer::callback_android_kakao_token_not_found() {
  setStatusText("카카오톡에 로그인해주세요.");
  if (m_pLoading) m_pLoading->setVisible(false);
  // A repeated call still updates the status and the loading icon but adds no second menu.
  if (m_pMessengerMenu) return;
  const eng::Vec2 c = visibleCentre();
  auto* guest = eng::MenuItemImage::create("guest_button_normal.png", "guest_button_push.png", this,
                                           ENG_MENU(IntroLayer::guestCallback));
  // Positions are centres, so half the button's height is added to the margin: with an origin of 0
  // and a button 40 high, y is 20 + 20 = 40.
  const float y = m_visibleOrigin.y + 20 + guest->getContentSize().height / 2;
  auto* login = eng::MenuItemImage::create("android_a_type_kr_1_login.png", "android_a_type_kr_1_login.png", this,
                                           ENG_MENU(IntroLayer::shootCallback));
  login->setPosition(c.x, y);
  guest->setPosition(m_visibleOrigin.x + m_visibleSize.width - guest->getContentSize().width / 2 - 5, y);
  m_pMessengerMenu = eng::Menu::create({login, guest});
  m_pMessengerMenu->setPosition(0, 0);
  addChild(m_pMessengerMenu, 20, kTagMessengerMenu);
}

void IntroLayer::shootCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (m_pLoading) m_pLoading->setVisible(true);
  else addLoadingIcon();
  for (int tag : {2000, 2491, 2492}) showNode(this, tag, false);
}

// --- poll ---

void IntroLayer::readLoginSocket() {
  // Without a socket this counts as no data, and p stays null. g_pLoginData is used unchecked
  // below because recv calls this only when it exists and is active.
  const int r = g_pLoginSock ? g_pLoginSock->OnSocketEvent() : DEF_XSOCKEVENT_NODATA;
  CPacket* p = r == DEF_XSOCKEVENT_READCOMPLETE ? g_pLoginSock->GetRcvDataPointer() : nullptr;
  if (r == DEF_XSOCKEVENT_READCOMPLETE && !p) eng::log("NULL Packet");
  // Only a whole message (id and sub-id at least) is an answer: empty frames are silence.
  if (p && p->GetPacketSize() >= kMessageHead) {
    m_nLoginSilence = 0;
    g_pLoginData->ParsePacket(p);
    return;
  }
  if (p) g_pLoginData->ParsePacket(p);  // logs and drops it
  // Waiting on the login server: not yet handed over, not closed, no notice on screen.
  const bool waiting = g_pLoginSock && !g_pLoginSock->m_bClosedByUser && !m_bNoticeOpen &&
                       !(g_pGameData && g_pGameData->IsActive());
  if (!waiting) return;
  // Compared with == so that the popup is asked for once, when the limit is passed. If
  // kNoAnswerPolls were 50, the 51st silent poll would show it, after about 5 seconds; later polls
  // count on without asking again until something resets the count.
  if (++m_nLoginSilence == static_cast<int>(CMobileSocket::kNoAnswerPolls) + 1) {
    eng::log("IntroLayer: the login server stopped answering");
    DeConnectHttpProtocol();
  }
}

// Sockets are served first, so answers are read even when the login part below returns early. That
// part turns the recorded choice into one login: guest or linked accounts connect directly, a
// social login must first obtain its id.
void IntroLayer::recv(float) {
  if (g_pGameSock && g_pGameSock->m_bNoAnswer) DeConnectHttpProtocol();
  if (g_pGameData && g_pGameData->IsActive()) g_pGameData->recv();
  if (g_pLoginData && g_pLoginData->IsActive()) readLoginSocket();
  GameApp* app = GameApp::shared();
  if (!app) return;
  if (!s_bConnectDone && app->m_nUserData[UserData::kTermsAgreed] != 0) {
    if (m_pLoginMenu && m_pLoginMenu->isEnabled()) return;  // the player has not chosen yet
    if (app->m_bGuestChosen || app->m_bFacebookLinked) {
      if (app->m_bFacebookLinked) addLoadingIcon();
      // Set before connecting, so that the next poll does not start a second login.
      s_bConnectDone = true;
      ConnectToServer();
    } else if (app->m_bFacebookRequested) {
      eng::log("GetFackbookID: 1");
      askSocialId(true, "LoginFackbook:");
      if (m_bSocialGaveUp) return;
    }
  }
  // Stops once g_pFaceID is filled or the tries are used up. It passes false, so s_bConnectDone
  // keeps its value on this path.
  if (app->m_bFacebookMode && g_pFaceID[0] == 0 && !m_bSocialGaveUp) {
    eng::log("GetFackbookID: 3");
    askSocialId(false, "LoginFackbook: 33");
  }
}

// The platform's social-login id starts the login; without one the platform is asked to
// log in again, a bounded number of times.
void IntroLayer::askSocialId(bool connect, const char* retryLine) {
  // The id is written straight into the global, which also ends the repeated asking in recv.
  if (TavJniUse::GetFackbookID(g_pFaceID, sizeof g_pFaceID)) {
    showLoginMenu(false);
    addLoadingIcon();
    // The HTTP answer is still to come; setting the flag now keeps recv from asking and requesting
    // again meanwhile.
    if (connect) s_bConnectDone = true;
    requestFacebookUserInfo();
    return;
  }
  // Raised before the comparison: with a limit of 3, the first three misses ask the platform to
  // log in again and the fourth gives up. LoginFaceBookCallback sets the count back to 0.
  if (++m_nSocialTries > kSocialLoginTries) {
    giveUpSocialLogin();
    return;
  }
  eng::log("%s", retryLine);
  TavJniUse::LoginFackbook();
  if (GameApp* app = GameApp::shared()) app->m_bFacebookRequested = 1;
}

void IntroLayer::giveUpSocialLogin() {
  eng::log("IntroLayer: no social login after %d tries; the login menu is back", kSocialLoginTries);
  // Stops the asking in recv until the social button is pressed again. Enabling the menu at the
  // end also makes recv wait for a new choice while no login has started.
  m_bSocialGaveUp = true;
  if (GameApp* app = GameApp::shared()) app->m_bFacebookRequested = 0;
  if (m_pLoading) m_pLoading->setVisible(false);
  if (m_pStatus) m_pStatus->setVisible(true);
  setStatusText(kSocialLoginFailed);
  showLoginMenu(true);
}

// --- social login's user information ---

void IntroLayer::requestFacebookUserInfo() {
  eng::log("requestFacebookUserInfo");
  // The address carries the access token: it is never logged.
  const std::string url = settings().userInfoEndpoint + "/v2.3/me?fields=id,name,picture" +
                          "&access_token=" + eng::percentEncode(TavJniUse::getAccessToken());
  eng::HttpRequest* request = eng::HttpRequest::create();
  request->setUrl(url);
  request->setTag("GET test1");
  request->setResponseCallback(this, ENG_HTTP(IntroLayer::onHttpRequestCompleted));
  eng::HttpClient::shared().send(request);
}

void IntroLayer::onHttpRequestCompleted(eng::HttpClient*, eng::HttpResponse* response) {
  eng::log("onHttpRequestCompleted");
  eng::log("g_nLanguage = %d", g_nLanguage);
  // The request keeps this layer alive but not on screen. The comparison with this also catches
  // the case where another title is running by now, whose login this answer must not start.
  if (runningTitle() != this) {
    eng::log("onHttpRequestCompleted: the title is gone, answer dropped");
    return;
  }
  if (!response) {
    eng::log("ERROR response failed");
    return;
  }
  if (!response->tag.empty()) eng::log("%s completed 1", response->tag.c_str());
  eng::log("response code: %ld", response->responseCode);
  if (!response->succeeded) {
    eng::log("response failed");
    eng::log("error buffer: %s", response->errorBuffer.c_str());
    return;
  }
  // The body describes the player: only its length reaches the log.
  eng::log("cData = %zu bytes", response->body.size());
  // Parsed into a local first, so an unreadable body leaves the stored id, name and picture
  // address as they were.
  UserInfoJson info;
  if (!info.Parse(response->body.data(), response->body.size())) {
    eng::log("Error parsing");
    return;
  }
  // Cleared first because memcpy adds no end mark: "678" copied over "12345" would otherwise read
  // "67845".
  std::memset(g_pFaceID, 0, sizeof g_pFaceID);
  std::memset(g_pFaceName, 0, sizeof g_pFaceName);
  std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
  std::memcpy(g_pFaceID, info.m_strId.data(), info.m_strId.size());
  std::memcpy(g_pFaceName, info.m_strName.data(), info.m_strName.size());
  std::memcpy(g_pFaceUrl, info.m_strUrl.data(), info.m_strUrl.size());
  eng::log("id = %s", g_pFaceID);
  eng::log("name = %s", g_pFaceName);
  eng::log("url = %s", g_pFaceUrl);
  // The social path connects only here, after the id and name are in place.
  ConnectToServer();
}

// --- natives ---

namespace intro_natives {
namespace {
// Native calls may come on a thread other than the frame thread, so the work is posted. The title
// is looked up when the work runs, not when it is posted; if the scene has changed by then, the
// call is dropped.
void onTitle(std::function<void(IntroLayer*)> work) {
  eng::Director::shared().postToFrameThread([work = std::move(work)] {
    if (IntroLayer* title = runningTitle()) work(title);
  });
}
}  // namespace

void kakaoLoginCancel() { onTitle([](IntroLayer* t) { t->callback_android_kakao_login_Cancel(); }); }
// The empty functions here still answer a native method of the activity. Java throws
// UnsatisfiedLinkError when it calls a native method that has no implementation.
void friendLoaded(const std::string&) {}
void appFriendLoaded(const std::string&) {}
void friendLoadingFinish() { onTitle([](IntroLayer* t) { t->callback_android_add_friends_FinishCallback(); }); }
void firstInfo(const std::string&) {}
void loginInfo(const std::string& text) {
  // The text is captured by copy, since the caller's string may be gone when the frame thread gets
  // to it.
  onTitle([text](IntroLayer* t) { t->callback_android_login_info(text); });
}
void finishCallback() { onTitle([](IntroLayer* t) { t->callback_android_kakao_nativeFinishCallback(); }); }
void tokenFound() {}
void notFoundAccessToken() { onTitle([](IntroLayer*) { IntroLayer::callback_android_not_found_kakao_access_token(); }); }
void tokenNotFound() { onTitle([](IntroLayer* t) { t->callback_android_kakao_token_not_found(); }); }

}  // namespace intro_natives

#ifdef ZD_HAVE_JNI
#include "engine/Jni.h"

namespace {
// Copies the text during the native call, because a jstring argument is a local reference that
// ends with the call, before the posted work runs.
std::string jtext(JNIEnv* env, jstring s) { return env ? eng::jni::toText(env, s) : std::string(); }
}  // namespace

extern "C" {
// JNI finds these functions by name: nativeCppFunc becomes
// Java_org_zdengine_lib_EngineActivity_nativeCppFunc, for the class
// org.zdengine.lib.EngineActivity. Package, class and method must match the Java side exactly, and
// extern "C" keeps C++ from changing the exported names.
#define ZD_ACTIVITY(name) Java_org_zdengine_lib_EngineActivity_##name
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeKakaologinCancel)(JNIEnv*, jclass) { intro_natives::kakaoLoginCancel(); }
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeFriendCppFunc)(JNIEnv* e, jclass, jstring s) {
  intro_natives::friendLoaded(jtext(e, s));
}
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeAppFriendCppFunc)(JNIEnv* e, jclass, jstring s) {
  intro_natives::appFriendLoaded(jtext(e, s));
}
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeFriendLoadingFinish)(JNIEnv*, jclass) {
  intro_natives::friendLoadingFinish();
}
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeCppFirstFunc)(JNIEnv* e, jclass, jstring s) {
  intro_natives::firstInfo(jtext(e, s));
}
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeCppFunc)(JNIEnv* e, jclass, jstring s) { intro_natives::loginInfo(jtext(e, s)); }
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeFinishCallback)(JNIEnv*, jclass) { intro_natives::finishCallback(); }
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeKakaotokenfound)(JNIEnv*, jclass) { intro_natives::tokenFound(); }
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeNotFoundKakaoAccessToken)(JNIEnv*, jclass) {
  intro_natives::notFoundAccessToken();
}
JNIEXPORT void JNICALL ZD_ACTIVITY(nativeKakaotokennotfound)(JNIEnv*, jclass) { intro_natives::tokenNotFound(); }
#undef ZD_ACTIVITY
}  // extern "C"
#endif
