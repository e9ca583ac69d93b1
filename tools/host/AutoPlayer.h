#pragma once
// The scripted player of `--autoplay`: plays a battle with the touches and tilts a
// person has, and sees only what a person sees, the scene's node tree. It taps the
// buttons popups, briefings and doctor pages show, taps the screen to turn story pages,
// drags the sight onto the nearest live enemy (or coin or crate; first one that an open
// mission counts and that would leave the field), taps the fire
// button, reloads, changes weapon when the one in hand is empty and calls air support.
// It never reads game state nor calls game code.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {
class Node;
class Layer;
}  // namespace eng

namespace host {

class AutoPlayer {
 public:
  // What the player saw of one play, from the HUD and the hit markers.
  struct PlayNotes {
    bool stage = true;
    bool won = false;  // a stage play: both missions cleared, as its result stamp says
    int waves = 0, kills = 0, hits = 0, headShots = 0, bestCombo = 0, score = 0, gold = 0, stars = 0;
    int lowestLife = 100;  // the barricade's life bar at its lowest, in percent
    double seconds = 0;
    bool ended = true;  // false: the run ended during the play
  };

  // In an endless play, from this wave on the player lays the gun down, so the
  // barricade falls (0: plays on).
  void restFromWave(int wave) { restWave_ = wave; }
  // Whether it prints what it does and each play's summary (on by default).
  void setReport(bool on) { report_ = on; }
  // Once a frame, after the frame ran: queues the touches of the next frame.
  void onFrame();
  // The run ends: a play still under way is summed up as it stands.
  void finish() {
    if (!battle_) return;
    notes_.ended = false;
    endPlay();
  }
  // Plays seen to their end so far, and the summary line of the last one.
  int plays() const { return plays_; }
  const PlayNotes& lastPlay() const { return last_; }

 private:
  enum class Hand { Free, Dragging };
  struct Shot {
    bool pending = false;
    uint64_t frame = 0;
    int loaded = 0;   // rounds in the magazine before it
    int tag = 0;      // its target
    int weapon = -1;  // the gun that fired it
  };
  struct Target {
    eng::Node* node = nullptr;
    int tag = 0;
  };
  // An enemy, coin or crate of the field as this frame shows it.
  struct Seen {
    eng::Node* node;
    bool enemy, pickup, alive, gas, coin;
  };

  void startPlay(eng::Layer* battle);
  void endPlay();
  void play(eng::Layer* battle);
  void watch(eng::Layer* battle);
  bool tapPopupButton(eng::Node* scene);
  bool handleAmmo(eng::Layer* battle);
  bool callAirSupport(eng::Layer* battle);
  Target pickTarget(eng::Layer* battle) const;
  // Where the sight must stand to hit `t`; tilts the device while it lies out of reach.
  bool aimPoint(eng::Layer* battle, const Target& t, eng::Vec2& out);
  void tilt(float x);
  void judgeShot(eng::Layer* battle);
  int weaponInHand(eng::Layer* battle) const;
  bool chooseWeapon(eng::Layer* battle, const Target& t);
  void tap(const eng::Vec2& p, const char* what);  // `what` null: a quiet tap
  void releaseHand();
  void idle(eng::Layer* battle);
  bool stalled();
  void leave(eng::Layer* battle);

  eng::Layer* battle_ = nullptr;
  Hand hand_ = Hand::Free;
  eng::Vec2 finger_;
  int targetTag_ = 0;  // the enemy or pickup being aimed at
  int idleFrames_ = 0;
  int idleStep_ = 0;
  int offsetIndex_ = 0;
  int restWave_ = 0;
  float tilt_ = 0;
  bool hitSinceShot_ = false;
  bool armourSinceShot_ = false;
  std::set<int> armoured_;      // targets whose armour showed "miss"
  std::set<int> cantPierce_;    // guns such armour stopped
  std::set<int> emptyWeapons_;  // guns whose rounds ran out
  int firstWeapon_ = -1;        // the gun in hand when the play began
  Shot shot_;
  bool reloadTried_ = false;  // the reload button was tapped for the empty magazine in hand
  uint64_t nextPopupFrame_ = 0;
  uint64_t nextPopupLook_ = 0;
  bool popupUp_ = false;
  uint64_t nextReloadFrame_ = 0;
  uint64_t nextChangeFrame_ = 0;
  uint64_t nextAirFrame_ = 0;
  double startTime_ = 0;
  double lastHitTime_ = 0;     // game time a shot last hit something
  bool leaving_ = false;       // the play stopped: on the way out through the pause menu
  std::set<const eng::Node*> markersSeen_;
  std::set<int> killedTags_;
  std::set<int> givenUp_;  // targets every aim missed
  std::map<int, eng::Vec2> pickupsAt_;
  std::set<int> stillPickups_;
  // The field and what it shows, looked at once a frame by watch(); good until the next frame.
  eng::Node* field_ = nullptr;
  int lifeNow_ = 100;        // the barricade's life bar, in percent
  bool escortSeen_ = false;  // an escort is on the field
  std::vector<Seen> seen_;
  PlayNotes notes_;
  PlayNotes last_;
  int plays_ = 0;
  bool report_ = true;
};

// "stage play: won, waves 3, kills 40, hits 96, head shots 12, best combo 9, score 12345, gold 320, stars 3, 75.0 s"
std::string describePlay(const AutoPlayer::PlayNotes& n);

}  // namespace host
