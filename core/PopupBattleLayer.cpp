/*
 * Shows the error popups of a layer and carries out what their OK button leads to. Each error
 * method passes this layer and one of its own callbacks to the popup code, and the callback later
 * ends the process or replaces the scene.
 */
#include "core/PopupBattleLayer.h"

#include <cstdio>

#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/Sound.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Platform.h"
#include "lobby/CCsceneRankingScene.h"
#include "net/IntroLayer.h"

namespace {

// A missing GameApp or unknown id gives an empty text, so null never reaches the %s. Ids must fit
// in 0 to 255 because of the cast, and texts are cut at 1023 bytes.
std::string textOf(int id) {
  char buf[1024];
  const char* text = GameApp::shared() ? GameApp::shared()->GetTextData(static_cast<uint8_t>(id)) : nullptr;
  std::snprintf(buf, sizeof buf, "%s", text ? text : "");
  return buf;
}

void serverError(PopupBattleLayer* layer, int textId, eng::MenuSel onOk) {
  showAlertPopup(layer, textOf(textId), layer, onOk, popup_ids::kServerError, true);
}

void leaveBattle(eng::Scene* next) {
  // GameApp outlives the scene, so the flag would otherwise carry over into the next one.
  if (GameApp* app = GameApp::shared()) app->m_bWeaponTest = false;
  eng::Director::shared().replaceScene(next);
}

}  // namespace

void PopupBattleLayer::DeConnectHttpProtocol() {
  // A server error popup already showing stays the only one, since a second would reuse its tags.
  if (getChildByTag(popup_ids::kServerError.overlayTag)) return;
  setMenusEnabled(this, false);
  serverError(this, 44, ENG_MENU(PopupBattleLayer::DeConnectHttpProtocolPopUpCallback));
}

void PopupBattleLayer::errorPellmarkServer() {
  serverError(this, 42, ENG_MENU(PopupBattleLayer::replaceClosePopUpCallback));
}

void PopupBattleLayer::errorToken() { serverError(this, 43, ENG_MENU(PopupBattleLayer::replaceTokenPopUpCallback)); }

void PopupBattleLayer::upgrade_this_app() {
  showUpgradePopup(this, textOf(35), this, ENG_MENU(PopupBattleLayer::returnVerUpPopUpCallback));
}

void PopupBattleLayer::DeConnectHttpProtocolPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}

void PopupBattleLayer::replaceClosePopUpCallback(eng::Ref*) {
  // Disabled first, so a second press cannot replace the scene again.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(popup_ids::kServerError.menuTag))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  leaveBattle(CCsceneRankingScene::scene());
}

void PopupBattleLayer::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  leaveBattle(IntroLayer::scene());
}

void PopupBattleLayer::returnVerUpPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  eng::platform::exitProcess(0);
}

void PopupBattleLayer::GuestPopUpCallback(eng::Ref* sender) { replaceTokenPopUpCallback(sender); }
