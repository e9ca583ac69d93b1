// Play over: the barricade falls, the view scrolls back, the base explodes and the
// wreck hands over to the result; the weapon-test report; the rival check and its
// popups; the review question and notice; the gift notice.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/NumberFormat.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "core/TextUtil.h"
#include "enemies/CCObjectMonster.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"

namespace {

// Popup layers by z: the rival popup stands at 1000000, the capsule and boast popups above it at
// kBoastZ, and the alerts built by addAlertBacking above both at kPopupZ.
constexpr int kPopupZ = 500000000;
constexpr int kBoastZ = 2000000;
// In the coordinates of m_pBgSprite, not of the screen: the smoke and the wreck are its children
// and move along with it.
const eng::Vec2 kBasePoint(830, 170);

// Base values for the bars of the weapon-test report. testBarTargets adds 10 per upgrade level to
// p0, r0 and m0, while f has no level term.
struct TestRow {
  int text;  // text-table id; 0: the literal name
  int p0, f, r0, m0;
};
// Indexed by weapon, 0 to 12, so the order of the rows matters. Row 7 has no text id and takes the
// literal name in runBTGdieTestWeapon_EndBack.
const TestRow kTestRows[13] = {{69, 80, 130, 75, 85},  {70, 110, 115, 80, 85}, {71, 100, 190, 75, 130},
                               {74, 110, 40, 90, 30},  {94, 90, 140, 100, 75}, {95, 185, 40, 60, 25},
                               {96, 190, 40, 60, 20},  {0, 190, 40, 60, 20},   {121, 140, 80, 100, 30},
                               {72, 110, 160, 100, 80}, {73, 125, 125, 80, 95}, {37, 130, 40, 90, 50},
                               {128, 120, 40, 105, 50}};
// An index outside the table falls back to row 0 rather than reading past the end.
const TestRow& testRow(int weapon) { return kTestRows[weapon >= 0 && weapon <= 12 ? weapon : 0]; }

// Each picture is entered repeats times, so it stays up for repeats * delay. Six pictures with 3
// repeats at 0.078125 s make 18 frames and about 1.4 s.
eng::Animation* framesOf(std::initializer_list<const char*> pictures, int repeats, float delay) {
  auto* anim = eng::Animation::create();
  for (const char* p : pictures)
    for (int i = 0; i < repeats; ++i) anim->addSpriteFrameWithFile(p);
  anim->setDelayPerUnit(delay);
  return anim;
}

eng::MenuItemImage* button(const char* normal, const char* pushed, eng::Ref* target, eng::MenuSel sel, float x,
                           float y) {
  auto* b = eng::MenuItemImage::create(normal, pushed, target, sel);
  b->setPosition(x, y);
  return b;
}

eng::Label* whiteLabel(const std::string& text, float size) {
  auto* l = eng::Label::create(text, "Arial", size);
  l->setColor(eng::Color3B{255, 255, 255});
  l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  return l;
}

// The play-over alerts (guest notice, review question and notice) stand on one layer of popups.
void putAlertPart(eng::Node* layer, eng::Node* n, float x, float y, int tag) {
  n->setPosition(x, y);
  layer->addChild(n, kPopupZ, tag);
}

// Dim overlay, alert frame and the alert's text at height textY; the caller adds its menu.
void addAlertBacking(eng::Node* layer, const std::string& text, float size, float textY) {
  putAlertPart(layer, eng::Sprite::create(kPopupOverlay), 240, 160, HelloWorld::kTagPopupDim);
  putAlertPart(layer, eng::Sprite::create(kPopupAlertFrame), 240, 160, HelloWorld::kTagPopupFrame);
  putAlertPart(layer, whiteLabel(text, size), 240, textY, HelloWorld::kTagPopupLabel);
}

// Loops because several children may carry the same tag, for instance when a popup was opened
// twice. A null parent is accepted.
void removeAll(eng::Node* parent, int tag) {
  while (parent && parent->getChildByTag(tag)) parent->removeChildByTag(tag, true);
}

// An address under 11 characters counts as no address and gives an empty name.
std::string fileNameOf(const std::string& address) {
  if (address.size() < 11) return {};
  return text_util::urlFileName(address);
}

}  // namespace

// --- tables ---

const char* HelloWorld::wreckPicture(int hpLevel) {
  // Both ends belong to the range: level 39 gives the first wreck, 40 and 50 the second. Levels
  // below 20 and above 50 share the last picture.
  if (hpLevel >= 20 && hpLevel <= 39) return "playscene_ui/btg/rerodor1_3.png";
  if (hpLevel >= 40 && hpLevel <= 50) return "playscene_ui/btg/rerodor2_3.png";
  return "playscene_ui/btg/rerodor_car_02.png";
}

// Fills out in the order power, reload, bullets, fixed. The halves are rounded down: weapon 0 with
// power level 3 gives (80 + 30) / 2 = 55, and with reload level 2 it gives (75 + 20) / 2 = 47. No
// upper limit is applied here.
void HelloWorld::testBarTargets(int weapon, int power, int reload, int bullets, int out[4]) {
  const TestRow& row = testRow(weapon);
  out[0] = (row.p0 + 10 * power) / 2;
  out[1] = (row.r0 + 10 * reload) / 2;
  out[2] = (row.m0 + 10 * bullets) / 2;
  out[3] = row.f / 2;
}

// --- the fall of the barricade ---

void HelloWorld::runBTGdie() {
  GameApp& app = *GameApp::shared();
  if (m_pBarricade) m_pBarricade->setVisible(true);
  // Outside stage mode these flags are not touched here. m_bBaseDead also makes runPauseGame
  // refuse, so no pause popup opens over the fall.
  if (app.m_bStageMode) {
    m_bBaseDead = true;
    m_bStageFailed = true;
  }
  haltPlay();
  // Starts the chain of the fall: after one second runBTGdiemoveBg scrolls the view, the first
  // smoke plays, and its end callback goes on to the wreck or to the weapon-test report.
  schedule(ENG_TIMER(HelloWorld::runBTGdiemoveBg), 1.0f);
}

// Does one step per call and schedules itself again with interval 0 until the view is back at x =
// 0. From x = 20 the steps give 14, 8, 2 and -4, and the next call snaps to 0 and starts the
// explosion. Unscheduling first ends the one-second timer from runBTGdie.
void HelloWorld::runBTGdiemoveBg(float) {
  unschedule(ENG_TIMER(HelloWorld::runBTGdiemoveBg));
  if (!m_pBgSprite) return;
  GameApp& app = *GameApp::shared();
  const float x = m_pBgSprite->getPositionX();
  auto* clear = eng::Sprite::create("clear.png");
  clear->setPosition(kBasePoint);
  // Outside stage mode, a play with m_nWaveCount below m_nWave skips the scroll and the first
  // smoke. The sprite is still attached first, since runBTGdie_EndBack removes its node only from
  // m_pBgSprite.
  if (!app.m_bStageMode && m_nWaveCount < m_nWave) {
    m_pBgSprite->addChild(clear, 1000000, kTagBaseFall);
    runBTGdie_EndBack(clear);
    return;
  }
  if (x > 0) {
    m_pBgSprite->setPosition(x - 6, 160);
    schedule(ENG_TIMER(HelloWorld::runBTGdiemoveBg), 0);
    return;
  }
  m_pBgSprite->setPosition(0, 160);
  PlaySoundEffect("play/EFF_Play_Base_Destroy");
  m_pBgSprite->addChild(clear, 1000000, kTagBaseFall);
  auto* smoke = framesOf({"playscene_ui/btg/smoke1.png", "playscene_ui/btg/smoke2.png", "playscene_ui/btg/smoke3.png",
                          "playscene_ui/btg/smoke4.png", "playscene_ui/btg/smoke5.png", "playscene_ui/btg/smoke6.png"},
                         3, 0.078125f);
  // The callback receives the sprite that played the smoke, and both candidates remove it.
  const eng::CallNodeSel next = app.m_bWeaponTest ? ENG_CALLN(HelloWorld::runBTGdieTestWeapon_EndBack)
                                                  : ENG_CALLN(HelloWorld::runBTGdie_EndBack);
  clear->runAction(eng::Sequence::create({eng::Animate::create(smoke), eng::CallFuncN::create(this, next)}));
}

// Swaps the barricade for the wreck and plays the second smoke over it. The old sprite is removed
// only if it still hangs on m_pBgSprite, but the wreck is created in either case, so m_pBarricade
// is replaced.
void HelloWorld::runBTGdie_EndBack(eng::Node* node) {
  if (!m_pBgSprite) return;
  if (node && node->getParent() == m_pBgSprite) m_pBgSprite->removeChild(node, true);
  if (m_pBarricade && m_pBarricade->getParent() == m_pBgSprite) m_pBgSprite->removeChild(m_pBarricade, true);
  m_pBarricade = eng::Sprite::create(wreckPicture(GameApp::shared()->m_nHpLevel));
  m_pBarricade->setPosition(kBasePoint);
  m_pBgSprite->addChild(m_pBarricade, 2, kTagBarricade);
  auto* clear = eng::Sprite::create("clear.png");
  clear->setPosition(kBasePoint);
  m_pBgSprite->addChild(clear, 1000000, kTagBaseFall);
  auto* smoke = framesOf({"playscene_ui/btg/smoke7.png", "playscene_ui/btg/smoke8.png"}, 3, 0.2f);
  // The mode is captured now, so the hand-over follows the mode in force when the wreck appeared,
  // even if GameApp changes in the following seconds.
  const bool stage = GameApp::shared()->m_bStageMode;
  auto* handOver = eng::CallFuncN::create([this, stage](eng::Node* sprite) {
    if (stage)
      endStage2(nullptr);
    else
      runBTGdie_EndBack2(sprite);
  });
  // The fade and the sequence run side by side. The smoke takes 2 * 3 * 0.2 = 1.2 s and the wait
  // 2.5 s, so the hand-over comes after about 3.7 s, when the fade is already done.
  clear->runAction(eng::Spawn::create(
      {eng::FadeOut::create(2.5f),
       eng::Sequence::create({eng::Animate::create(smoke), eng::DelayTime::create(2.5f), handOver})}));
}

void HelloWorld::runBTGdie_EndBack2(eng::Node* node) {
  if (node && m_pBgSprite && node->getParent() == m_pBgSprite) m_pBgSprite->removeChild(node, true);
  buildResultScreen(false);
}

// End of a weapon test: instead of a result it lays a report over the layer, with four bars, the
// weapon's picture and name, and buttons to the shop and the lobby.
void HelloWorld::runBTGdieTestWeapon_EndBack(eng::Node* node) {
  GameApp& app = *GameApp::shared();
  if (node && m_pBgSprite && node->getParent() == m_pBgSprite) m_pBgSprite->removeChild(node, true);
  const float cx = m_visibleOrigin.x + m_visibleSize.width / 2;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  auto put = [this](eng::Node* n, float x, float y, int z, int tag) {
    n->setPosition(x, y);
    addChild(n, z, tag);
  };
  put(eng::Sprite::create(kPopupOverlay), 240, 160, 1000010, kTagTestDim);
  put(eng::Sprite::create("ranking_scene_ui/test_weapon/exp_end_frame.png"), 240, 160, 1000010, kTagTestFrame);
  // The same fallback as in testRow, needed here because the index also reads m_nWeaponState and
  // names the picture file.
  const int weapon = app.m_nTestWeapon >= 0 && app.m_nTestWeapon <= 12 ? app.m_nTestWeapon : 0;
  // Some weapons borrow the upgrade levels of weapon 6. levels serves the three lookups below,
  // while weapon still picks the base row and the picture.
  const int levels = testRowUsesWeapon6Levels(weapon) ? 6 : weapon;
  int target[4];
  testBarTargets(weapon, app.m_nWeaponState[WeaponState::kPower][levels],
                 app.m_nWeaponState[WeaponState::kReload][levels], app.m_nWeaponState[WeaponState::kMagazine][levels],
                 target);
  // Bars in tag order 110 power, 111 fixed, 112 reload, 113 bullets.
  const struct {
    int tag;
    float dy;
    int percent;
  } bars[4] = {{110, 33, target[0]}, {111, -6, target[3]}, {112, 20, target[1]}, {113, 7, target[2]}};
  // target comes in the order of testBarTargets, so the table above reorders it: the fixed value
  // target[3] belongs to tag 111. m_pTestStatBar follows the table, so its index 1 is the fixed
  // bar.
  for (int i = 0; i < 4; ++i) {
    auto* bar = eng::ProgressBar::create(eng::Sprite::create("shop/buy_and_change_weapon/popup1_graph_source2.png"));
    bar->setType(eng::ProgressBar::Type::Bar);
    bar->setBarChangeRate(eng::Vec2(1, 0));
    bar->setMidpoint(eng::Vec2(0, 0));
    bar->setPercentage(0);
    put(bar, cx + 54, cy + bars[i].dy, 2000001, bars[i].tag);
    bar->runAction(eng::ProgressTo::create(0.5f, static_cast<float>(bars[i].percent)));
    m_pTestStatBar[i] = bar;
  }
  put(eng::Sprite::create("shop/buy_and_change_weapon/weapon_" + std::to_string(weapon) + "_0_0.png"), cx - 60,
      cy + 13, 2000001, 1244);
  auto* menu = eng::Menu::create(
      {button("ranking_scene_ui/test_weapon/close_test_weapon_button_normal.png",
              "ranking_scene_ui/test_weapon/close_test_weapon_button_push.png", this,
              ENG_MENU(HelloWorld::rankingMenuCallback), cx + 80, cy + 80),
       button("ranking_scene_ui/test_weapon/goto_shop_button_normal.png",
              "ranking_scene_ui/test_weapon/goto_shop_button_push.png", this,
              ENG_MENU(HelloWorld::storeWeaponTestMenuCallback), cx, cy - 80)});
  put(menu, 0, 0, 10000010, kTagTestMenu);
  const TestRow& row = testRow(weapon);
  // GetTextData is given a byte, which holds the largest id in the table, 128. The id 0 of row 7
  // selects the literal name.
  const char* name = row.text ? app.GetTextData(static_cast<uint8_t>(row.text)) : "우버샷건";
  put(whiteLabel(name ? name : "", 10), cx, cy + 53, 2000001, kTagTestWeaponName);
  PlaySoundEffect("ui/EFF_UI_MyScore_Break");
}

void HelloWorld::runBTGdieGuestLogin_EndBack(eng::Node* node) {
  if (node && m_pBgSprite && node->getParent() == m_pBgSprite) m_pBgSprite->removeChild(node, true);
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  addAlertBacking(this, "카카오 계정으로 로그인하면 제한없이 게임을 즐길수 있습니다.\n확인 버튼을 누르면 처음화면으로 돌아갑니다.", 10,
                  cy + 17);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this, ENG_MENU(HelloWorld::GuestPopUpCallback));
  // Puts the top edge of the button 20 below cy at any picture height: a button 40 high gets its
  // centre at cy - 40.
  ok->setPosition(240, cy - ok->getContentSize().height / 2 - 20);
  putAlertPart(this, eng::Menu::create({ok}), 0, 0, kTagPopupMenu);
}

void HelloWorld::GuestPopUpCallback(eng::Ref* sender) { replaceTokenPopUpCallback(sender); }

// The shop opens at the tab of the weapon just tested.
int HelloWorld::shopTabForTestWeapon(int weapon) {
  // Weapons not listed, such as 7, 9 and 10, and any index out of range open tab 10.
  switch (weapon) {
    case 3: case 4: case 5: case 11: case 12: return 11;
    case 6: case 8: return 12;
    default: return 10;
  }
}

void HelloWorld::storeWeaponTestMenuCallback(eng::Ref*) {
  GameApp& app = *GameApp::shared();
  app.m_nWeaponTabRequest = shopTabForTestWeapon(app.m_nTestWeapon);
  leaveResult(road::sceneOf(road::SceneId::Shop));
}

// The result menu is disabled first so that a second tap cannot ask for another scene change.
void HelloWorld::rankingMenuCallback(eng::Ref*) {
  setResultMenuEnabled(false);
  leaveResult(road::sceneOf(road::SceneId::Lobby));
}

// --- rival check and result ---

void HelloWorld::runRivalCheck() {
  // No request goes out from here: the completion handler is called directly, so the icon is gone
  // again within the same call and the fall of the base starts at once.
  removeAll(this, kLoadingIconTag);
  m_pLoadingIcon = showLoadingIcon(this, kBoastZ);
  RivalFlg_onNewHttpRequestCompleted(nullptr, nullptr);
}

// Ends the check with no rival result to show and goes on to runBTGdie. Clearing m_pLoadingIcon
// matters, since the icon it pointed to has been removed.
void HelloWorld::RivalFlg_onNewHttpRequestCompleted(eng::Node*, void*) {
  m_bShowRivalResult = false;
  removeAll(this, kLoadingIconTag);
  m_pLoadingIcon = nullptr;
  runBTGdie();
}

// First half of the rival popup, run once by a timer that it stops itself. It puts up the dim, the
// frame and the text; runResultRival2 adds the mark half a second later.
void HelloWorld::runResultRival(float) {
  unschedule(ENG_TIMER(HelloWorld::runResultRival));
  const eng::Vec2 c = visibleCentre();
  m_pPopupDim = eng::Sprite::create(kPopupOverlay);
  m_pPopupDim->setPosition(240, 160);
  addChild(m_pPopupDim, 1000000);
  m_pPopupFrame = eng::Sprite::create("playscene_ui/new_result/rival/popup_rival_frame.png");
  m_pPopupFrame->setPosition(240, 160);
  addChild(m_pPopupFrame, 1000000);
  char text[1024];
  // The nickname is only ever an argument.
  std::snprintf(text, sizeof text, m_bBeatRival ? "'%s'님에게 승리하였습니다!" : "'%s'님에게 패배하였습니다!",
                m_pRivalName.c_str());
  auto* label = eng::Label::create(text, "Arial", 10);
  label->setColor(eng::Color3B{255, 127, 80});
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(c.x, c.y - 20);
  m_pPopupFrame->addChild(label, 21, kTagRivalResultText);
  schedule(ENG_TIMER(HelloWorld::runResultRival2), 0.5f);
}

void HelloWorld::runResultRival2(float) {
  unschedule(ENG_TIMER(HelloWorld::runResultRival2));
  // removeRivalPopup sets this pointer to null, so a popup taken down during the half second ends
  // here.
  if (!m_pPopupFrame) return;
  const eng::Vec2 c = visibleCentre();
  const bool won = m_bBeatRival;
  auto* mark = eng::Sprite::create(won ? "playscene_ui/new_result/rival/popup_rival_win.png"
                                       : "playscene_ui/new_result/rival/popup_rival_lose.png");
  mark->setPosition(c.x - 85.2f, c.y + 39.5f);
  // The mark starts at ten times its size and shrinks to normal in 0.1 s. After another 0.1 s
  // Winer_Sound_EndBack adds the buttons, after a defeat as well as a win.
  mark->setScale(10);
  mark->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1), eng::DelayTime::create(0.1f),
                                         eng::CallFuncN::create(this, ENG_CALLN(HelloWorld::Winer_Sound_EndBack))}));
  m_pPopupFrame->addChild(mark, 1000000);
  if (won) {
    PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
    addChild(starRain(), 1000000, kTagStarRain);
  } else {
    PlaySoundEffect("ui/EFF_UI_Challenge_LOSE");
  }
}

// Builds the popup's buttons for both outcomes. After a win it raises m_bRivalRewardPending, which
// means that the capsule popup is still owed; whichever button path ends the popup lowers the flag
// and shows the capsule once.
void HelloWorld::Winer_Sound_EndBack(eng::Node*) {
  m_bRivalRewardPending = false;
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  const float half = m_pPopupFrame ? m_pPopupFrame->getContentSize().width / 2 : 0;
  const float x = m_visibleOrigin.x + half;
  std::vector<eng::MenuItem*> items;
  if (m_bBeatRival) {
    m_bRivalRewardPending = true;
    items.push_back(button("popup/close_button_normal.png", "popup/close_button_push.png", this,
                           ENG_MENU(HelloWorld::CloseRivalPopUpCallback), x - 50, cy - 70));
    items.push_back(button("playscene_ui/new_result/ranking_up/ranking_up_boast_button_normal.png",
                           "playscene_ui/new_result/ranking_up/ranking_up_boast_button_paush.png", this,
                           ENG_MENU(HelloWorld::BoastRivalPopUpCallback), x + 50, cy - 70));
  } else {
    items.push_back(button("popup/close_button_normal.png", "popup/close_button_push.png", this,
                           ENG_MENU(HelloWorld::CloseRivalPopUpCallback), x, cy - 70));
  }
  auto* menu = eng::Menu::createWithArray(items);
  menu->setPosition(0, 0);
  addChild(menu, 1000000, kTagRivalMenu);
}

void HelloWorld::Loser_Sound_EndBack(eng::Node*) { PlaySoundEffect("ui/EFF_UI_Challenge_LOSE"); }

namespace {
// Takes down the parts of the rival popup and clears both pointers, on which runResultRival2 and
// showSendNotice rely to tell that no frame is up.
void removeRivalPopup(HelloWorld* layer) {
  removeAll(layer, HelloWorld::kTagRivalMenu);
  removeAll(layer, HelloWorld::kTagStarRain);
  for (eng::Node** n : {&layer->m_pPopupDim, &layer->m_pPopupFrame}) {
    if (*n) (*n)->removeFromParent(true);
    *n = nullptr;
  }
}
}  // namespace

void HelloWorld::CloseRivalPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removeRivalPopup(this);
  colsePopup();
  // Lowered before the capsule opens, so another tap cannot bring it up twice.
  if (m_bRivalRewardPending) {
    m_bRivalRewardPending = false;
    showCapsulePopup();
  }
}

void HelloWorld::showCapsulePopup() {
  const eng::Vec2 c = visibleCentre();
  auto put = [this](eng::Node* n, int tag) {
    n->setPosition(240, 160);
    addChild(n, kBoastZ, tag);
  };
  put(eng::Sprite::create(kPopupOverlay), kTagResultPopupDim);
  put(eng::Sprite::create("popup/popup_capsule2_frame.png"), kTagResultPopupFrame);
  auto* menu = eng::Menu::create({button(kPopupCancelNormal, kPopupCancelPushed, this,
                                         ENG_MENU(HelloWorld::resultRivalColseMenuCallback), c.x - 50, c.y - 60),
                                  button(kPopupOkNormal, kPopupOkPushed, this,
                                         ENG_MENU(HelloWorld::resultRivalOKMenuCallback), c.x + 50, c.y - 60)});
  menu->setPosition(0, 0);
  addChild(menu, kBoastZ, kTagResultPopupMenu);
  PlaySoundEffect("ui/EFF_UI_Challenge_WIN");
}

void HelloWorld::resultRivalMenuCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removeAll(this, 755);
  schedule(ENG_TIMER(HelloWorld::runResultRival), 0.001f);
}

// Swaps the rival popup for a question. The capsule stays owed meanwhile: m_bRivalRewardPending is
// not changed here, and the callbacks of both answers check it.
void HelloWorld::BoastRivalPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removeRivalPopup(this);
  colsePopup();
  setResultMenuEnabled(false);
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  auto put = [this](eng::Node* n, float x, float y, int tag) {
    n->setPosition(x, y);
    addChild(n, kBoastZ, tag);
  };
  put(eng::Sprite::create(kPopupOverlay), 240, 160, kTagResultPopupDim);
  put(eng::Sprite::create(kPopupAlertFrame), 240, 160, kTagResultPopupFrame);
  put(whiteLabel("카카오톡으로 자랑하기 메시지를 보내시겠습니까?", 12), 240, cy + 17, kTagResultPopupText);
  auto* close = eng::MenuItemImage::create("popup/close_button_normal.png", "popup/close_button_push.png", this,
                                           ENG_MENU(HelloWorld::CancelBoastPopUpCallback));
  const float y = cy - close->getContentSize().height / 2 - 20;
  close->setPosition(190, y);
  auto* boast = button("playscene_ui/new_result/ranking_up/ranking_up_boast_button_normal.png",
                       "playscene_ui/new_result/ranking_up/ranking_up_boast_button_paush.png", this,
                       ENG_MENU(HelloWorld::BoastRivalRealPopUpCallback), 290, y);
  put(eng::Menu::create({close, boast}), 0, 0, kTagResultPopupMenu);
}

void HelloWorld::BoastRivalRealPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
  if (m_bRivalRewardPending) {
    m_bRivalRewardPending = false;
    showCapsulePopup();
  }
}

void HelloWorld::CancelBoastPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  colsePopup();
  setResultMenuEnabled(false);
  m_pLoadingIcon = showLoadingIcon(this, kBoastZ);
  if (m_bRivalRewardPending) {
    m_bRivalRewardPending = false;
    showCapsulePopup();
  }
}

// --- ranking-up popup and messenger notices (no path of the play opens them) ---

void HelloWorld::runRankingUpPopup(float) {
  unschedule(ENG_TIMER(HelloWorld::runRankingUpPopup));
  if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  removeAll(this, kTagReviewIcon);
  if (m_nMyRank != 0) return;
  if (m_bShowRivalResult) {
    schedule(ENG_TIMER(HelloWorld::runResultRival), 0.001f);
  } else {
    setResultMenuEnabled(true);
    if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  }
}

// Builds the question inside m_pPopupFrame, so it goes away together with the frame. The frame's
// own menu, tag 10, is disabled to keep taps off the buttons underneath.
void HelloWorld::BoastPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  if (!m_pPopupFrame) return;
  if (auto* menu = dynamic_cast<eng::Menu*>(m_pPopupFrame->getChildByTag(10))) menu->setEnabled(false);
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  auto* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  m_pPopupFrame->addChild(dim, 1000000, kTagBoastDim);
  auto* frame = eng::Sprite::create(kPopupConfirmFrame);
  frame->setPosition(240, 160);
  m_pPopupFrame->addChild(frame, 1000001, kTagBoastFrame);
  char text[1024];
  std::snprintf(text, sizeof text, "'%s'님에게 자신의 순위 상승을 자랑하시겠습니까?", m_pRivalName.c_str());
  auto* first = whiteLabel(text, 12);
  // Fixes the top edge of the line at cy + 33, whatever height the text takes; the second line
  // hangs from cy + 17 in the same way.
  first->setPosition(240, cy + 33 - first->getContentSize().height / 2);
  m_pPopupFrame->addChild(first, 1000001, kTagBoastLine1);
  auto* second = whiteLabel("확인을 누르면 카카오톡으로 메시지를 전송합니다.", 12);
  second->setPosition(240, cy + 17 - second->getContentSize().height / 2);
  m_pPopupFrame->addChild(second, 1000002, kTagBoastLine2);
  auto* menu = eng::Menu::create({button(kPopupCancelNormal, kPopupCancelPushed, this,
                                         ENG_MENU(HelloWorld::CloseRankingUpPopUpCallback), 190, cy - 40),
                                  button(kPopupOkNormal, kPopupOkPushed, this,
                                         ENG_MENU(HelloWorld::BoastRealPopUpCallback), 290, cy - 40)});
  menu->setPosition(0, 0);
  m_pPopupFrame->addChild(menu, 1000003, kTagBoastMenu);
}

void HelloWorld::BoastRealPopUpCallback(eng::Ref*) {
  if (!m_pPopupFrame) return;
  // Removes every tag between the two constants, so it depends on their numbering: a part of the
  // question has to lie in this range to be cleared before the icon appears.
  for (int tag = kTagBoastMenu; tag >= kTagBoastFrame; --tag) removeAll(m_pPopupFrame, tag);
  auto* icon = eng::Sprite::create("loading_icon.png");
  icon->setPosition(visibleCentre());
  icon->setScale(0.5f);
  icon->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 360)));
  m_pPopupFrame->addChild(icon, 1000004, kTagBoastSending);
}

// Serves the cancel button of the boast question and the confirm button of the send notice.
// Removing the frame takes either of them along. Then the rival result follows if it is due, or
// the result menu gets its taps back.
void HelloWorld::CloseRankingUpPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  removeRivalPopup(this);
  colsePopup();
  if (m_bShowRivalResult) {
    setResultMenuEnabled(false);
    schedule(ENG_TIMER(HelloWorld::runResultRival), 0.001f);
  } else {
    setResultMenuEnabled(true);
    if (auto* icon = getChildByTag(kLoadingIconTag)) icon->setVisible(false);
  }
}

namespace {
void showSendNotice(HelloWorld* layer, eng::Node* frame, const std::string& text) {
  // The notice hangs on the popup frame; if that was closed before the delayed tick fired, there
  // is nothing to show it on.
  if (!frame) return;
  const eng::Vec2 c = visibleCentre();
  auto* dim = eng::Sprite::create(kPopupOverlay);
  dim->setPosition(240, 160);
  frame->addChild(dim, 1000010, HelloWorld::kTagNoticeDim);
  auto* box = eng::Sprite::create(kPopupAlertFrame);
  box->setPosition(240, 160);
  frame->addChild(box, 1000010, HelloWorld::kTagNoticeFrame);
  auto* label = whiteLabel(text, 12);
  label->setPosition(c.x, c.y + 30 - label->getContentSize().height / 2);
  frame->addChild(label, 1000010, HelloWorld::kTagNoticeText);
  auto* menu = eng::Menu::create(
      {button(kPopupOkNormal, kPopupOkPushed, layer, ENG_MENU(HelloWorld::CloseRankingUpPopUpCallback), c.x, c.y - 40)});
  menu->setPosition(0, 0);
  frame->addChild(menu, 1000010, HelloWorld::kTagNoticeMenu);
}
}  // namespace

// The notice is put off by one second through a tick that unschedules itself, so it does not
// repeat.
void HelloWorld::callback_android_kakao_send_runser_message_finish() {
  schedule(ENG_TIMER(HelloWorld::callback_android_kakao_send_runser_message_finish_tick), 1.0f);
}
void HelloWorld::callback_android_kakao_send_runser_message_error_finish() {
  schedule(ENG_TIMER(HelloWorld::callback_android_kakao_send_runser_message_error_finish_tick), 1.0f);
}
void HelloWorld::callback_android_kakao_send_runser_message_finish_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::callback_android_kakao_send_runser_message_finish_tick));
  showSendNotice(this, m_pPopupFrame, "카카오톡으로 메시지를 전송하였습니다.");
}
void HelloWorld::callback_android_kakao_send_runser_message_error_finish_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::callback_android_kakao_send_runser_message_error_finish_tick));
  const char* text = GameApp::shared()->GetTextData(135);
  showSendNotice(this, m_pPopupFrame, text ? text : "");
}
void HelloWorld::callback_android_kakao_send_rival_message_finish() {}
void HelloWorld::callback_android_kakao_send_rival_message_error_finish() {}
void HelloWorld::callback_android_kakao_send_rival_message_finish_tick(float) {}
void HelloWorld::callback_android_kakao_send_rival_message_error_finish_tick(float) {
  unschedule(ENG_TIMER(HelloWorld::callback_android_kakao_send_rival_message_error_finish_tick));
}

// --- picture addresses and text helpers ---

void HelloWorld::getRivalImg() { (void)fileNameOf(m_strRuserRankingImg); }
void HelloWorld::getMyImg() { (void)fileNameOf(m_strMyPictureUrl); }
// A null address is stored as an empty string, because a std::string cannot be assigned from a
// null pointer.
void HelloWorld::callMeNewRankingImg(const char* address) {
  m_strNewRankingImg = address ? address : "";
  (void)fileNameOf(m_strNewRankingImg);
}
void HelloWorld::callMeRuserRankingImg(const char* address) {
  m_strRuserRankingImg = address ? address : "";
  (void)fileNameOf(m_strRuserRankingImg);
}
void HelloWorld::RivalImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RivalResultFram_rival_img_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RivalResultFram_my_img_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::NewImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::RuserImg_onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::SelectAppFriendNewScoreSelect_onNewHttpRequestCompleted(eng::Node*, void*) {}

std::string HelloWorld::ReplaceString(std::string text, const std::string& from, const std::string& to) {
  return text_util::replaceAll(std::move(text), from, to);
}

std::string HelloWorld::SubStringStdString(const std::string&) { return {}; }

void HelloWorld::partition(int* keys, int n, int* values) { text_util::sortWithValues(keys, n, values); }

// --- review question, answer and notice ---

void HelloWorld::showReviewPopup() {
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  const char* text = GameApp::shared()->GetTextData(139);
  addAlertBacking(this, text ? text : "", 12, cy + 20);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this, ENG_MENU(HelloWorld::okReviewPopUpCallback));
  const float y = cy - ok->getContentSize().height / 2 - 20;
  ok->setPosition(290, y);
  auto* cancel = button(kPopupCancelNormal, kPopupCancelPushed, this, ENG_MENU(HelloWorld::cancelReviewPopUpCallback),
                        190, y);
  putAlertPart(this, eng::Menu::create({ok, cancel}), 0, 0, kTagPopupMenu);
}

// Replaces the question with a waiting icon and asks the server for the reward. The icon has a tag
// of its own, kTagReviewIcon, by which reviewFailed and the answer handler find it.
void HelloWorld::okReviewPopUpCallback(eng::Ref*) {
  for (int tag : {kTagPopupMenu, kTagPopupLabel, kTagPopupFrame, kTagPopupDim}) removeAll(this, tag);
  PlaySoundEffect(kPopupButtonSound);
  m_pLoadingIcon = showLoadingIcon(this, kBoastZ, kTagReviewIcon);
  CPacket p;
  p.Create(4);
  p.SPacket<uint8_t>(kReviewReward);
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
  // The tracker is given the same pair as the packet, 4 and kReviewReward, so the two places must
  // change together.
  CRequestTracker::shared().expect(4, kReviewReward, kTagBattleLayer);
}

// Ends the wait for the reward without touching the user data, hands the result menu back and then
// reports the error.
void HelloWorld::reviewFailed() {
  removeAll(this, kTagReviewIcon);
  m_pLoadingIcon = nullptr;
  setResultMenuEnabled(true);
  markResultReady();
  showServerErrorPopup();
}

void HelloWorld::ReviewonNewHttpRequestCompleted(const ReviewAnswer& answer) {
  eng::log("HelloWorld::ReviewonNewHttpRequestCompleted");
  // An answer that arrives when this is no longer the running battle layer is dropped before nodes
  // or user data are touched.
  if (!isRunningBattleLayer()) return;
  const int32_t gold = answer.gold;
  removeAll(this, kTagReviewIcon);
  m_pLoadingIcon = nullptr;
  setResultMenuEnabled(true);
  if (answer.ok == 1) {
    GameApp& app = *GameApp::shared();
    // The answer carries the new balance, not an amount to add: with 500 stored and 800 answered,
    // the balance becomes 800.
    app.m_nUserData[UserData::kGold] = gold;
    app.m_nUserData[UserData::kReviewed] = 1;
    app.m_nUserData[UserData::kPlaysSinceOffer] = 0;
    // Arms the second half of the flow: resumeGameSceneNotification turns this flag into
    // m_bReviewReturned when the app comes back, and reviewTick waits for that.
    m_bReviewPending = true;
    m_bReviewReturned = false;
    app.GameSaveData();
    if (auto* l = dynamic_cast<eng::Label*>(getChildByTag(kTagGoldBalance))) l->setString(change3PointComa(gold));
  }
  schedule(ENG_TIMER(HelloWorld::reviewTick), 0.5f);
}

// Polls every 0.5 s until the return from the review is noticed; showReviewNotice then stops the
// timer.
void HelloWorld::reviewTick(float) {
  removeAll(this, kTagReviewIcon);
  if (m_bReviewReturned) showReviewNotice();
}

void HelloWorld::showReviewNotice() {
  // The flag and the timer go first, so the notice is built once per return.
  m_bReviewReturned = false;
  unschedule(ENG_TIMER(HelloWorld::reviewTick));
  const float cy = m_visibleOrigin.y + m_visibleSize.height / 2;
  const char* text = GameApp::shared()->GetTextData(137);
  addAlertBacking(this, text ? text : "", 12, cy + 20);
  auto* ok = eng::MenuItemImage::create(kPopupOkNormal, kPopupOkPushed, this,
                                        ENG_MENU(HelloWorld::cancelReviewPopUpCallback));
  ok->setPosition(240, cy - ok->getContentSize().height / 2 - 20);
  putAlertPart(this, eng::Menu::create({ok}), 0, 0, kTagPopupMenu);
}

// Shared ending: the cancel button of the question and the confirm button of the notice both come
// here. It removes the alert, refreshes the gold label from the stored balance, and sets the count
// of plays since the last offer back to 0 before saving.
void HelloWorld::cancelReviewPopUpCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  for (int tag : {kTagPopupMenu, kTagPopupLabel, kTagPopupFrame, kTagPopupDim}) removeAll(this, tag);
  GameApp& app = *GameApp::shared();
  if (auto* l = dynamic_cast<eng::Label*>(getChildByTag(kTagGoldBalance)))
    l->setString(change3PointComa(app.m_nUserData[UserData::kGold]));
  markResultReady();
  app.m_nUserData[UserData::kPlaysSinceOffer] = 0;
  app.GameSaveData();
}

// --- gift notice ---

void HelloWorld::giftPopup() {
  const eng::Vec2 c = visibleCentre();
  auto* frame = eng::Sprite::create(kPopupAlertFrame);
  frame->setPosition(240, 160);
  addChild(frame, 1000010, kTagNoticeFrame);
  const char* text = GameApp::shared()->GetTextData(30);
  auto* label = eng::Label::create(text ? text : "", "Arial", 12, eng::Size(390, 121), eng::TextAlign::Center,
                                   eng::VertAlign::Center);
  label->setColor(eng::Color3B{255, 255, 255});
  label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  label->setPosition(frame->getPositionX(), frame->getPositionY() + 20);
  // The label and the menu are children of the frame, so returnGiftPopupCallback has to remove
  // just the frame.
  frame->addChild(label, 1500000010, kTagNoticeText);
  auto* menu = eng::Menu::create(
      {button(kPopupOkNormal, kPopupOkPushed, this, ENG_MENU(HelloWorld::returnGiftPopupCallback), c.x, c.y - 40)});
  menu->setPosition(0, 0);
  frame->addChild(menu, 1500000010, kTagNoticeMenu);
}

void HelloWorld::returnGiftPopupCallback(eng::Ref*) {
  PlaySoundEffect(kPopupButtonSound);
  // Searches the layer's own children, so the frame of a send notice, which has the same tag but
  // hangs inside m_pPopupFrame, is left alone.
  removeAll(this, kTagNoticeFrame);
  setResultMenuEnabled(true);
}
