// The lobby's reward and test-weapon popups, the closing of its question popups and
// its error popups.
#include <cstdio>

#include "core/DeviceInfo.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "lobby/CCsceneRankingScene.h"
#include "lobby/TableText.h"

namespace {

constexpr const char* kWinSound = "ui/EFF_UI_Challenge_WIN";
// Three levels stack the popups: overlay and frame at 1000010, the weapon's bars, picture and name
// above them at 2000001, and the buttons on top at 10000010.
constexpr int kZPopup = 1000010;
constexpr int kZPopupMenu = 10000010;
constexpr int kZWeapon = 2000001;

// What the test-weapon popup shows of weapon w: its name, whose levels it reads, and the bars' bases.
struct TestWeapon {
  int nameText;  // 0: the fixed name below
  // Index into GameApp's weapon levels. It can differ from the weapon's own id: 7 reads the levels
  // of 6.
  int levelsOf;
  // In the order power, a value without levels, reload, magazine. These are on a scale where 200
  // fills a bar, as the percentage is half the sum.
  int base[4];
};
constexpr const char* kUberName = "우버샷건";
// Accepts any id: 0, negative and unknown ones fall to the default row. levelsOf therefore stays
// within 0 to 12 whatever GameApp holds, which the level lookups in showTestWeaponUi rely on.
TestWeapon testWeaponOf(int w) {
  switch (w) {
    case 1: return {70, 1, {110, 115, 80, 85}};
    case 2: return {71, 2, {100, 190, 75, 130}};
    case 3: return {74, 3, {110, 40, 90, 30}};
    case 4: return {94, 4, {90, 140, 100, 75}};
    case 5: return {95, 5, {185, 40, 60, 25}};
    case 6: return {96, 6, {190, 40, 60, 20}};
    // Shares both bases and levels with weapon 6; nameText 0 makes the popup use kUberName instead
    // of a table text.
    case 7: return {0, 6, {190, 40, 60, 20}};
    case 8: return {121, 8, {140, 80, 100, 30}};
    case 9: return {72, 9, {110, 160, 100, 80}};
    case 10: return {73, 10, {125, 125, 80, 95}};
    case 11: return {37, 11, {130, 40, 90, 50}};
    case 12: return {128, 12, {120, 40, 105, 50}};
    default: return {69, 0, {80, 130, 75, 85}};
  }
}

eng::Sprite* addAt(eng::Layer* layer, const char* picture, float x, float y, int z, int tag) {
  eng::Sprite* s = eng::Sprite::create(picture);
  s->setPosition(x, y);
  layer->addChild(s, z, tag);
  return s;
}

}  // namespace

// Callers run this before they add their own menu, so switching the menus off does not reach the
// popup's buttons. The same call after addChild would leave the player with a popup that cannot be
// closed.
void CCsceneRankingScene::openOwnPopup() {
  if (m_pTable) m_pTable->setTouchEnabled(false);
  m_bPopup = true;
  setMenusEnabled(this, false);
}

// Both callers run this first and remove the popup's nodes afterwards. It clears m_bRewardShown
// for the test-weapon popup too, not just for the reward.
void CCsceneRankingScene::closeOwnPopup() {
  if (GameApp* app = GameApp::shared()) app->m_bRewardShown = false;
  setMenusEnabled(this, true);
  if (m_pTable) m_pTable->setTouchEnabled(true);
  m_bPopup = false;
  PlaySoundEffect(kPopupButtonSound);
}

// Overlay and frame sit at the fixed point 240, 160, while the button is placed from the visible
// centre.
void CCsceneRankingScene::showRewardPopup() {
  openOwnPopup();
  const eng::Vec2 c = visibleCentre();
  addAt(this, kPopupOverlay, 240, 160, kZPopup, kTagPopupOverlay);
  addAt(this, "popup/popup_reard_frame.png", 240, 160, kZPopup, kTagPopupFrame);
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(CCsceneRankingScene::ClosereardPopUpCallback));
  close->setPosition(c.x, c.y - 85);
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  addChild(menu, kZPopupMenu, kTagPopupMenu);
  PlaySoundEffect(kWinSound);
}

// The order matters: the old nodes must go before showTestWeaponUi adds new ones under the same
// tags. The lobby is unlocked for a moment and locked again by the next popup; if that one returns
// early for want of a GameApp, the lobby is left usable.
void CCsceneRankingScene::ClosereardPopUpCallback(eng::Ref*) {
  closeOwnPopup();
  for (int tag : {kTagPopupOverlay, kTagPopupFrame, kTagPopupMenu}) removeChildByTag(tag, true);
  showTestWeaponUi();
}

void CCsceneRankingScene::showTestWeaponUi() {
  GameApp* app = GameApp::shared();
  // Leaves before openOwnPopup, so nothing stays locked without a popup to unlock it.
  if (!app) return;
  PlaySoundEffect(kWinSound);
  openOwnPopup();
  const eng::Vec2 c = visibleCentre();
  addAt(this, kPopupOverlay, 240, 160, kZPopup, kTagPopupOverlay);
  addAt(this, "ranking_scene_ui/test_weapon/exp_start_frame.png", 240, 160, kZPopup, kTagPopupFrame);

  const int w = app->m_nTestWeapon;
  const TestWeapon t = testWeaponOf(w);
  // Levels come from row t.levelsOf, not w, so that weapon 7 shows the levels of weapon 6.
  const int power = app->m_nWeaponState[WeaponState::kPower][t.levelsOf];
  const int reload = app->m_nWeaponState[WeaponState::kReload][t.levelsOf];
  const int magazine = app->m_nWeaponState[WeaponState::kMagazine][t.levelsOf];
  struct Bar {
    float dy;
    int percent;
  };
  // Every level adds 10 to the base and the sum is halved. Weapon 1 with power level 3 gives (110
  // + 30) / 2 = 70 percent; its second bar has no level and gives 115 / 2 = 57, rounded down. The
  // array order is not the screen order: by dy, the rows from the top are power, reload, magazine
  // and then the bar without levels.
  const Bar bars[4] = {{33, (t.base[0] + 10 * power) / 2},
                       {-6, t.base[1] / 2},
                       {20, (t.base[2] + 10 * reload) / 2},
                       {7, (t.base[3] + 10 * magazine) / 2}};
  for (int i = 0; i < 4; ++i) {
    eng::ProgressBar* bar =
        eng::ProgressBar::create(eng::Sprite::create("shop/buy_and_change_weapon/popup1_graph_source2.png"));
    bar->setType(eng::ProgressBar::Type::Bar);
    // Midpoint x 0 with a change rate of 1 across and 0 upwards makes the bar grow from its left
    // edge at full height.
    bar->setMidpoint(eng::Vec2(0, 0));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    // Starts empty so that the ProgressTo below has the whole way to run, reaching the value in
    // half a second.
    bar->setPercentage(0);
    bar->setVisible(true);
    bar->setPosition(c.x + 54, c.y + bars[i].dy);
    addChild(bar, kZWeapon, kTagWeaponBar + i);
    bar->runAction(eng::ProgressTo::create(0.5f, static_cast<float>(bars[i].percent)));
    m_pWeaponBar[i] = bar;
  }

  // Only the weapons of the game have pictures; any other id shows weapon 0's.
  const int pictureOf = w >= 0 && w < GameApp::kWeapons ? w : 0;
  // The fixed part of the path takes 42 characters and an int at most 11, so 96 bytes hold any
  // result with its terminator.
  char picture[96];
  std::snprintf(picture, sizeof picture, "shop/buy_and_change_weapon/weapon_%d_0_0.png", pictureOf);
  addAt(this, picture, c.x - 60, c.y + 13, kZWeapon, kTagWeaponPicture);

  auto* close = eng::MenuItemImage::create("ranking_scene_ui/test_weapon/close_test_weapon_button_normal.png",
                                           "ranking_scene_ui/test_weapon/close_test_weapon_button_push.png", this,
                                           ENG_MENU(CCsceneRankingScene::CloseTestWeaponPopUpCallback));
  close->setPosition(c.x + 80, c.y + 80);
  auto* test = eng::MenuItemImage::create("ranking_scene_ui/test_weapon/exp_button_normal.png",
                                          "ranking_scene_ui/test_weapon/exp_button_push.png", this,
                                          ENG_MENU(CCsceneRankingScene::GotoTestWeaponPopUpCallback));
  test->setPosition(c.x, c.y - 80);
  eng::Menu* menu = eng::Menu::create({close, test});
  menu->setPosition(0, 0);
  addChild(menu, kZPopupMenu, kTagPopupMenu);

  // The table takes a uint8_t id; the highest one in testWeaponOf is 128, so the cast loses
  // nothing.
  const std::string name = t.nameText ? TableText::get(static_cast<uint8_t>(t.nameText)) : kUberName;
  eng::Label* label = eng::Label::create(name, "Arial", 10);
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(c.x, c.y + 53);
  label->setColor(eng::Color3B{255, 255, 255});
  addChild(label, kZWeapon, kTagWeaponName);
}

// Records the choice in GameApp and leaves the popup and the lock on the lobby in place.
void CCsceneRankingScene::GotoTestWeaponPopUpCallback(eng::Ref*) {
  if (GameApp* app = GameApp::shared()) app->m_bWeaponTest = true;
  PlaySoundEffect(kPopupButtonSound);
}

// Picture, name and the four bars are children of the layer, not of the frame, so removing the
// frame would not take them along; each needs its own tag in this list.
void CCsceneRankingScene::CloseTestWeaponPopUpCallback(eng::Ref*) {
  closeOwnPopup();
  for (int tag : {kTagPopupOverlay, kTagPopupFrame, kTagPopupMenu, kTagWeaponPicture, kTagWeaponBar + 3,
                  kTagWeaponBar + 2, kTagWeaponBar + 1, kTagWeaponBar, kTagWeaponName})
    removeChildByTag(tag, true);
  // The removal above drops the layer's hold on the bars, so the pointers must not outlive it.
  for (auto*& bar : m_pWeaponBar) bar = nullptr;
}

// Unlike closeOwnPopup, this switches on just the main button menu, found by its tag, and reloads
// the table before it takes touches again. The tags listed belong to more than one popup, so one
// routine can close them.
void CCsceneRankingScene::closePopup() {
  PlaySoundEffect(kPopupButtonSound);
  removeChildByTag(kLoadingIconTag, true);
  for (int tag : {41, 42, 43, 44, 440, 410, 420, 430, 441}) removeChildByTag(tag, true);
  m_bPopup = false;
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(kTagButtons))) menu->setEnabled(true);
  reloadTable();
  if (m_pTable) m_pTable->setTouchEnabled(true);
}

void CCsceneRankingScene::ClosePopUpCallback(eng::Ref*) { closePopup(); }

void CCsceneRankingScene::upgrade_this_app() {
  showVersionPopup(this, this, ENG_MENU(CCsceneRankingScene::returnVerUpPopUpCallback));
}

// The button of this alert enters the lobby scene again, which builds it anew.
void CCsceneRankingScene::errorPellmarkServer() {
  showAlertPopup(this, TableText::get(42), this, ENG_MENU(CCsceneRankingScene::replaceClosePopUpCallback),
                 popup_ids::kServerError, true);
}

// An alert with text 43 that leads to the title scene rather than back to the lobby.
void CCsceneRankingScene::errorToken() {
  showAlertPopup(this, TableText::get(43), this, ENG_MENU(CCsceneRankingScene::replaceTokenPopUpCallback),
                 popup_ids::kServerError, true);
}

void CCsceneRankingScene::returnVerUpPopUpCallback(eng::Ref*) { endGameByPopup(); }

void CCsceneRankingScene::replaceClosePopUpCallback(eng::Ref*) {
  // Switched off first so that a second tap cannot ask for another scene change. The cast gives
  // null when the menu is not there, and the step is skipped.
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(popup_ids::kServerError.menuTag))) menu->setEnabled(false);
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Lobby);
}

void CCsceneRankingScene::replaceTokenPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  road::goTo(road::SceneId::Title);
}
