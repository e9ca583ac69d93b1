#pragma once
// Picture lists of the enemy animations, built once per class; each list becomes an
// engine animation on its first play and every later play (each strike) shares it.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Animation;
}
struct MonsterAnim;
namespace pictures {
// The list's animation: built on its first play and shared by later ones, built again
// once its pictures left the texture cache or the content scale changed.
eng::Animation* animation(const MonsterAnim& anim);
}  // namespace pictures

// The engine animation a picture list was built into, kept so every play of the list
// shares it. A copy or an assignment of the list starts without one.
class BuiltAnimation {
 public:
  BuiltAnimation() = default;
  BuiltAnimation(const BuiltAnimation&) {}
  BuiltAnimation& operator=(const BuiltAnimation&);
  ~BuiltAnimation();

 private:
  friend eng::Animation* pictures::animation(const MonsterAnim& anim);
  void drop();
  eng::Animation* anim_ = nullptr;
  unsigned generation_ = 0;  // of the texture cache when built
  float scale_ = 0;          // content scale when built: it sizes the frames
};

// Pictures of one animation, in play order, and the delay per frame. Fixed once played.
struct MonsterAnim {
  MonsterAnim() = default;
  MonsterAnim(std::vector<std::string> pictures, float perFrame) : frames(std::move(pictures)), delay(perFrame) {}
  std::vector<std::string> frames;
  float delay = 0;
  mutable BuiltAnimation built;
  float duration() const { return delay * static_cast<float>(frames.size()); }
};

// Everything one picture set decides.
struct MonsterLook {
  MonsterAnim run, att, die, appear;
  const char* deathSound = "";
};

namespace pictures {

// `pattern` holds one "%d" for the picture number.
std::string name(const std::string& pattern, int number);
MonsterAnim range(const std::string& pattern, int from, int to, float delay);
MonsterAnim list(const std::string& pattern, std::initializer_list<int> numbers, float delay);
// Each number shown `times` times in turn.
MonsterAnim repeated(const std::string& pattern, int from, int to, int times, float delay);

}  // namespace pictures
