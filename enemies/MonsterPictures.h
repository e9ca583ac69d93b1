#pragma once
// Picture lists of the enemy animations, built once per class and turned into
// engine animations when played.
#include <initializer_list>
#include <string>
#include <vector>

namespace eng {
class Animation;
}

// Pictures of one animation, in play order, and the delay per frame.
struct MonsterAnim {
  std::vector<std::string> frames;
  float delay = 0;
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
eng::Animation* animation(const MonsterAnim& anim);

}  // namespace pictures
