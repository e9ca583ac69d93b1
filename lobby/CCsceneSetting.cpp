/*
 * Builds the settings page and turns button taps and Java reports into changes of GameApp's
 * options or of the scene. An option button flips its flag, saves and enters the settings scene
 * again, so the check boxes are redrawn from the flags. Java reports are posted to the frame
 * thread and just set flags on the page; two one-second timers read them later. SelfTick handles
 * success and the time limit of a withdrawal, the other timer shows the failure popup.
 */
#include "lobby/CCsceneSetting.h"

#include <functional>

#include "core/BulletBar.h"
#include "core/DeviceInfo.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TavJniUse.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/BlinkingLights.h"
#include "lobby/TableText.h"
#include "net/CServerPoll.h"
#include "net/LoginSession.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

constexpr int kTextOptions = 57;
constexpr int kTextLogOutFailed = 59;
constexpr int kTextLogOutQuestion = 58;
// A text id; it has nothing to do with the node tag 43 in kFailurePopup.
constexpr int kTextLoginExpired = 43;
// Fixed text that does not come from the text table, so it is the same whatever g_nLanguage holds.
constexpr const char* kGameOutQuestion =
    "탈퇴하면 게임이용이 불가하며,\n14일 후 무기, 골드, 메달, 등 모든 계정정보가\n영구삭제됩니다. 정말 탈퇴하시겠습니까?";
constexpr const char* kChecked = "setting/check_button_true.png";
constexpr const char* kUnchecked = "setting/check_button_flase.png";
// The two questions and the failure popup share these ids, which lets LogOutCancelPopUpCallback
// close any of them by tags 42 to 45.
constexpr PopupIds kFailurePopup{1000010, 10000010, 45, 42, 43, 44};

}  // namespace

eng::Scene* CCsceneSetting::scene() { return eng::sceneWithLayer<CCsceneSetting>(kTagLayer); }

// A failed init releases the one reference that new gave and returns null. On success the layer is
// autoreleased, so the caller has to add or retain it to keep it.
CCsceneSetting* CCsceneSetting::create() {
  auto* layer = new CCsceneSetting();
  if (!layer->init()) {
    layer->release();
    return nullptr;
  }
  return eng::autoreleased(layer);
}

// One object for the whole program, made at the first call. The buttons read it at each tap, so a
// changed address works at once on an open page.
SettingPages& CCsceneSetting::pages() {
  static SettingPages p;
  return p;
}

// Without this the notification center could still call the page after it is freed.
CCsceneSetting::~CCsceneSetting() { eng::NotificationCenter::shared().removeAllObservers(this); }

bool CCsceneSetting::init() {
  m_bLogOutFinished = m_bGameOutFinished = m_bFailed = false;
  startScene(this, kTagLayer);

  addSceneBackground(this, 1);
  BlinkingLights::add(this, true, this, ENG_CALLN(CCsceneSetting::leftLight_EndBack),
                      ENG_CALLN(CCsceneSetting::rightLight_EndBack));
  addSceneOverlay(this, 41);
  addScenePopupFrame(this, "setting/popup_setting_frame.png");

  // Must come before the labels, as it fills the channel user id that the first of them shows.
  loadDeviceInfo();
  // Ids are shown as they are, never used as formats.
  addLabel(m_strChannelUserId, -105, 14, 2);
  addLabel(g_pFaceID, -66, 20, 3);
  addLabel(kVersion, -66, 7, 2);
  addLabel(TableText::get(kTextOptions), -66, -5, 2);
  buildButtons();

  // The one-second interval is what lets SelfTick count its calls as seconds against
  // kGameOutWaitSeconds; another interval would change the time limit.
  schedule(ENG_TIMER(CCsceneSetting::SelfTick), 1.0f);
  schedule(ENG_TIMER(CCsceneSetting::callback_nativeLogOutErrorFinish_tick), 1.0f);
  return true;
}

void CCsceneSetting::loadDeviceInfo() { m_strChannelUserId = DeviceInfo::load().channelUserId; }

void CCsceneSetting::addLabel(const std::string& text, float dx, float dy, int z) {
  const eng::Vec2 c = visibleCentre();
  eng::Label* label = eng::Label::create(text, "Arial", 10);
  label->setColor(eng::Color3B{255, 255, 255});
  // Anchored at the left edge, so texts of different lengths start at the same x.
  label->setAnchorPoint(eng::Vec2(0, 0.5f));
  label->setPosition(c.x + dx, c.y + dy);
  addChild(label, z);
}

// Reads the three options once, while the page is built; nothing updates the pictures afterwards.
// Without a GameApp music and effects count as off and wide as on, which leaves all three boxes
// unchecked.
void CCsceneSetting::buildButtons() {
  GameApp* app = GameApp::shared();
  const bool bgm = app && app->m_bBgmOn;
  const bool sfx = app && app->m_bSfxOn;
  const bool wide = !app || app->m_bWide;
  struct Button {
    const char* normal;
    const char* pressed;
    eng::MenuSel sel;
    float dx, dy;
  };
  // The order is that of the Button enum in the header, which gives the menu's items by position.
  // A new button in the middle needs the same change there.
  const Button buttons[] = {
      {"popup/popup_cloase_button_normal.png", "popup/popup_cloase_button_paush.png",
       ENG_MENU(CCsceneSetting::ClosePopUpCallback), 149, 97.5f},
      {bgm ? kChecked : kUnchecked, bgm ? kChecked : kUnchecked, ENG_MENU(CCsceneSetting::bgmMenuCallback), -121, 65},
      {sfx ? kChecked : kUnchecked, sfx ? kChecked : kUnchecked, ENG_MENU(CCsceneSetting::effMenuCallback), -20, 65},
      // The wide box shows the opposite of its flag.
      {wide ? kUnchecked : kChecked, wide ? kUnchecked : kChecked, ENG_MENU(CCsceneSetting::wideMenuCallback), 82, 65},
      {"setting/cs_button_normal.png", "setting/cs_button_push.png", ENG_MENU(CCsceneSetting::csCallback), 85, -11},
      {"setting/ask_button_normal.png", "setting/ask_button_push.png", ENG_MENU(CCsceneSetting::EmailCallback), 146,
       -11},
  };
  const eng::Vec2 c = visibleCentre();
  std::vector<eng::MenuItem*> items;
  for (const Button& s : buttons) {
    auto* item = eng::MenuItemImage::create(s.normal, s.pressed, this, s.sel);
    const eng::Size size = item->getContentSize();
    // dx and dy are moved back by half the item's size, so with a centred anchor they name its top
    // right corner. An item of 40 by 30 at 149, 97.5 ends up centred at 129, 82.5 from the visible
    // centre.
    item->setPosition(c.x + s.dx - size.width / 2, c.y + s.dy - size.height / 2);
    items.push_back(item);
  }
  eng::Menu* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 2, kTagButtons);
}

// --- buttons ---

void CCsceneSetting::ClosePopUpCallback(eng::Ref*) {
  // Shut before the scene change so that further taps on the page do nothing.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

// Changes the flag and the running music together, so the two agree when the page comes back.
void CCsceneSetting::bgmMenuCallback(eng::Ref*) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  PlaySoundEffect(kPopupButtonSound);
  if (app->m_bBgmOn) {
    app->m_bBgmOn = false;
    StopSoundBack();
  } else {
    app->m_bBgmOn = true;
    PlaySoundBack("BGM_Ready_00", true);
  }
  app->GameSaveData();
  // Entering the same scene again is what redraws the check box, since buildButtons picks its
  // picture from the flag.
  road::goTo(road::SceneId::Settings);
}

void CCsceneSetting::effMenuCallback(eng::Ref*) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  app->m_bSfxOn = !app->m_bSfxOn;
  app->GameSaveData();
  PlaySoundEffect(kPopupButtonSound);  // heard only when effects are now on
  road::goTo(road::SceneId::Settings);
}

void CCsceneSetting::wideMenuCallback(eng::Ref*) {
  GameApp* app = GameApp::shared();
  if (!app) return;
  PlaySoundEffect(kPopupButtonSound);
  // With the flag on the box is unchecked; a tap turns the flag off and the rebuilt page shows the
  // box checked.
  app->m_bWide = !app->m_bWide;
  app->GameSaveData();
  road::goTo(road::SceneId::Settings);
}

void CCsceneSetting::csCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // Language 0 gets the first page and every other value the one with eng in its name.
  const std::string url = pages().termsHost + (g_nLanguage == 0 ? "/stipulation01.html" : "/stipulation_eng01.html");
  TavJniUse::OpenUrl(url.c_str());
}

void CCsceneSetting::EmailCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // Only language 0 has a web page here; the others open the mail address through the same
  // OpenUrl.
  const std::string url = g_nLanguage == 0 ? pages().termsHost + "/stipulation02.html" : pages().contactMail;
  TavJniUse::OpenUrl(url.c_str());
}

// Serves as the cancel button of both questions and as the close button of the failure popup. Tag
// 45 also covers the dim sprite left from a withdrawal wait, so closing the failure popup clears
// that too.
void CCsceneSetting::LogOutCancelPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(true);
  for (int tag : {44, 43, 42, 45}) removeChildByTag(tag, true);
}

// --- logout and withdrawal questions ---

void CCsceneSetting::askQuestion(const std::string& question, eng::MenuSel onOk) {
  for (int tag : {2000, kTagButtons})
    if (auto* menu = eng::childAs<eng::Menu>(this, tag)) menu->setEnabled(false);
  showConfirmPopup(this, question, this, ENG_MENU(CCsceneSetting::LogOutCancelPopUpCallback), onOk, kFailurePopup);
  // Moves the question to the fixed middle of the screen once showConfirmPopup has placed it.
  if (eng::Node* label = getChildByTag(kFailurePopup.labelTag)) label->setPosition(240, 160);
}

void CCsceneSetting::LogOutPopUpCallback(eng::Ref*) {
  askQuestion(TableText::get(kTextLogOutQuestion), ENG_MENU(CCsceneSetting::LogOutOKPopUpCallback));
}

void CCsceneSetting::LogOutOKPopUpCallback(eng::Ref*) { PlaySoundEffect(kPopupButtonSound); }

void CCsceneSetting::GameOutPopUpCallback(eng::Ref*) {
  askQuestion(kGameOutQuestion, ENG_MENU(CCsceneSetting::GameOutOKPopUpCallback));
}

// Swaps the question for a dimmed screen with a loading icon and starts the wait that SelfTick
// watches. The page's buttons stay off until the failure popup is closed or the scene changes.
void CCsceneSetting::GameOutOKPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (auto* menu = eng::childAs<eng::Menu>(this, kTagButtons)) menu->setEnabled(false);
  // Has to run before the dim sprite is added: that sprite takes tag 45 as well and would be
  // removed with the question.
  for (int tag : {44, 43, 42, 45}) removeChildByTag(tag, true);
  eng::Sprite* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  addChild(dim, kFailurePopup.z, kTagQuestionDim);
  m_pWaiting = showLoadingIcon(this, kFailurePopup.z, kTagWaitingIcon);
  // Reset for each wait, or a second attempt would begin with the seconds of the first.
  m_nWaitSeconds = 0;
}

// --- popups kept with every menu scene ---

void CCsceneSetting::CancelPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Settings);
}

void CCsceneSetting::OkPopUpCallback(eng::Ref*) { endGameByPopup(); }

void CCsceneSetting::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCsceneSetting::returnVerUpPopUpCallback));
}

void CCsceneSetting::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }

void CCsceneSetting::errorPellmarkServer() {
  showAlertPopup(this, TableText::get(kTextServerError), this, ENG_MENU(CCsceneSetting::replaceClosePopUpCallback),
                 popup_ids::kServerError, true);
}

// A server error leads to the lobby, while an expired login goes to the logo scene in
// replaceTokenPopUpCallback.
void CCsceneSetting::replaceClosePopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

void CCsceneSetting::errorToken() {
  showAlertPopup(this, TableText::get(kTextLoginExpired), this, ENG_MENU(CCsceneSetting::replaceTokenPopUpCallback),
                 popup_ids::kServerError, true);
}

void CCsceneSetting::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Logo);
}

void CCsceneSetting::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }

// --- timers ---

void CCsceneSetting::setTime(float) { ++m_nSeconds; }

// Runs once a second and settles success before it counts the wait, so a report that arrives in
// the last second still wins over the time limit.
void CCsceneSetting::SelfTick(float) {
  updateBulletRecharge();
  // A finished withdrawal ends its wait as a logout does: the account is gone.
  const bool withdrawn = m_bGameOutFinished && m_pWaiting;
  // A finished logout counts at any time, a finished withdrawal only while the loading icon is up.
  if (m_bLogOutFinished || withdrawn) {
    m_bLogOutFinished = false;
    m_bGameOutFinished = false;
    removeWaiting();
    // The next title logs in from the start: new sockets' state, identity and lists.
    ResetLoginSession();
    road::goTo(road::SceneId::Logo);
    return;
  }
  // Reached with no wait running, for example when a report comes 35 seconds after the start and
  // the wait already failed at 30. Dropping it keeps it from ending a later wait at once.
  if (m_bGameOutFinished) m_bGameOutFinished = false;
  // The 30th tick of a wait fails it. The popup is left to the other timer, so a time-out and a
  // failure reported by Java take the same path.
  if (m_pWaiting && ++m_nWaitSeconds >= kGameOutWaitSeconds) {
    eng::log("CCsceneSetting: no withdrawal report in %d s", kGameOutWaitSeconds);
    m_bFailed = true;
  }
}

// The pointer doubles as the waiting flag for isWaiting and SelfTick, so it must become null with
// the icon.
void CCsceneSetting::removeWaiting() {
  if (m_pWaiting) m_pWaiting->removeFromParent(true);
  m_pWaiting = nullptr;
}

void CCsceneSetting::callback_nativeLogOutErrorFinish_tick(float) {
  if (!m_bFailed) return;
  // Flag and icon are cleared before the check for an open popup, so a repeated failure neither
  // stacks a second popup nor keeps the wait alive.
  m_bFailed = false;
  removeWaiting();
  if (getChildByTag(kFailurePopup.menuTag)) return;  // already on screen
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(false);
  const eng::Vec2 c = visibleCentre();
  // No overlay is added here: after a withdrawal the dim sprite with tag 45 is still behind the
  // popup, and a failed logout shows the frame alone.
  eng::Sprite* frame = eng::Sprite::create(kPopupAlertFrame);
  frame->setPosition(240, 160);
  addChild(frame, kFailurePopup.z, kFailurePopup.frameTag);
  eng::Label* text = eng::Label::create(TableText::get(kTextLogOutFailed), "Arial", 12);
  text->setColor(eng::Color3B{255, 255, 255});
  text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  text->setPosition(240, c.y + 17);
  addChild(text, kFailurePopup.z, kFailurePopup.labelTag);
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(CCsceneSetting::LogOutCancelPopUpCallback));
  // Keeps the button's upper edge 20 below the centre whatever its height: a button 30 high is
  // centred 35 below.
  close->setPosition(c.x, c.y - close->getContentSize().height / 2 - 20);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, kFailurePopup.menuZ, kFailurePopup.menuTag);
}

void CCsceneSetting::pauseGameSceneNotification(const eng::Payload&) { PauseSceneMusic("CCsceneSetting"); }

void CCsceneSetting::resumeGameSceneNotification(const eng::Payload&) { ResumeSceneSound(); }

// Called when a blink ends, and starts the next with itself as the callback, so the light goes on
// blinking without a timer.
void CCsceneSetting::leftLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, true, this, ENG_CALLN(CCsceneSetting::leftLight_EndBack));
}

void CCsceneSetting::rightLight_EndBack(eng::Node* light) {
  BlinkingLights::blink(light, false, this, ENG_CALLN(CCsceneSetting::rightLight_EndBack));
}

// --- natives ---

namespace setting_natives {
namespace {
// Java may call from a thread of its own, so the work is queued for the frame thread. The page is
// looked up when the work runs, not when it is queued; if the player has left by then, the lookup
// finds no settings page and the report is dropped.
void onSetting(std::function<void(CCsceneSetting*)> work) {
  eng::Director::shared().postToFrameThread([work = std::move(work)] {
    if (auto* page = dynamic_cast<CCsceneSetting*>(FindSceneChild(kTagSettingLayer))) work(page);
  });
}
}  // namespace

void logOutFinish() { onSetting([](CCsceneSetting* s) { s->callback_nativeLogOutFinish(); }); }
void logOutErrorFinish() { onSetting([](CCsceneSetting* s) { s->callback_nativeLogOutErrorFinish(); }); }
void gameOutFinish() { onSetting([](CCsceneSetting* s) { s->callback_nativeGameOutFinish(); }); }
void gameOutErrorFinish() { onSetting([](CCsceneSetting* s) { s->callback_nativeGameOutErrorFinish(); }); }
}  // namespace setting_natives

#ifdef ZD_HAVE_JNI
#include <jni.h>

extern "C" {
// JNI finds a native by this exported name, built from the Java package, class and method. A
// rename on the Java side has to be repeated here, and extern "C" keeps the compiler from altering
// the name.
#define ZD_GAME_ACTIVITY(name) Java_com_orv_game_kr_quarvelmain_Quarvel_##name
JNIEXPORT void JNICALL ZD_GAME_ACTIVITY(nativeLogOutFinish)(JNIEnv*, jclass) { setting_natives::logOutFinish(); }
JNIEXPORT void JNICALL ZD_GAME_ACTIVITY(nativeLogOutErrorFinish)(JNIEnv*, jclass) {
  setting_natives::logOutErrorFinish();
}
JNIEXPORT void JNICALL ZD_GAME_ACTIVITY(nativeGameOutFinish)(JNIEnv*, jclass) { setting_natives::gameOutFinish(); }
JNIEXPORT void JNICALL ZD_GAME_ACTIVITY(nativeGameOutErrorFinish)(JNIEnv*, jclass) {
  setting_natives::gameOutErrorFinish();
}
#undef ZD_GAME_ACTIVITY
}  // extern "C"
#endif
