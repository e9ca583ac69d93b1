// Built enemy animations: every play of a picture list shares one engine animation with
// the frames a fresh build would give, until its pictures leave the texture cache or
// the content scale changes.
#include <string>
#include <vector>

#include "enemies/CCObjectMonsterNormalZom.h"
#include "enemies/MonsterPictures.h"
#include "engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

class AnimationCache : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto& textures = eng::TextureCache::shared();
    // The widths come to 120, 140 and 160 pixels, so a frame built from the wrong picture shows up
    // in its rectangle.
    for (int i = 1; i <= 3; ++i) textures.registerImageSize(pictures::name("cache/att_%d.png", i), 100 + 20 * i, 60);
  }

  static void expectSameAsFresh(const eng::Animation* built, const MonsterAnim& anim) {
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
    // check.
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->getFrames().size(), anim.frames.size());
    EXPECT_FLOAT_EQ(built->getDelayPerUnit(), anim.delay);
    EXPECT_EQ(built->getLoops(), 1u);
    EXPECT_FALSE(built->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(built->getDuration(), anim.duration());
    for (size_t i = 0; i < anim.frames.size(); ++i) {
      SCOPED_TRACE(i);
      const eng::SpriteFrame* f = built->getFrames()[i];
      // Built at the moment of comparison, so it reflects the present texture and content scale.
      // The helper therefore suits an animation that was requested just before, not one kept from
      // an earlier state.
      eng::SpriteFrame* fresh = eng::SpriteFrame::create(anim.frames[i]);
      EXPECT_EQ(f->getPicture(), anim.frames[i]);
      EXPECT_EQ(f->getRect().origin, fresh->getRect().origin);
      EXPECT_EQ(f->getRect().size, fresh->getRect().size);
      EXPECT_EQ(f->getTexture(), fresh->getTexture());  // the texture now in the cache
    }
  }
};

TEST_F(AnimationCache, EveryPlayOfAListSharesTheFramesAFreshBuildGives) {
  // The first list repeats pictures 1 and 3: the animation must have five frames, one for each
  // entry, not one for each different picture.
  const MonsterAnim lists[] = {
      pictures::list("cache/att_%d.png", {1, 1, 2, 3, 3}, 0.2f),
      CCObjectMonsterNormalZom::skinLook(0).att,
      CCObjectMonsterNormalZom::skinLook(9).run,
      MonsterAnim{{"cache/att_2.png"}, 0.05f},
  };
  for (const MonsterAnim& anim : lists) {
    SCOPED_TRACE(anim.frames.front());
    eng::Animation* first = pictures::animation(anim);
    expectSameAsFresh(first, anim);
    step();  // the autorelease pool drained: the list keeps its animation
    EXPECT_EQ(pictures::animation(anim), first);
  }
}

TEST_F(AnimationCache, ACopyStartsWithoutTheAnimationAndAnAssignmentDropsIt) {
  const MonsterAnim a = pictures::range("cache/att_%d.png", 1, 3, 0.1f);
  eng::Animation* built = pictures::animation(a);
  MonsterAnim copy = a;
  eng::Animation* ofCopy = pictures::animation(copy);
  // The original list still holds its animation here, so the two addresses belong to two living
  // objects.
  EXPECT_NE(ofCopy, built);
  expectSameAsFresh(ofCopy, copy);

  // An animation left over from before the assignment would show three frames at 0.1 s instead of
  // two at 0.3 s.
  copy = pictures::list("cache/att_%d.png", {3, 2}, 0.3f);
  eng::Animation* reassigned = pictures::animation(copy);
  expectSameAsFresh(reassigned, copy);
  EXPECT_EQ(reassigned->getFrames().front()->getPicture(), "cache/att_3.png");
  EXPECT_EQ(pictures::animation(a), built);  // the original keeps its own
}

TEST_F(AnimationCache, BuiltAgainOncePicturesLeaveTheCacheOrTheScaleChanges) {
  const MonsterAnim anim = pictures::range("cache/att_%d.png", 1, 3, 0.1f);
  struct Change {
    const char* name;
    void (*apply)();
    // 120 pixels give 60 units at content scale 2 and 120 at scale 1.
    float width;  // of the first frame afterwards (120 pixels wide)
  };
  // The changes add up: the scale of 1 set by the second row still holds for those after it.
  // Removing the texture of the second picture alone is enough for a new build, although the first
  // frame keeps its width.
  const Change changes[] = {
      {"nothing", [] {}, 60},
      {"content scale 1", [] { eng::Director::shared().setContentScaleFactor(1.0f); }, 120},
      {"texture removed",
       [] { eng::TextureCache::shared().removeTextureForKey(eng::files::assetPath("cache/att_2.png")); }, 120},
      {"cache emptied",
       [] {
         eng::TextureCache::shared().removeAll();
         // The new size of 240 pixels proves that the rebuilt frame measures the texture now
         // registered, not the one it had before.
         eng::TextureCache::shared().registerImageSize("cache/att_1.png", 240, 60);
       },
       240},
  };
  eng::Animation* last = pictures::animation(anim);
  // Keeps the first animation alive after its list drops it, so a rebuild cannot land on the same
  // address and look unchanged.
  eng::RefGuard keepLast(last);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    eng::Animation* now = pictures::animation(anim);
    if (std::string(c.name) == "nothing")
      EXPECT_EQ(now, last);
    else
      EXPECT_NE(now, last);
    expectSameAsFresh(now, anim);
    EXPECT_FLOAT_EQ(now->getFrames().front()->getRect().size.width, c.width);
    last = now;
  }
}

}  // namespace
