/*
 * Turns numbered picture patterns into frame lists and the lists into engine animations. The list
 * functions only build names; pictures are loaded in animation(), which keeps its result inside
 * the list for the next play.
 */
#include "enemies/MonsterPictures.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Texture.h"

namespace pictures {

std::string name(const std::string& pattern, int number) {
  std::string out = pattern;
  const size_t at = out.find("%d");
  // Only the first "%d" is replaced, and a pattern without one comes back unchanged.
  if (at != std::string::npos) out.replace(at, 2, std::to_string(number));
  return out;
}

MonsterAnim range(const std::string& pattern, int from, int to, float delay) {
  MonsterAnim a;
  a.delay = delay;
  for (int i = from; i <= to; ++i) a.frames.push_back(name(pattern, i));
  return a;
}

MonsterAnim list(const std::string& pattern, std::initializer_list<int> numbers, float delay) {
  MonsterAnim a;
  a.delay = delay;
  for (int i : numbers) a.frames.push_back(name(pattern, i));
  return a;
}

// From 1 to 2 with times 2 gives 1, 1, 2, 2.
MonsterAnim repeated(const std::string& pattern, int from, int to, int times, float delay) {
  MonsterAnim a;
  a.delay = delay;
  for (int i = from; i <= to; ++i)
    for (int k = 0; k < times; ++k) a.frames.push_back(name(pattern, i));
  return a;
}

eng::Animation* animation(const MonsterAnim& anim) {
  BuiltAnimation& b = anim.built;
  const unsigned generation = eng::TextureCache::shared().generation();
  const float scale = eng::Director::shared().getContentScaleFactor();
  // Both values must match the ones noted at build time, or the kept frames would refer to dropped
  // textures or have the wrong size.
  if (b.anim_ && b.generation_ == generation && b.scale_ == scale) return b.anim_;
  eng::Animation* a = eng::Animation::create();
  for (const std::string& f : anim.frames) a->addSpriteFrameWithFile(f);
  a->setDelayPerUnit(anim.delay);
  // This reference belongs to the list and is given back in drop(), which keeps the pointer valid
  // between plays.
  a->retain();
  b.drop();
  b.anim_ = a;
  b.generation_ = generation;
  b.scale_ = scale;
  return a;
}

}  // namespace pictures

// The source's animation is not taken over: two owners would release one reference, and the old
// one no longer fits the newly assigned frames.
BuiltAnimation& BuiltAnimation::operator=(const BuiltAnimation&) {
  drop();
  return *this;
}

BuiltAnimation::~BuiltAnimation() { drop(); }

void BuiltAnimation::drop() {
  if (anim_) anim_->release();
  anim_ = nullptr;
}
