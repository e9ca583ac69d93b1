/*
 * Declares one shared audio object whose calls leave their trace in a text log, and whose getters
 * answer from flags and volumes set by those calls.
 */
#pragma once
// Audio stand-in: plays nothing, records every call ("playEffect sound/x.ogg" and so on).
#include <string>
#include <vector>

namespace eng {

class Audio {
 public:
  static Audio& shared();

  void playMusic(const std::string& path, bool loop);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float v);
  float musicVolume() const { return musicVolume_; }
  bool isMusicPlaying() const { return musicPlaying_ && !musicPaused_; }
  // Still holds the last path after stopMusic, so ask isMusicPlaying() whether it plays.
  const std::string& currentMusic() const { return music_; }

  void preloadEffect(const std::string& path);
  unsigned playEffect(const std::string& path, bool loop = false);
  void stopEffect(unsigned id);
  void pauseAllEffects();
  void resumeAllEffects();
  void setEffectsVolume(float v);
  float effectsVolume() const { return effectsVolume_; }

  const std::vector<std::string>& calls() const { return calls_; }
  // Empties the log alone; volumes, music state and the next effect id stay, unlike with reset().
  void clearCalls() { calls_.clear(); }
  void reset();

 private:
  void record(const std::string& what, const std::string& arg = "");

  std::vector<std::string> calls_;
  std::string music_;
  bool musicPlaying_ = false;
  bool musicPaused_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextEffect_ = 1;
};

}  // namespace eng
