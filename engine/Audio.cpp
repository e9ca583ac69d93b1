/*
 * Turns audio requests into lines of text in a call log and updates the small state that the
 * getters answer from. Since no sound runs, music never ends by itself: it counts as playing from
 * playMusic until stopMusic or a pause.
 */
#include "engine/Audio.h"

namespace eng {

Audio& Audio::shared() {
  static Audio audio;
  return audio;
}

void Audio::record(const std::string& what, const std::string& arg) {
  calls_.push_back(arg.empty() ? what : what + " " + arg);
}

void Audio::playMusic(const std::string& path, bool loop) {
  music_ = path;
  musicPlaying_ = true;
  musicPaused_ = false;
  record(loop ? "playMusic(loop)" : "playMusic", path);
}
void Audio::stopMusic() {
  musicPlaying_ = false;
  musicPaused_ = false;
  record("stopMusic");
}
void Audio::pauseMusic() {
  musicPaused_ = true;
  record("pauseMusic");
}
void Audio::resumeMusic() {
  musicPaused_ = false;
  record("resumeMusic");
}
void Audio::setMusicVolume(float v) {
  musicVolume_ = v;
  record("setMusicVolume", std::to_string(v));
}
void Audio::preloadEffect(const std::string& path) { record("preloadEffect", path); }
// Ids start at 1 and rise by one per call, looped or not.
unsigned Audio::playEffect(const std::string& path, bool loop) {
  record(loop ? "playEffect(loop)" : "playEffect", path);
  return nextEffect_++;
}
void Audio::stopEffect(unsigned id) { record("stopEffect", std::to_string(id)); }
void Audio::pauseAllEffects() { record("pauseAllEffects"); }
void Audio::resumeAllEffects() { record("resumeAllEffects"); }
void Audio::setEffectsVolume(float v) {
  effectsVolume_ = v;
  record("setEffectsVolume", std::to_string(v));
}
// Assigning a fresh object also empties the log and starts effect ids at 1 again.
void Audio::reset() { *this = Audio(); }

}  // namespace eng
