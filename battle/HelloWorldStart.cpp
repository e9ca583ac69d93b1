// Start of play: the per-play start state, the road into play, the play timers and
// the end of a pause.
#include <cstdio>

#include "battle/HelloWorld.h"
#include "core/BulletBar.h"
#include "core/GameApp.h"
#include "core/Sound.h"
#include "enemies/CCObjectMonster.h"
#include "net/CServerPoll.h"

namespace {

// Fills the texture cache just before warp_4wave, so these pictures need not be loaded in the
// middle of the warp. Frames are numbered from 1, and the six sets add 50 pictures.
void preloadWarpPictures() {
  static const char* const pictures[] = {
      "playscene_ui/warp_wave/warp_1.jpg",   "playscene_ui/warp_wave/warp_2.jpg",
      "playscene_ui/warp_wave/warp_3.jpg",   "playscene_ui/warp_wave/warp_7_1.jpg",
      "playscene_ui/warp_wave/warp_7_2.jpg", "playscene_ui/warp_wave/warp_7_3.jpg",
      "playscene_ui/doctor/doctor_bg.png",   "playscene_ui/dona/body.png",
      "playscene_ui/dona/head.png",          "playscene_ui/dona/mouth.png",
      "playscene_ui/doctor/speech_bubble.png", "playscene_ui/dona/gun.png",
      "bogup1/icon/eff_bomb_03.png",         "bogup1/icon/eff_bomb_04.png",
      "bogup1/icon/eff_bomb_05.png",         "bogup1/icon/eff_bomb_06.png",
      "playscene_ui/warp_wave/4w.png",       "playscene_ui/warp_wave/7w.png",
      "playscene_ui/warp_wave/wow.png"};
  auto& cache = eng::TextureCache::shared();
  for (const char* p : pictures) cache.addImage(p);
  char name[100];
  const struct {
    const char* format;
    int frames;
  } sets[] = {{"zom5/type_8/die_type1/dietype1_zom_21_%d.png", 8}, {"zom5/type_9/die_type1/dietype1_zom_22_%d.png", 8},
              {"zom5/type_10/die_type1/dietype1_zom_23_%d.png", 8}, {"zom5/type_8/att/att_zom_21_%d.png", 6},
              {"zom5/type_9/att/att_zom_22_%d.png", 10}, {"zom5/type_10/att/att_zom_23_%d.png", 10}};
  for (const auto& s : sets)
    for (int i = 1; i <= s.frames; ++i) {
      snprintf(name, sizeof name, s.format, i);
      cache.addImage(name);
    }
}

}  // namespace

// A result of 0 means the stage has no story and the caller goes straight to the ready step. World
// 2 stage 9 gives 13, world 2 stage 2 gives 0.
int HelloWorld::storyFirstPage(int world, int stage) {
  static const struct {
    int world, stage, page;
  } stories[] = {{1, 1, 1},  {1, 9, 7},  {2, 1, 10}, {2, 9, 13}, {3, 1, 16},
                 {3, 9, 19}, {4, 1, 22}, {5, 1, 23}, {6, 1, 24}, {7, 1, 26}};
  for (const auto& s : stories)
    if (s.world == world && s.stage == stage) return s.page;
  return 0;
}

// Resets the state of one play, settles whether the tutorial runs, then takes one road: the warp,
// a story page, or the ready step. The order matters, because the warp overrides the tutorial
// decision and the guide flags set before it.
void HelloWorld::getMagazineSupport() {
  GameApp& app = *GameApp::shared();
  m_bRankUp = false;
  m_nPlayState = 0;
  // Cleared at each start, so the pages that ReadyGame shows for these two stages can come up
  // again on a later visit.
  app.m_nUserData[UserData::kGuideStage2_3] = 0;
  app.m_nUserData[UserData::kGuideStage3_3] = 0;
  app.m_nUserData[UserData::kPlaysStarted] += 1;
  if (app.m_bFacebookLinked || app.m_bWeaponTest)
    for (int flag : UserData::kGuideFlags) app.m_nUserData[flag] = 1;
  m_bGuideMissionOn = false;
  m_bGuideMissionCleared = false;
  m_nGuideMission = 0;
  m_bShowRivalResult = false;

  // A stored 1 ends the matter. Otherwise the tutorial runs only if m_vtStage[0] holds exactly one
  // record; with any other size it is marked done and saved, so the next start takes the first
  // branch.
  if (app.m_nUserData[UserData::kTutorialDone] == 1) {
    m_bTutorial = false;
  } else if (app.m_vtStage[0].size() == 1) {
    m_bTutorial = true;
  } else {
    m_bTutorial = false;
    app.m_nUserData[UserData::kTutorialDone] = 1;
    app.GameSaveData();
  }

  const bool stage = app.m_bStageMode;
  // This road returns before ReadyGame, so the gun timer is started here, and the guide flags are
  // set to keep their pages from interrupting the warp.
  if (!stage && (m_nWarp11 == 1 || m_nWarp17 == 1)) {
    schedule(ENG_TIMER(HelloWorld::gunRotateTick), 0.01f);
    m_bTutorial = false;
    for (int flag : {UserData::kGuideSupplyCrate, UserData::kGuideUberGauge, UserData::kGuideThief, UserData::kGuideSwatCar,
                     UserData::kGuideDuck, UserData::kGuideKite, UserData::kGuideStage2_3, UserData::kGuideStage3_3})
      app.m_nUserData[flag] = 1;
    preloadWarpPictures();
    warp_4wave();
    return;
  }
  if (stage) {
    const int world = app.m_nStageSel[StageSel::kBattleWorld], number = app.m_nStageSel[StageSel::kBattleStage];
    if (const int page = storyFirstPage(world, number)) {
      using Opener = void (HelloWorld::*)();
      // Must hold the same world and stage pairs as storyFirstPage. A pair found there but not
      // here would return with the controls disabled and no page opened.
      static const struct {
        int world, stage;
        Opener open;
      } openers[] = {{1, 1, &HelloWorld::stage_1_1_doc}, {1, 9, &HelloWorld::stage_1_9_doc},
                     {2, 1, &HelloWorld::stage_2_1_doc}, {2, 9, &HelloWorld::stage_2_9_doc},
                     {3, 1, &HelloWorld::stage_3_1_doc}, {3, 9, &HelloWorld::stage_3_9_doc},
                     {4, 1, &HelloWorld::stage_4_1_doc}, {5, 1, &HelloWorld::stage_5_1_doc},
                     {6, 1, &HelloWorld::stage_6_1_doc}, {7, 1, &HelloWorld::stage_7_1_doc}};
      disableAllUISystem();
      m_nStoryPage = page;
      for (const auto& o : openers)
        if (o.world == world && o.stage == number) (this->*o.open)();
      return;
    }
    // The controls stay off during the ready step; ReadyStageGameEndCallBack turns them on and
    // goes on to ReadyGame.
    disableAllUISystem();
    ReadyStageGame();
  } else {
    EnableAllUISystem();
    ReadyGame();
  }
}

// Chooses between a tutorial page, a stage guide page, a guide mission and plain play. The page
// branches return without starting the spawn timer.
void HelloWorld::ReadyGame() {
  GameApp& app = *GameApp::shared();
  if (app.m_bFacebookLinked || app.m_bWeaponTest) m_bTutorial = false;
  if (m_bTutorial) {
    // Resumes at the first unfinished step: with step 1 done and step 2 still 0, page 20001 opens.
    if (app.m_nUserData[UserData::kTutorialStep1] == 0)
      m_nDoctorPage = 20000;
    else if (app.m_nUserData[UserData::kTutorialStep2] == 0)
      m_nDoctorPage = 20001;
    else if (app.m_nUserData[UserData::kTutorialStep3] == 0)
      m_nDoctorPage = 20002;
    runDoctor(m_nDoctorPage);
    schedule(ENG_TIMER(HelloWorld::gunRotateTick), 0.01f);
    return;
  }
  const long r = eng::random::lrand48();
  if (app.m_bStageMode) {
    const int world = app.m_nStageSel[StageSel::kBattleWorld], number = app.m_nStageSel[StageSel::kBattleStage];
    if (world == 2 && number == 3 && app.m_nUserData[UserData::kGuideStage2_3] == 0) {
      m_nDoctorPage = 109;
      runDoctor(109);
      return;
    }
    if (world == 3 && number == 3 && app.m_nUserData[UserData::kGuideStage3_3] == 0) {
      StopSoundBack();
      m_nDoctorPage = 110;
      runDoctor(110);
      return;
    }
    startPlainPlay();
    return;
  }
  // lrand48 is never negative, so the remainder is 0 to 8. 0 gives mission 1, 1 gives mission 2,
  // and 2 to 8 give plain play, so about two starts in nine have a mission.
  const long pick = r % 9;
  if (pick >= 2) {
    startPlainPlay();
    return;
  }
  const int kind = pick == 1 ? 2 : 1;
  m_bGuideMissionOn = true;
  m_nGuideMission = kind;
  m_nDoctorPage = kind;
  m_nGuideMissionTarget = 3;
  m_nGuideMissionProgress = 0;
  runMission(kind);
  schedulePlayClocks();
}

void HelloWorld::startPlainPlay() {
  // Must come before startRunTick, which refuses any state other than 2.
  m_nPlayState = 2;
  m_bSpawnOn = true;
  startRunTick();
  playBackgroundMusicStart();
  if (GameApp::shared()->m_bStageMode) showMissionMsg();
  schedulePlayClocks();
}

// The spawn timer is left out on purpose of these three: stopRunTick can halt it while the play
// clock, the recharge and the gun keep running.
void HelloWorld::schedulePlayClocks() {
  schedule(ENG_TIMER(HelloWorld::TimeTick), 1.0f);
  schedule(ENG_TIMER(HelloWorld::SelfTick), 1.0f);
  schedule(ENG_TIMER(HelloWorld::gunRotateTick), 0.01f);
}

// False means the timer was not started by this call; one that is already running is not stopped.
bool HelloWorld::startRunTick() {
  if (m_nPlayState != 2 || m_bPaused || m_bDoctorShown || m_bBaseDead || m_bHalted) return false;
  schedule(ENG_TIMER(HelloWorld::runTick), 0.01f);
  return true;
}

void HelloWorld::stopRunTick() {
  unschedule(ENG_TIMER(HelloWorld::runTick));
  eng::log("unschedule(schedule_selector( HelloWorld ::runTick));");
  // Keeps the server polled, ten times a second, while the spawn timer is off; runTick removes
  // this timer again on its first call.
  schedule(ENG_TIMER(HelloWorld::recv), 0.1f);
}

void HelloWorld::ReadyStageGameEndCallBack(eng::Node* sender) {
  if (sender) sender->removeFromParent(true);
  EnableAllUISystem();
  ReadyGame();
}

// The overlay and touch input are restored in every case. The spawn timer, music and enemies
// follow only in normal play, not after the base has fallen, in a warp or behind a doctor page.
void HelloWorld::runResumeGame() {
  eng::Audio::shared().resumeAllEffects();
  resumeSchedulerAndActions();
  if (m_pPauseOverlay) {
    m_pPauseOverlay->removeFromParent(true);
    m_pPauseOverlay = nullptr;
  }
  setTouchEnabled(true);
  if (m_bBaseDead || m_bWarpMode || m_bDoctorShown) return;
  // Has to be cleared before startRunTick, which refuses while the play is paused.
  m_bPaused = false;
  if (m_nPlayState != 2) return;
  startRunTick();
  ResumeSoundBack();
  // Enemy tags are handed out by a running key, so the range can have gaps where enemies are gone;
  // those lookups give null and are skipped, as are dead enemies.
  for (int key = 0; key <= m_nKeyCounter; ++key) {
    auto* enemy = m_pBgSprite ? dynamic_cast<CCObjectMonster*>(m_pBgSprite->getChildByTag(kTagEnemyBase + key))
                              : nullptr;
    if (enemy && !enemy->m_bDead) enemy->resumeZombie();
  }
  EnableAllUISystem();
}

void HelloWorld::pause_PlayCallback(eng::Ref*) {
  PlaySoundEffect("ui/EFF_UI_Button_OK");
  runResumeGame();
}

// Counts only time really played. It adds the measured dt rather than a fixed second, so a late
// tick loses nothing.
void HelloWorld::TimeTick(float dt) {
  if (m_bHalted || m_bWarpMode || m_bPaused || m_bDoctorShown) return;
  m_fPlayTime += dt;
}

// The ticket label is rewritten once a second from the stored value, so a change elsewhere shows
// within about a second.
void HelloWorld::SelfTick(float) {
  updateBulletRecharge();
  if (auto* label = dynamic_cast<eng::LabelAtlas*>(getChildByTag(kTagTicketLabel)))
    label->setString(std::to_string(static_cast<int>(GameApp::shared()->m_nTicket)));
}

// The time argument is ignored, which lets the same method serve as a timer target and as
// runTick's direct call with 0.
void HelloWorld::recv(float) { CServerPoll::recv(this); }

void HelloWorld::DeConnectHttpProtocol() { CServerPoll::DeConnectHttpProtocol(this); }
