// Recycled action memory: actions made and dropped over and over (walk steps, strikes,
// call-backs) stop taking blocks from the heap once the first round has run, and an
// action on a recycled block behaves as a new one.
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionPool.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Target : public Ref {
 public:
  void step(Node*) { ++calls; }
  int calls = 0;
};

class ActionRecycling : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = newScene();
    sprite = Sprite::create("zom5/type_0/run/run_zom_5_1.png");
    scene->addChild(sprite);
  }
  Scene* scene = nullptr;
  Sprite* sprite = nullptr;
  Target target;  // on the stack of the test; call-backs retain it harmlessly
};

Animation* strikePictures() {
  Animation* a = Animation::create();
  for (int i = 1; i <= 4; ++i) a->addSpriteFrameWithFile("zom5/type_0/att/att_zom_5_" + std::to_string(i) + ".png");
  a->setDelayPerUnit(0.1f);
  return a;
}

TEST_F(ActionRecycling, RepeatedShapesTakeNoNewBlocksAfterTheFirstRound) {
  struct Case {
    const char* name;
    int calls;  // call-backs each round
    std::function<Action*(Target&)> make;
  };
  Animation* pictures = strikePictures();
  pictures->retain();
  const std::vector<Case> cases = {
      {"walk step", 1,
       [](Target& t) {
         return Sequence::create({MoveTo::create(1.0f, Vec2(100, 50)), CallFuncN::create(&t, ENG_CALLN(Target::step))});
       }},
      {"strike", 0, [&](Target&) { return Animate::create(pictures); }},
      {"wait then call", 1, [](Target& t) {
         return Sequence::create(std::vector<FiniteTimeAction*>{DelayTime::create(0.5f),
                                                                 CallFuncN::create(&t, ENG_CALLN(Target::step))});
       }},
      {"hop and spin", 0, [](Target&) { return Spawn::create({JumpBy::create(0.3f, Vec2(10, 0), 20, 1),
                                                           RotateBy::create(0.3f, 90)}); }},
      {"eased fade", 0, [](Target&) { return EaseOut::create(FadeOut::create(0.4f), 2.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t made = 0;
    for (int round = 0; round < 4; ++round) {
      const int calls = target.calls;
      sprite->runAction(c.make(target));
      runFor(1.1f);
      EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
      EXPECT_EQ(target.calls, calls + c.calls);
      if (round == 0) made = actionpool::blocksMade();
      EXPECT_EQ(actionpool::blocksMade(), made) << "round " << round;
    }
  }
  pictures->release();
}

TEST_F(ActionRecycling, AStepOnARecycledBlockStartsFromWhereTheNodeIsNow) {
  // Each 1 s step goes 60 to the right of where the node stands when it starts,
  // wherever an earlier step left it or something else put it.
  const struct {
    Vec2 start;
  } cases[] = {{{0, 50}}, {{200, 80}}, {{-40, 10}}, {{200, 80}}};
  for (const auto& c : cases) {
    sprite->setPosition(c.start);
    const Vec2 goal(c.start.x + 60, c.start.y);
    sprite->runAction(Sequence::create({MoveTo::create(1.0f, goal), CallFuncN::create(&target, ENG_CALLN(Target::step))}));
    runFor(0.5f);
    EXPECT_NEAR(sprite->getPositionX(), c.start.x + 30, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), c.start.y, 1e-3);
    runFor(0.5f);
    EXPECT_EQ(sprite->getPosition(), goal);
  }
  EXPECT_EQ(target.calls, 4);
}

TEST(ActionPool, BlocksAreReusedBySizeAndLargeOnesBypassThePool) {
  const size_t before = actionpool::blocksMade();
  void* a = actionpool::allocate(40);
  actionpool::release(a, 40);
  void* b = actionpool::allocate(48);  // the same 48-byte class
  EXPECT_EQ(a, b);
  void* c = actionpool::allocate(64);  // another class: a block of its own
  EXPECT_NE(c, b);
  actionpool::release(b, 48);
  actionpool::release(c, 64);
  const size_t pooled = actionpool::blocksMade();
  EXPECT_LE(pooled - before, 2u);
  void* big = actionpool::allocate(4096);
  actionpool::release(big, 4096);
  EXPECT_EQ(actionpool::blocksMade(), pooled);
}

}  // namespace
