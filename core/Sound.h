#pragma once
// Effects and background music by name ("ui/EFF_UI_Button_OK" plays
// "sound/ui/EFF_UI_Button_OK.ogg"), obeying the application's sound flags.

namespace eng {
class Audio;
}

extern eng::Audio* m_Sae;             // the audio engine, taken at start
extern char SoundDirectoryCopy[256];  // last path built by SoundDirectory
extern char g_strBGMFile[256];        // background track now playing; empty when none

// "sound/<name>.ogg"; valid until the next call.
char* SoundDirectory(const char* name);
// The engine's effect id, or 0 when effects are off.
unsigned PlaySoundEffect(const char* name);
void PlaySoundBack(const char* name, bool loop);
void StopSoundBack();
void PauseSoundBack();
void ResumeSoundBack();
void StopSoundEffect();
// The scenes' answer to the application going to and coming back from the background:
// the music pauses (logged under the scene's name); music and effects resume.
void PauseSceneMusic(const char* scene);
void ResumeSceneSound();
void LoadSound();
