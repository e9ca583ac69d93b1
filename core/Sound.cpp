/*
 * Plays effects and music by short name, which SoundDirectory turns into a file path. The
 * application's flags are asked at each start of a sound, not when one is stopped, paused or
 * resumed. Two pieces of state link the calls: the ids of recent effects, which StopSoundEffect
 * needs, and the name of the current track, which keeps PlaySoundBack from restarting it.
 */
#include "core/Sound.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/GameApp.h"
#include "engine/Audio.h"
#include "engine/Log.h"

eng::Audio* m_Sae = nullptr;
char SoundDirectoryCopy[256] = {};
char g_strBGMFile[256] = {};

namespace {
// Falls back to the shared engine as long as m_Sae is not set.
eng::Audio& audio() { return m_Sae ? *m_Sae : eng::Audio::shared(); }

// The audio engine stops effects one by one, so keep the ids of the recent ones.
constexpr size_t kTrackedEffects = 256;
std::vector<unsigned>& playedEffects() {
  static std::vector<unsigned> ids;
  return ids;
}

// Without an application object, sound counts as off.
bool sfxOn() {
  GameApp* app = GameApp::shared();
  return app && app->m_bSfxOn;
}
bool bgmOn() {
  GameApp* app = GameApp::shared();
  return app && app->m_bBgmOn;
}

constexpr const char* kPreload[] = {
    "crennick",
    "play/EFF_Frd_Death_Common",
    "play/EFF_Play_Gold",
    "zombie/EFF_Zom_Att_Boss",
    "zombie/die/EFF_Zom_Death_Boss",
    "zombie/EFF_Zom_Att_Common",
    "zombie/die/EFF_Zom_Death_Male_Common",
    "zombie/EFF_Zom_Att_Kite",
    "zombie/die/EFF_Npc_Death_Female_Common",
    "weapon/shoot/EFF_Weapon_Att_Launcher",
    "zombie/die/EFF_Zom_Death_Female_Common",
    "zombie/EFF_Zom_Att_SWAT",
    "zombie/EFF_Zom_Make_SWAT",
    "zombie/EFF_Zom_Att_SWATCar",
    "zombie/die/EFF_Zom_Death_SWATCar",
    "zombie/EFF_Zom_Att_Duck",
    "zombie/EFF_Zom_Att_WaterSking",
    "zombie/die/EFF_Zom_Death_Water",
    "ui/EFF_UI_Button_OK",
    "ui/EFF_UI_Button_Buy",
    "ui/EFF_UI_MyScore_Break",
    "ui/EFF_UI_Challenge_WIN",
    "weapon/EFF_Weapon_Change",
    "play/EFF_Play_Wave_Normal",
    "weapon/EFF_Weapon_Reload",
    "play/EFF_Play_Gold2",
    "play/EFF_Play_Base_Destroy_Voice",
    "ui/EFF_UI_Score_Count",
    "ui/EFF_UI_Challenge_LOSE",
    "play/EFF_Play_Supply_Bomb",
    "play/EFF_Play_Uber_Voice",
    "play/EFF_Play_Mission_Clear",
    "play/EFF_Play_Dr_Make",
    "weapon/shoot/EFF_Weapon_Att_M4A1",
    "weapon/shoot/EFF_Weapon_Att_AK47",
    "weapon/shoot/EFF_Weapon_Att_Minigun",
    "weapon/shoot/EFF_Weapon_Att_Colt",
    "weapon/shoot/EFF_Weapon_Att_CZ700",
    "weapon/shoot/EFF_Weapon_Att_Nailgun",
    "play/EFF_Zom_Damage_Kite",
};
static_assert(sizeof kPreload / sizeof kPreload[0] == 40);
}  // namespace

// Every call overwrites the one buffer, so copy the path to keep it. Names of up to 245 characters
// fit beside "sound/" and ".ogg"; longer ones are cut.
char* SoundDirectory(const char* name) {
  memset(SoundDirectoryCopy, 0, sizeof SoundDirectoryCopy);
  snprintf(SoundDirectoryCopy, sizeof SoundDirectoryCopy, "sound/%s.ogg", name ? name : "");
  return SoundDirectoryCopy;
}

unsigned PlaySoundEffect(const char* name) {
  if (!sfxOn()) return 0;
  audio().setEffectsVolume(2.0f);
  const unsigned id = audio().playEffect(SoundDirectory(name), false);
  std::vector<unsigned>& ids = playedEffects();
  // At 256 ids the oldest is dropped, and StopSoundEffect can no longer reach that effect.
  if (ids.size() >= kTrackedEffects) ids.erase(ids.begin());
  ids.push_back(id);
  return id;
}

void PlaySoundBack(const char* name, bool loop) {
  // Asking for the current track changes nothing, so scenes can request their music repeatedly.
  // This holds for a paused track too, whose name is kept: ResumeSoundBack continues it.
  if (!name || !bgmOn() || strncmp(name, g_strBGMFile, sizeof g_strBGMFile) == 0) return;
  snprintf(g_strBGMFile, sizeof g_strBGMFile, "%s", name);
  audio().playMusic(SoundDirectory(name), loop);
  audio().setMusicVolume(0.5f);
}

void StopSoundBack() {
  // Forgetting the name lets the same track be started again later.
  g_strBGMFile[0] = 0;
  audio().stopMusic();
}

void PauseSoundBack() { audio().pauseMusic(); }
void ResumeSoundBack() { audio().resumeMusic(); }
void StopSoundEffect() {
  for (unsigned id : playedEffects()) audio().stopEffect(id);
  playedEffects().clear();
}

void PauseSceneMusic(const char* scene) {
  eng::log("%s::pauseGameSceneNotification", scene);
  eng::Audio::shared().pauseMusic();
  eng::log("%s::pauseGameSceneNotification END", scene);
}

void ResumeSceneSound() {
  eng::Audio::shared().resumeMusic();
  eng::Audio::shared().resumeAllEffects();
}

void LoadSound() {
  // Goes through SoundDirectory like PlaySoundEffect, so both use the same path for a name. The
  // sound flags are not asked, so effects switched on later are covered as well.
  for (const char* name : kPreload) audio().preloadEffect(SoundDirectory(name));
}
