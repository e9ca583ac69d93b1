// The battle's server-error popups: a refused server, a refused token and the
// version popup, with their OK buttons.
#include <string>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "engine/Platform.h"

namespace {

constexpr int kTextServerRefused = 42;
constexpr int kTextTokenRefused = 43;
constexpr int kTextNewVersion = 35;

// A missing text is logged and becomes an empty string, so a popup can still open and its button
// still works.
std::string textOf(int id) {
  const char* text = GameApp::shared()->GetTextData(static_cast<uint8_t>(id));
  if (!text) eng::log("HelloWorld: text %d missing", id);
  return text ? text : "";
}

// The flag lives in the shared GameApp and would otherwise stay set after this scene is replaced.
void leaveBattle(eng::Scene* next) {
  GameApp::shared()->m_bWeaponTest = false;
  eng::Director::shared().replaceScene(next);
}

}  // namespace

void HelloWorld::errorPellmarkServer() {
  showAlertPopup(this, textOf(kTextServerRefused), this, ENG_MENU(HelloWorld::replaceClosePopUpCallback),
                 popup_ids::kServerError, true);
}

// Uses the same popup ids as the refused server; only the text and the call-back differ, and this
// one leads to the title instead of the lobby.
void HelloWorld::errorToken() {
  showAlertPopup(this, textOf(kTextTokenRefused), this, ENG_MENU(HelloWorld::replaceTokenPopUpCallback),
                 popup_ids::kServerError, true);
}

void HelloWorld::upgrade_this_app() {
  showUpgradePopup(this, textOf(kTextNewVersion), this, ENG_MENU(HelloWorld::returnVerUpPopUpCallback));
}

void HelloWorld::replaceClosePopUpCallback(eng::Ref*) {
  // Switched off before the scene changes, so a second press cannot replace the scene again.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(popup_ids::kServerError.menuTag))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  leaveBattle(road::sceneOf(road::SceneId::Lobby));
}

void HelloWorld::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  leaveBattle(road::sceneOf(road::SceneId::Title));
}

// Ends the process with status 0 instead of moving to another scene.
void HelloWorld::returnVerUpPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}
