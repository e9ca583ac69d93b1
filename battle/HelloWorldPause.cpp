// Freezing and unfreezing the play: the HUD on and off, the freeze around the doctor
// and the warp, the pause popup and its exits, the app's background notices, the
// play music.
#include <algorithm>

#include "battle/HelloWorld.h"
#include "core/GameApp.h"
#include "core/Popup.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"

namespace {

constexpr int kTextNoPlayEnergy = 41;

// A missing node is skipped, so the HUD code can pass the result of getChildByTag without testing
// it.
void show(eng::Node* n, bool on) {
  if (n) n->setVisible(on);
}

// Gathers the enemies first and calls f afterwards, so an f that adds or removes children of
// m_pBgSprite cannot upset the walk over getChildren(). The pointers are plain ones: f must not
// delete another enemy that is still waiting in the list.
template <class F>
void forEachLiveEnemy(HelloWorld& b, F&& f) {
  if (!b.m_pBgSprite) return;
  const int first = HelloWorld::kTagEnemyBase, last = first + b.m_nKeyCounter;
  std::vector<CCObjectMonster*> live;
  for (eng::Node* child : b.m_pBgSprite->getChildren()) {
    // Both ends of the tag range count: with m_nKeyCounter at 3, the tags from first to first + 3
    // pass. The dynamic_cast then drops children of another type that carry a tag in the range.
    if (child->getTag() < first || child->getTag() > last) continue;
    auto* enemy = dynamic_cast<CCObjectMonster*>(child);
    if (enemy && !enemy->m_bDead) live.push_back(enemy);
  }
  for (CCObjectMonster* enemy : live) f(*enemy);
}

}  // namespace

void HelloWorld::setMissionBoardVisible(bool on) {
  for (int board = 0; board < 2; ++board)
    for (int tag : {kTagBoardPicture[board], kTagBoardTarget[board], kTagBoardSlash[board], kTagBoardProgress[board]})
      show(getChildByTag(tag), on);
  show(getChildByTag(kTagBoardStar), on);
}

// The button node is destroyed, not hidden, and the pointer is cleared so that a second call does
// nothing. EnableAllUISystem calls makeFireButton on the way back.
void HelloWorld::removeFireButtons() {
  if (m_pFireButton) m_pFireButton->removeFromParent(true);
  m_pFireButton = nullptr;
}

void HelloWorld::disableAllUISystem() {
  // A call that comes from the play during a pause is noted here, so that the resume button leaves
  // the HUD off. runPauseGame raises m_bPausing around its own call, which would otherwise count
  // as such a wish.
  if (m_bPaused && !m_bPausing) m_bHudOffAtPause = true;
  m_bHudOff = true;
  const bool stage = GameApp::shared()->m_bStageMode;
  show(getChildByTag(kTagHudMenu), false);
  show(getChildByTag(kTagMagnifier), false);
  if (stage) setMissionBoardVisible(false);
  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pWaveBar, m_pWaveMarker, m_pWavePlate}) show(n, false);
  magazine_visble_false();
  show(getChildByTag(kTagWaveLabel), false);
  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pSight, m_pGun, m_pLifeBorder, m_pLifeCover, m_pGoldIcon,
                                                         m_pLifeBlink, m_pLifeBar})
    show(n, false);
  show(getChildByTag(kTagHudMenu), false);
  removeFireButtons();
  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pUberGaugeBack, m_pUberGauge, m_pUberGaugeFront,
                                                         m_pPauseButton, m_pAirButton, m_pReloadButton, m_pItem0Icon,
                                                         m_pItem2Icon})
    show(n, false);
  show(getChildByTag(kTagScoreLabel), false);
  show(getChildByTag(kTagGoldLabel), false);
  // The pointers are cleared before the icons are removed, so no slot is left pointing at a
  // destroyed sprite. The inner while also catches several icons that share one tag.
  for (int i = 0; i < kBulletIcons; ++i) m_pBulletIcon[i] = nullptr;
  for (int tag = kTagBulletIcon0; tag <= kTagBulletIcon0 + 255; ++tag)
    while (eng::Node* icon = getChildByTag(tag)) removeChild(icon, true);
}

void HelloWorld::EnableAllUISystem() {
  if (m_bPaused) {
    m_bHudOffAtPause = false;  // the play wants the HUD back once the pause ends
    return;
  }
  GameApp& app = *GameApp::shared();
  const float ox = m_visibleOrigin.x, oy = m_visibleOrigin.y;
  const float vw = m_visibleSize.width, vh = m_visibleSize.height;
  // The clamp keeps gun a valid index for the magazine and bullet arrays below, whatever
  // m_nGunType holds.
  const int gun = std::clamp(static_cast<int>(m_nGunType), 0, kWeapons - 1);

  makeFireButton();
  show(getChildByTag(kTagHudMenu), !m_bUberShotOn);
  show(getChildByTag(kTagScoreLabel), true);
  show(getChildByTag(kTagGoldLabel), true);

  // Weapon 5 gets a new sight sprite on each call, with a picture that depends on the stage kind.
  // The position has to be read before the old sprite is removed; with no old sprite the sight
  // starts at (240, 160).
  if (gun == 5) {
    const eng::Vec2 at = m_pSight ? m_pSight->getPosition() : eng::Vec2(240, 160);
    if (m_pSight) m_pSight->removeFromParent(true);
    m_pSight = eng::Sprite::create(app.m_nStageSel[StageSel::kKind] == 4 ? "playscene_ui/cross/cross_3_mode4.png"
                                                            : "playscene_ui/cross/cross_3.png");
    m_pSight->setPosition(at);
    addChild(m_pSight, 10, kTagSight);
  } else {
    show(m_pSight, true);
  }

  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pLifeBar, m_pLifeBorder, m_pGun, m_pLifeCover, m_pGoldIcon})
    show(n, true);
  const int lifeMax = m_nLifeMax;
  // Integer percent: a life of 99 out of 250 gives 39 and shows the node, 100 out of 250 gives 40
  // and hides it. The test of lifeMax comes first and prevents a division by zero.
  show(m_pLifeBlink, lifeMax > 0 && m_nLife * 100 / lifeMax <= 39);

  if (app.m_bStageMode) setMissionBoardVisible(true);
  for (eng::Node* n : std::initializer_list<eng::Node*>{m_pWaveBar, m_pWaveMarker, m_pWavePlate, m_pUberGaugeBack,
                                                         m_pUberGauge, m_pUberGaugeFront, m_pPauseButton,
                                                         m_pReloadButton})
    show(n, true);
  show(m_pAirButton, (m_bAirTriple ? static_cast<int>(m_nAirTripleLeft) : static_cast<int>(m_nAirSingle)) != 0);
  show(m_pItem0Icon, m_nLightningGuard != 0);
  show(m_pItem2Icon, m_nItem2Count != 0);
  magazine_visble_true();
  show(getChildByTag(kTagWaveLabel), true);
  show(m_pSight, true);
  show(m_pGun, true);
  show(getChildByTag(kTagMagnifier), gun == 5);

  // The icons of the magazine in hand, made anew: none of an earlier call survives.
  for (int tag = kTagBulletIcon0; tag <= kTagBulletIcon0 + 255; ++tag)
    while (eng::Node* icon = getChildByTag(tag)) removeChild(icon, true);
  // m_pBulletIcon has kBulletIcons slots, so a larger magazine is drawn with that many icons at
  // most.
  const int magazine = std::clamp(static_cast<int>(m_nMagazine[gun]), 0, kBulletIcons);
  const int loaded = m_nBullets[gun];
  for (int i = 0; i < kBulletIcons; ++i) m_pBulletIcon[i] = nullptr;
  for (int i = 0; i < magazine; ++i) {
    auto* icon = eng::Sprite::create("playscene_ui/dashboard_bullet.png");
    const eng::Size s = icon->getContentSize();
    icon->setPosition(ox + vw - s.width / 2 - 1.5f, oy + vh - 2 - s.height / 2 - 5 * i);
    // The whole magazine gets icons and the spent places stay hidden: with a magazine of 8 and 5
    // loaded, icons 0 to 4 show and 5 to 7 exist unseen.
    icon->setVisible(i < loaded);
    addChild(icon, 3, kTagBulletIcon0 + i);
    m_pBulletIcon[i] = icon;
  }
  m_bHudOff = false;
}

// Freezes the play when on is false and thaws it when on is true. Freezing stops the spawns and
// swaps runTick for recv every 0.1 s. Thawing brings back the enemies and the HUD, then the spawns
// unless m_nPlayState is 0.
void HelloWorld::visableScreeen(bool on) {
  if (!on) {
    m_bSpawnOn = false;
    unschedule(ENG_TIMER(HelloWorld::runTick));
    eng::log("unschedule(schedule_selector( HelloWorld ::runTick));");
    schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
    forEachLiveEnemy(*this, [](CCObjectMonster& e) { e.pauseZombie(); });
    disableAllUISystem();
    return;
  }
  forEachLiveEnemy(*this, [](CCObjectMonster& e) { e.resumeZombie(); });
  EnableAllUISystem();
  if (m_nPlayState != 0) {
    m_bSpawnOn = true;
    // runTick returns only to a play in state 2 that is not paused, halted or lost; otherwise the
    // play would advance behind the pause popup or after the base has fallen.
    if (m_nPlayState == 2 && !m_bPaused && !m_bHalted && !m_bBaseDead) schedule(ENG_TIMER(HelloWorld::runTick), 0.02f);
  }
}

// Opens the pause popup, both for the pause button and for the app's background notice. The states
// tested first refuse it, and a call during a pause changes nothing.
void HelloWorld::runPauseGame() {
  if (m_bHalted || m_bBaseDead || m_bUberStarting || m_bWarpMode || m_bDoctorShown || m_bTutorial) {
    eng::log("HelloWorld::runPauseGame refused");
    return;
  }
  if (m_bPaused) return;  // the popup is up already
  // Read before disableAllUISystem sets m_bHudOff. If the HUD was already off, m_bHudOffAtPause
  // ends up true and the resume button keeps it off.
  const bool hudWasOff = m_bHudOff;
  if (!m_bWaveOver) pauseSchedulerAndActions();
  setTouchEnabled(false);
  m_bPaused = true;
  m_bPausing = true;
  if (m_nPlayState == 2) {
    PauseSoundBack();
    unschedule(ENG_TIMER(HelloWorld::runTick));
    eng::log("unschedule(schedule_selector( HelloWorld ::runTick));");
    forEachLiveEnemy(*this, [](CCObjectMonster& e) { e.pauseZombie(); });
    disableAllUISystem();
  }
  m_bPausing = false;
  m_bHudOffAtPause = hudWasOff;

  // The overlay carries the frame and the menu, so removing it takes the whole popup down and a
  // new pause does not stack on an old one.
  if (m_pPauseOverlay) m_pPauseOverlay->removeFromParent(true);
  auto* overlay = eng::Sprite::create("playscene_ui/pause/pause_black.png");
  overlay->setPosition(240, 160);
  addChild(overlay, 1000000);
  m_pPauseOverlay = overlay;
  auto* frame = eng::Sprite::create("playscene_ui/pause/pause_bg_ui.png");
  frame->setPosition(240, 160);
  overlay->addChild(frame);
  const eng::Vec2 m = screenCentre();
  auto button = [this](const char* normal, const char* pushed, eng::MenuSel cb, eng::Vec2 at) {
    auto* item = eng::MenuItemImage::create(normal, pushed, this, cb);
    item->setPosition(at);
    return item;
  };
  auto* menu = eng::Menu::create(
      {button("playscene_ui/pause/ranking_menu_button_normal.png", "playscene_ui/pause/ranking_menu_button_push.png",
              ENG_MENU(HelloWorld::pause_RankingCallback), m + eng::Vec2(0, -45)),
       button("playscene_ui/pause/game_start_button_normal.png", "playscene_ui/pause/game_start_button_push.png",
              ENG_MENU(HelloWorld::pause_ResumeButtonCallback), m + eng::Vec2(0, 45)),
       button("playscene_ui/pause/gamerestart_menu_button_normal.png",
              "playscene_ui/pause/gamerestart_menu_button_push.png", ENG_MENU(HelloWorld::pause_rePlayCallback), m)});
  menu->setPosition(0, 0);
  overlay->addChild(menu, 10, kTagPauseMenu);
}

// The flag is copied before pause_PlayCallback, since EnableAllUISystem can clear it while the
// pause still stands. The HUD goes off again only when the pause has really ended and the HUD is
// on.
void HelloWorld::pause_ResumeButtonCallback(eng::Ref* sender) {
  const bool keepOff = m_bHudOffAtPause;
  pause_PlayCallback(sender);
  if (keepOff && !m_bPaused && !m_bHudOff) disableAllUISystem();
  if (!m_bPaused) m_bHudOffAtPause = false;
}

void HelloWorld::pauseCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  runPauseGame();
}

namespace {

// Leaves an abandoned play: nothing is sent, no score is posted.
void leavePlay(eng::Scene* next) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  StopSoundBack();
  // runBTGdiemoveBg chooses the weapon-test report by this flag, so it must not survive into the
  // next play.
  GameApp::shared()->m_bWeaponTest = false;
  PlaySoundBack("BGM_Ready_00", true);
  eng::Director::shared().replaceScene(next);
}

}  // namespace

void HelloWorld::pause_rePlayCallback(eng::Ref*) { leavePlay(road::sceneOf(road::SceneId::Shop)); }

// The menu is disabled before the scene change so that a second tap cannot start it again.
void HelloWorld::pause_RankingCallback(eng::Ref*) {
  if (m_pPauseOverlay)
    if (auto* menu = dynamic_cast<eng::Menu*>(m_pPauseOverlay->getChildByTag(kTagPauseMenu))) menu->setEnabled(false);
  leavePlay(road::sceneOf(road::SceneId::Lobby));
}

void HelloWorld::reStartMenuCallback(eng::Ref*) {
  GameApp& app = *GameApp::shared();
  if (app.m_nTicket > 0) {
    m_pLoadingIcon = showLoadingIcon(this, popup_ids::kPurchase.z);
    return;
  }
  const char* text = app.GetTextData(kTextNoPlayEnergy);
  showAlertPopup(this, text ? text : "", this, ENG_MENU(HelloWorld::OkGoldBuyPopUpCallback), popup_ids::kPurchase,
                 true);
}

// Runs once: it unschedules itself, then replaces the play's runTick with recv every 0.1 s.
void HelloWorld::pauseTick(float) {
  unschedule(ENG_TIMER(HelloWorld::pauseTick));
  unschedule(ENG_TIMER(HelloWorld::runTick));
  eng::log("unschedule(schedule_selector( HelloWorld ::runTick));");
  schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
}

void HelloWorld::pauseGameSceneNotification(const eng::Payload&) {
  eng::log("HelloWorld::pauseGameSceneNotification");
  runPauseGame();
  eng::log("HelloWorld::pauseGameSceneNotification END");
}

// When the app comes back, a pending review becomes a returned one, and reviewTick polls for that
// to show its notice.
void HelloWorld::resumeGameSceneNotification(const eng::Payload&) {
  if (m_bReviewPending) {
    m_bReviewPending = false;
    m_bReviewReturned = true;
  }
  // The popup holds a paused play until its resume button; any other state (a
  // guide, the warp, the result screen) must not stay silent after the trip.
  if (!m_bPaused) {
    ResumeSoundBack();
    eng::Audio::shared().resumeAllEffects();
  }
}

void HelloWorld::playBackgroundMusicStart() {
  if (GameApp::shared()->m_bStageMode)
    PlaySoundBack(eng::random::lrand48() % 2 == 1 ? "game_bgm1" : "game_bgm2", true);
  else
    PlaySoundBack("Unlimit_bg", true);
}

// Takes down whichever of these popup parts are on the layer, then gives the menu with tag 4285
// its taps back. Tags without a child are skipped.
void HelloWorld::ClosePopUpCallback(eng::Ref*) {
  for (int tag : {287, 386, 45, 110, 2000})
    if (eng::Node* n = getChildByTag(tag)) removeChild(n, true);
  if (auto* menu = dynamic_cast<eng::Menu*>(getChildByTag(4285))) menu->setEnabled(true);
}
void HelloWorld::CancelPopUpCallback(eng::Ref* sender) { ClosePopUpCallback(sender); }
void HelloWorld::menuCloseCallback(eng::Ref*) { eng::Director::shared().end(); }
void HelloWorld::UIButtonNullCallback(eng::Ref*) {}
void HelloWorld::UsedItem3onNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::runGameBulletOnNewHttpRequestCompleted(eng::Node*, void*) {}
void HelloWorld::onHttpRequestCompleted(eng::Node*, void*) {}
