/*
 * Sets the game up when the engine starts it, and stops or restarts it as the app leaves and
 * re-enters the foreground. Launch puts defaults into the shared GameApp state, reads the asset
 * tables and the saved games over them, and hands the first scene to the director last, so that
 * scene finds the state filled. The running scene hears of background and foreground changes
 * through posted notices.
 */
#include "core/GameAppLaunch.h"

#include "core/GameApp.h"
#include "core/SceneRoad.h"
#include "core/Sound.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Notification.h"
#include "engine/Platform.h"
#include "engine/Random.h"

// Two calls within the same second start the same random sequence.
void SetRand() { eng::random::srand48(static_cast<long>(eng::platform::now())); }

bool GameApp::applicationDidFinishLaunching() {
  eng::Director& director = eng::Director::shared();
  eng::Audio& audio = eng::Audio::shared();
  m_Sae = &audio;
  LoadSound();

  m_bWide = true;
  m_nRankTab = 0;
  for (int i = UserData::kTutorialStep1; i <= UserData::kGuideStage3_3; ++i) m_nUserData[i] = 0;
  m_nChargeReturn = 0;
  loadSystemInfo();
  loadSystemInfo2();

  // The save file is read below, so both flags still hold false here.
  audio.setMusicVolume(m_bBgmOn ? 1.0f : 0.0f);
  audio.setEffectsVolume(m_bSfxOn ? 1.0f : 0.0f);

  director.setDesignResolution(480, 320, eng::ResolutionPolicy::FillCrop);
  director.setContentScaleFactor(640.0f / 320.0f);
  director.setAnimationInterval(1.0 / 60.0);

  m_nWeaponTabRequest = 0;
  m_bGiftMode = false;
  m_nUserData[UserData::kDropModulus] = 100;
  m_nTicketExtra = 0;
  m_nTicketTimer = 0;
  m_nRankResetTimer = 604800;
  // Zero holds only until GameLoadData sets both amounts, from the save or to the starting values.
  m_nUserData[UserData::kGold] = 0;
  m_nUserData[UserData::kMedals] = 0;
  m_nChargeTab = 0;
  m_nTicket = 10;
  loadHashInfo();
  for (auto& item : m_nPlayItem) item = 0;

  LoadTextData();
  LoadItemInfo();
  LoadStarInfo();
  LoadZombieInfo();
  GameLoadStageData();
  // Must stay below the resets above: it fills many of the same m_nUserData entries, and a later
  // reset would wipe the loaded progress.
  GameLoadData();
  LoadSaveWeaponInfo();

  m_nTestWeapon = 99;
  m_bWeaponTest = false;
  SetRand();
  m_nStageSel[StageSel::kKind] = 0;
  LoadStageDatabase();
  m_bStageMode = false;

  director.runWithScene(road::sceneOf(road::SceneId::Logo));
  return true;
}

void GameApp::applicationDidEnterBackground() {
  eng::NotificationCenter::shared().post("pauseGameScene");
  eng::Director::shared().stopAnimation();
  eng::Audio::shared().pauseMusic();
  eng::Audio::shared().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
  eng::Director::shared().startAnimation();
  // The scene's observer of the notice below decides whether the music comes back.
  eng::Audio::shared().pauseMusic();
  eng::NotificationCenter::shared().post("resumeGameScene");
}
