// Actions: sequence timing, call-backs, composites, eases, held actions, removal
// mid-step, and the node tree they run on.
#include <cmath>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Counts its timer calls, and counts destructions in a static so that a test can still read them
// after the node is gone. Tests that use that count set it to zero first, since nodes from earlier
// tests add to it.
class Tracked : public Node {
 public:
  // The pool takes over the reference from new. Without a parent or a retain, the node dies at the
  // next drain, which comes once a frame.
  static Tracked* create() { return autoreleased(new Tracked()); }
  ~Tracked() override { ++destroyed; }
  void ping(float) { ++pings; }
  int pings = 0;
  static int destroyed;
};
int Tracked::destroyed = 0;

// Receives call-backs as a member of another object.
class Listener : public Ref {
 public:
  // Stores the frame number instead of a time, so tests can compare exact integers.
  void done() { frames.push_back(Director::shared().getFrameCount()); }
  void doneWith(Node* sender) {
    senders.push_back(sender);
    frames.push_back(Director::shared().getFrameCount());
  }
  // Both call-backs add a frame but only doneWith adds a sender, so the two lists can differ in
  // length and their indexes do not correspond.
  std::vector<uint64_t> frames;
  std::vector<Node*> senders;
};

class ActionTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = newScene();
  }
  // The scene holds the node once the pool has drained, so the returned pointer is good only until
  // the node is removed, unless the test retains it.
  Tracked* addNode() {
    auto* n = Tracked::create();
    scene->addChild(n);
    return n;
  }
  Scene* scene = nullptr;
  Listener listener;  // on the stack of the test; call-backs retain it harmlessly
};

// At 60 frames a second, 1.0 s is frame 60 and 1.5 s is frame 90. A sequence that lost a frame at
// each change of action would report later numbers.
TEST_F(ActionTest, SequenceCallBackFiresInTheFrameItsTimeIsReached) {
  Tracked* n = addNode();
  n->runAction(Sequence::create({DelayTime::create(1.0f), CallFuncN::create(&listener, ENG_CALLN(Listener::doneWith)),
                                 DelayTime::create(0.5f), CallFunc::create(&listener, ENG_CALL(Listener::done))}));
  runFor(2.0f);
  EXPECT_EQ(listener.frames, (std::vector<uint64_t>{60, 90}));
  ASSERT_EQ(listener.senders.size(), 1u);
  EXPECT_EQ(listener.senders[0], n);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// One way of cutting time into steps, with the position two half-second moves must have reached
// afterwards.
struct CarryCase {
  const char* name;
  float dt;
  int steps;
  Vec2 expected;
};

TEST_F(ActionTest, SequenceCarriesExcessTimeIntoTheNextAction) {
  // Time left over when the first move ends must go to the second within the same step. Two steps
  // of 0.3 s leave 0.1 s of the second move, a fifth of its 0.5 s, hence y = 20. The single step
  // of 2 s has to complete both, so the first step counts its time in full.
  const CarryCase cases[] = {
      {"mid second", 0.3f, 2, Vec2(100, 20)},   // 0.6 s: first done, 0.1 s into the second
      {"exact end", 0.25f, 2, Vec2(100, 0)},
      {"past end", 0.4f, 3, Vec2(100, 100)},
      {"one big step", 2.0f, 1, Vec2(100, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tracked* n = addNode();
    n->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))}));
    step(c.steps, c.dt);
    EXPECT_NEAR(n->getPositionX(), c.expected.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), c.expected.y, 1e-3);
    n->removeFromParent();
  }
}

// The finite repeat ends at 0.3 s and leaves the node, so one action remains. The endless one
// fires at 0.25, 0.5, 0.75 and 1.0 s, the last on the final step.
TEST_F(ActionTest, RepeatRunsNTimesAndRepeatForeverKeepsGoing) {
  Tracked* n = addNode();
  int counted = 0, forever = 0;
  n->runAction(Repeat::create(
      Sequence::create({DelayTime::create(0.1f), CallFunc::create([&counted] { ++counted; })}), 3));
  n->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(0.25f), CallFunc::create([&forever] { ++forever; })})));
  runFor(1.0f, 0.01f);
  EXPECT_EQ(counted, 3);
  EXPECT_EQ(forever, 4);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  // Back and forth forever ends each cycle where it started.
  Tracked* m = addNode();
  m->runAction(RepeatForever::create(
      Sequence::create({MoveBy::create(0.5f, Vec2(30, 0)), MoveBy::create(0.5f, Vec2(-30, 0))})));
  // Three full cycles of 1 s return to the start, and another half cycle ends at 30. An error made
  // at the turn of a cycle would add up here.
  runFor(3.0f);
  EXPECT_NEAR(m->getPositionX(), 0.0f, 1e-3);
  runFor(0.5f);
  EXPECT_NEAR(m->getPositionX(), 30.0f, 1e-3);
}

// Results are compared exactly, not within a tolerance: the last step has to set the target value
// itself, because adding up fractions of a float such as 123.4 would leave a rounding error.
TEST_F(ActionTest, IntervalActionsLandExactlyOnTheirTargets) {
  struct Case {
    const char* name;
    std::function<Action*()> make;
    std::function<void(Tracked*)> check;
  };
  // The lambda below copies this value, and the move, ease, jump and spawn cases all share it as
  // their target.
  const Vec2 to(123.4f, 56.7f);
  auto at = [to](Tracked* n) {
    EXPECT_EQ(n->getPositionX(), to.x);
    EXPECT_EQ(n->getPositionY(), to.y);
  };
  const Case cases[] = {
      {"move to", [&] { return MoveTo::create(0.7f, to); }, at},
      {"ease in", [&] { return EaseIn::create(MoveTo::create(0.7f, to), 2.5f); }, at},
      {"ease out", [&] { return EaseOut::create(MoveTo::create(0.7f, to), 3.0f); }, at},
      {"ease in-out", [&] { return EaseInOut::create(MoveTo::create(0.7f, to), 2.0f); }, at},
      {"jump to", [&] { return JumpTo::create(0.7f, to, 40.0f, 3); }, at},
      {"scale to", [] { return ScaleTo::create(0.7f, 1.7f, 0.3f); },
       [](Tracked* n) { EXPECT_EQ(n->getScaleX(), 1.7f); EXPECT_EQ(n->getScaleY(), 0.3f); }},
      {"scale by", [] { return ScaleBy::create(0.7f, 3.0f); }, [](Tracked* n) { EXPECT_EQ(n->getScale(), 3.0f); }},
      {"rotate to", [] { return RotateTo::create(0.7f, 270.0f); },
       [](Tracked* n) { EXPECT_EQ(n->getRotation(), 270.0f); }},
      {"rotate by", [] { return RotateBy::create(0.7f, -45.0f); },
       [](Tracked* n) { EXPECT_EQ(n->getRotation(), -45.0f); }},
      {"spawn", [&] { return Spawn::create({MoveTo::create(0.3f, to), RotateBy::create(0.7f, 90.0f)}); },
       [&](Tracked* n) { at(n); EXPECT_EQ(n->getRotation(), 90.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tracked* n = addNode();
    n->runAction(c.make());
    // At 0.3 s the spawn's move has ended but its rotation lasts until 0.7 s, so the spawn must
    // still count as one running action.
    runFor(0.3f);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    runFor(0.4f);
    c.check(n);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->removeFromParent();
  }
}

// Two moves on one node must each add their own change. At half time each has given 10, so y is
// 180 + 10 + 10 = 200, and at the end it is 220. If each wrote its start plus its own progress,
// the second would overwrite the first and y would end at 200.
TEST_F(ActionTest, MoveBysRunningTogetherAddUp) {
  Tracked* alone = addNode();
  alone->setPosition(10.3f, 7.1f);
  alone->runAction(MoveBy::create(0.37f, Vec2(13.7f, -2.9f)));
  Tracked* both = addNode();
  both->setPosition(100, 180);
  both->runAction(MoveBy::create(0.3f, Vec2(0, 20)));
  both->runAction(MoveBy::create(0.3f, Vec2(0, 20)));
  runFor(0.15f, 0.01f);
  EXPECT_NEAR(both->getPositionY(), 200, 1e-3);
  runFor(0.3f, 0.01f);
  // The lone move must land exactly on the float sum of start and distance, although it also works
  // by adding changes.
  EXPECT_EQ(alone->getPosition(), Vec2(10.3f + 13.7f, 7.1f - 2.9f));
  EXPECT_NEAR(both->getPositionY(), 220, 1e-3);
  EXPECT_EQ(both->getPositionX(), 100);
}

TEST_F(ActionTest, EasesShapeTheMiddleAndJumpsRiseBetweenLandings) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to a plain function pointer. They spell out
    // their return type because the pointer type must match exactly.
    ActionInterval* (*wrap)(ActionInterval*);
    float below, above;  // x at half time lies in (below, above)
  };
  // At half time the eased progress is 0.5 squared = 0.25 for in, and the square root of 0.5,
  // about 0.707, for out. In-out passes through 0.5, which keeps x at 50.
  const Case cases[] = {
      {"in", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 20, 30},     // 25
      {"out", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); }, 70, 71},   // 70.7
      {"in-out", [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 2); }, 49, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tracked* n = addNode();
    n->runAction(c.wrap(MoveBy::create(1.0f, Vec2(100, 0))));
    runFor(0.5f, 0.01f);
    EXPECT_GT(n->getPositionX(), c.below);
    EXPECT_LT(n->getPositionX(), c.above);
    n->removeFromParent();
  }
  Tracked* j = addNode();
  // Two hops in 1 s take 0.5 s each, so the first one peaks at 0.25 s and touches down at 0.5 s,
  // when x is half way.
  j->runAction(JumpBy::create(1.0f, Vec2(100, 0), 50.0f, 2));
  runFor(0.25f, 0.01f);
  EXPECT_NEAR(j->getPositionY(), 50.0f, 0.1f);  // top of the first hop
  runFor(0.25f, 0.01f);
  EXPECT_NEAR(j->getPositionY(), 0.0f, 0.1f);   // landing between the hops
  EXPECT_NEAR(j->getPositionX(), 50.0f, 0.1f);
}

// The plain node has no colour to change, yet it gets the same sequence and has to keep its
// opacity of 255.
TEST_F(ActionTest, FadesAndTintsChangeOnlyNodesWithColour) {
  Tracked* plain = addNode();
  auto* colour = LayerColor::create(Color4B{10, 20, 30, 200});
  scene->addChild(colour);
  for (Node* n : {static_cast<Node*>(plain), static_cast<Node*>(colour)}) {
    n->runAction(Sequence::create({FadeOut::create(0.5f), TintTo::create(0.5f, 250, 0, 100)}));
  }
  runFor(0.25f);
  // The fade starts from the layer's own opacity of 200, so half way it is 100; a fade starting
  // from 255 would show about 127.
  EXPECT_NEAR(colour->getOpacity(), 100, 1);
  runFor(0.75f);
  EXPECT_EQ(colour->getOpacity(), 0);
  EXPECT_EQ(colour->getColor(), (Color3B{250, 0, 100}));
  EXPECT_EQ(plain->getOpacity(), 255);
  colour->runAction(FadeIn::create(0.5f));  // rises from transparent
  runFor(0.5f);
  EXPECT_EQ(colour->getOpacity(), 255);
  colour->runAction(FadeTo::create(0.5f, 128));
  runFor(0.5f);
  EXPECT_EQ(colour->getOpacity(), 128);
}

TEST_F(ActionTest, AnimateShowsFramesWithRepeatsAndLoops) {
  for (const char* p : {"z/a.png", "z/b.png", "z/c.png", "z/start.png"}) TextureCache::shared().registerImageSize(p, 32, 32);
  // A new animation is built for each case, so loops and the restore flag set for one do not carry
  // over to another.
  auto makeAnimation = [](unsigned loops, bool restore) {
    auto* anim = Animation::create();
    // The second b is listed twice on purpose: it holds the picture for two slots of 0.1 s, and a
    // repeated frame must not be skipped.
    for (const char* p : {"z/a.png", "z/b.png", "z/b.png", "z/c.png"}) anim->addSpriteFrameWithFile(p);
    anim->setDelayPerUnit(0.1f);
    anim->setLoops(loops);
    anim->setRestoreOriginalFrame(restore);
    return anim;
  };
  struct Case {
    const char* name;
    std::function<Action*()> make;
    std::vector<std::string> seen;  // picture in the middle of each 0.1 s slot, then long after
  };
  const std::vector<std::string> twoLoops = {"a", "b", "b", "c", "a", "b", "b", "c"};
  // The list is taken by value, so adding the last picture leaves the shared twoLoops unchanged
  // for the other cases.
  auto with = [&](std::vector<std::string> v, const char* last) {
    v.push_back(last);
    return v;
  };
  const Case cases[] = {
      {"once, twice looped", [&] { return Animate::create(makeAnimation(2, false)); }, with(twoLoops, "c")},
      {"restoring", [&] { return Animate::create(makeAnimation(2, true)); }, with(twoLoops, "start")},
      {"forever", [&] { return RepeatForever::create(Animate::create(makeAnimation(1, false))); },
       with(twoLoops, "a")},  // 1.25 s is 0.05 s into the fourth 0.4 s cycle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* s = Sprite::create("z/start.png");
    scene->addChild(s);
    s->runAction(c.make());
    std::vector<std::string> seen;
    auto shown = [s] {
      const std::string& p = s->getPicture();
      // Two characters are cut from the front and four from the back, six in all, so z/start.png
      // becomes start.
      return p.substr(2, p.size() - 6);  // "z/b.png" -> "b"
    };
    // Starting 0.05 s in puts the samples in the middle of their slots, away from the instants at
    // which the picture changes.
    runFor(0.05f, 0.01f);
    for (int slot = 0; slot < 8; ++slot) {
      seen.push_back(shown());
      runFor(0.1f, 0.01f);
    }
    // Two loops of four frames end at 0.8 s, so this late sample shows what remains: the last
    // frame, or the original picture when restoring was asked for.
    runFor(0.4f, 0.01f);  // 1.25 s in total
    seen.push_back(shown());
    EXPECT_EQ(seen, c.seen);
    s->removeFromParent();
  }
}

// Both ends of the range are included and numbers are not padded, so 9 to 10 gives eff-9 and
// eff-10. A range whose last number is below its first gives no frames but still keeps the delay.
TEST_F(ActionTest, AnimationFromNumberedFilesListsThemInOrder) {
  struct Case {
    int first, last;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {
      {1, 3, {"fx/eff-1.png", "fx/eff-2.png", "fx/eff-3.png"}},
      {9, 10, {"fx/eff-9.png", "fx/eff-10.png"}},
      {4, 4, {"fx/eff-4.png"}},
      {5, 4, {}},  // an empty range makes an empty animation
  };
  for (const auto& c : cases) {
    Animation* anim = Animation::createWithFiles("fx/eff-%d.png", c.first, c.last, 0.04f);
    std::vector<std::string> pictures;
    for (const SpriteFrame* f : anim->getFrames()) pictures.push_back(f->getPicture());
    EXPECT_EQ(pictures, c.pictures) << c.first << ".." << c.last;
    EXPECT_FLOAT_EQ(anim->getDelayPerUnit(), 0.04f);
  }
}

TEST_F(ActionTest, ProgressToDrivesAProgressBar) {
  TextureCache::shared().registerImageSize("z/bar.png", 100, 10);
  ProgressBar* bar = ProgressBar::create(Sprite::create("z/bar.png"));
  scene->addChild(bar);
  bar->setPercentage(20);
  bar->runAction(ProgressTo::create(1.0f, 100));
  runFor(0.5f);
  // The bar moves from its present value, not from zero: 20 + (100 - 20) / 2 = 60.
  EXPECT_NEAR(bar->getPercentage(), 60.0f, 1e-3);
  runFor(0.5f);
  EXPECT_EQ(bar->getPercentage(), 100.0f);
  // On any other node it does nothing.
  Node* plain = addNode();
  // The action has nothing to drive here but must still run out its 0.1 s and be dropped, not stay
  // on the node.
  plain->runAction(ProgressTo::create(0.1f, 50));
  runFor(0.2f);
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantsShowHidePlaceAndRemoveSelf) {
  Tracked::destroyed = 0;
  Tracked* n = addNode();
  // Place and Show take no time, so they run in the same frame in which the delay ends. The final
  // move is there to show that nothing after RemoveSelf is reached.
  n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Place::create(Vec2(7, 8)), Show::create(),
                                 DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1, Vec2(1, 1))}));
  step();
  EXPECT_FALSE(n->isVisible());
  runFor(0.1f);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getPosition(), Vec2(7, 8));
  runFor(0.1f);
  // The node may no longer be touched at this point, so its end is read from the static count and
  // from the scene's list of children.
  EXPECT_EQ(Tracked::destroyed, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ACallBackThatRemovesItsNodeStopsEverythingSafely) {
  Tracked::destroyed = 0;
  Tracked* n = addNode();
  Tracked* child = Tracked::create();
  n->addChild(child);
  // The timer sits on a child, so its removal shows that the clean-up goes down the tree and does
  // not stop at the node.
  child->schedule(ENG_TIMER(Tracked::ping));
  int after = 0;
  n->runAction(Sequence::create({DelayTime::create(0.1f), CallFuncN::create([](Node* sender) {
                                   sender->removeFromParent(true);
                                   sender->setPosition(1, 2);  // still alive inside the call-back
                                 }),
                                 CallFunc::create([&after] { ++after; })}));
  // A second, endless action runs beside the sequence, so the removal also has to drop an action
  // other than the one making the call.
  n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360.0f)));
  runFor(0.5f);
  EXPECT_EQ(after, 0);
  // The node and its child both have to go; a reference kept by an action or a timer would leave
  // the count below two.
  EXPECT_EQ(Tracked::destroyed, 2);
  EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(ActionTest, ActionsAndTimersOfANodeOutsideTheSceneWaitUntilItEnters) {
  auto* n = Tracked::create();
  n->retain();  // outlives the frame's pool drain while outside the tree
  n->schedule(ENG_TIMER(Tracked::ping));
  n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  // Outside the scene neither the timer nor the action gets any time, but the action stays
  // registered and counts as running.
  step(10);
  EXPECT_EQ(n->pings, 0);
  EXPECT_EQ(n->getPositionX(), 0.0f);
  EXPECT_EQ(n->numberOfRunningActions(), 1u);
  scene->addChild(n);
  // The move covers 60 in 1 s, or 1 a frame, so ten frames give x = 10 and ten pings. The frames
  // spent outside the scene are not made up for.
  step(10);
  EXPECT_EQ(n->pings, 10);
  EXPECT_NEAR(n->getPositionX(), 10.0f, 1e-3);
  // Taken out without clean-up, it is held again; put back, it goes on.
  n->removeFromParent(false);
  step(10);
  EXPECT_EQ(n->pings, 10);
  scene->addChild(n);
  // The order matters: the pool's reference has gone, so releasing before the scene takes the node
  // would destroy it.
  n->release();
  step(10);
  EXPECT_EQ(n->pings, 20);
  EXPECT_NEAR(n->getPositionX(), 20.0f, 1e-3);
}

TEST_F(ActionTest, StopOneStopAllAndFinishedActionsAreReleased) {
  Tracked* n = addNode();
  auto* move = MoveBy::create(0.1f, Vec2(10, 0));
  // The extra reference keeps the move alive after it finishes, so its count can still be read.
  move->retain();
  auto* spin = RepeatForever::create(RotateBy::create(1.0f, 90.0f));
  spin->setTag(7);
  auto* grow = ScaleTo::create(5.0f, 2.0f);
  n->runAction(move);
  n->runAction(spin);
  n->runAction(grow);
  EXPECT_EQ(n->numberOfRunningActions(), 3u);
  EXPECT_EQ(move->refCount(), 3u);  // pool, test, manager
  EXPECT_EQ(n->getActionByTag(7), spin);
  // The frame's drain also drops the pool's references. From here the manager alone keeps spin and
  // grow alive, and grow can be passed to stopAction below because it is still running.
  runFor(0.2f);
  EXPECT_EQ(n->numberOfRunningActions(), 2u);
  EXPECT_EQ(move->refCount(), 1u);  // the manager let go of the finished move
  move->release();
  n->stopActionByTag(7);
  EXPECT_EQ(n->getActionByTag(7), nullptr);
  n->stopAction(grow);
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
  // These two do the same thing but are separate actions, and stopAllActions must remove both.
  n->runAction(MoveBy::create(1, Vec2(1, 1)));
  n->runAction(MoveBy::create(1, Vec2(1, 1)));
  n->stopAllActions();
  EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemovalWithCleanupStopsActionsAndTimersBelow) {
  Tracked* parent = addNode();
  Tracked* kid = Tracked::create();
  Tracked* grandkid = Tracked::create();
  parent->addChild(kid);
  kid->addChild(grandkid);
  for (Tracked* t : {kid, grandkid}) {
    t->schedule(ENG_TIMER(Tracked::ping));
    t->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
  }
  // Without this reference the removal would destroy the branch, and the checks on the grandkid
  // would read freed memory. The kid keeps the grandkid alive.
  kid->retain();
  parent->removeChild(kid, true);
  EXPECT_EQ(grandkid->numberOfRunningActions(), 0u);
  EXPECT_FALSE(grandkid->isScheduled(ENG_TIMER(Tracked::ping)));
  EXPECT_FALSE(grandkid->isRunning());
  kid->release();
  EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

// Children of equal z stay in the order they were added. Tags 1 and 4 have z = -2 and are visited
// before the root, shown as 99; then come 2 and 5 with z = 0, and 0 and 3 with z = 3.
TEST_F(ActionTest, ChildrenSortByZThenInsertionAndVisitNegativeZFirst) {
  Node* root = addNode();
  const int zs[] = {3, -2, 0, 3, -2, 0};
  for (int i = 0; i < 6; ++i) root->addChild(Node::create(), zs[i], i);
  std::vector<int> order;
  root->visit([&](const Node* n) { order.push_back(n == root ? 99 : n->getTag()); });
  EXPECT_EQ(order, (std::vector<int>{1, 4, 99, 2, 5, 0, 3}));
  // Its new z of 5 is above the highest, 3, so the child has to move from the front of the list to
  // the back.
  root->reorderChild(root->getChildByTag(1), 5);
  EXPECT_EQ(root->getChildren().back()->getTag(), 1);

  root->addChild(Node::create(), 0, 42);
  root->addChild(Node::create(), 0, 42);
  root->removeChildByTag(42);
  EXPECT_NE(root->getChildByTag(42), nullptr);  // one node a call
  root->removeChildByTag(42);
  EXPECT_EQ(root->getChildByTag(42), nullptr);
}

// Child positions count from the parent's lower left corner, not from its anchor. That is why the
// anchor offset of half the size, (20, 10), is subtracted before scaling.
TEST_F(ActionTest, TransformsIncludePositionAnchorScaleAndRotation) {
  Node* a = addNode();
  a->setPosition(100, 50);
  a->setContentSize(Size(40, 20));
  a->setAnchorPoint(Vec2(0.5f, 0.5f));
  a->setScale(2.0f);
  Node* b = Node::create();
  a->addChild(b);
  b->setPosition(10, 0);
  b->setRotation(90);  // clockwise: local +x points down the screen
  Vec2 w = b->convertToWorldSpace(Vec2(5, 0));
  // a maps (x, y) to (100 + 2 (x - 20), 50 + 2 (y - 10)); b maps (5, 0) to (10, -5).
  EXPECT_NEAR(w.x, 80.0f, 1e-4);
  EXPECT_NEAR(w.y, 20.0f, 1e-4);
  // Going back must undo the same chain of transforms, so the starting point (5, 0) returns.
  Vec2 back = b->convertToNodeSpace(w);
  EXPECT_NEAR(back.x, 5.0f, 1e-4);
  EXPECT_NEAR(back.y, 0.0f, 1e-4);
  // The box is in the parent's space and includes the scale: 40 x 20 doubles to 80 x 40, and the
  // centred anchor puts its corner at (100 - 40, 50 - 20).
  Rect box = a->getBoundingBox();
  EXPECT_EQ(box.origin, Vec2(60, 30));
  EXPECT_EQ(box.size, Size(80, 40));
  auto* layer = Layer::create();
  EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(layer->getContentSize(), Size(480, 320));
}

TEST_F(ActionTest, RefCountingAndTheAutoreleasePool) {
  Tracked::destroyed = 0;
  // Objects made during set-up may still be waiting in the pool, and the size check below needs it
  // to start empty.
  drainAutoreleasePool();
  auto* n = new Tracked();
  EXPECT_EQ(n->refCount(), 1u);
  // This adds no reference; it only puts off the release of the one from new. That is why addChild
  // brings the count to 2, not 3.
  n->autorelease();
  EXPECT_EQ(autoreleasePoolSize(), 1u);
  scene->addChild(n);
  EXPECT_EQ(n->refCount(), 2u);
  step();  // the pool drains once a frame
  EXPECT_EQ(autoreleasePoolSize(), 0u);
  EXPECT_EQ(n->refCount(), 1u);
  // After the drain the scene holds the last reference, so the node is destroyed at once, without
  // waiting for another frame.
  n->removeFromParent();
  EXPECT_EQ(Tracked::destroyed, 1);
  // Nobody else holds this one, so the next drain destroys it.
  autoreleased(new Tracked());
  step();
  EXPECT_EQ(Tracked::destroyed, 2);
}

// Depth adds two spaces, colour and opacity appear for the colour layer only, and whole numbers
// print without decimals, as in (12.5,-3).
TEST_F(ActionTest, DumpShowsOneIndentedLinePerNode) {
  auto* layer = LayerColor::create(Color4B{1, 2, 3, 4}, 10, 10);
  scene->addChild(layer, -1, 5);
  Node* n = Node::create();
  n->setPosition(12.5f, -3);
  n->setVisible(false);
  layer->addChild(n, 2, 9);
  EXPECT_EQ(dump(), "Scene tag=-1 z=0 pos=(0,0) visible=1\n"
                    "  LayerColor tag=5 z=-1 pos=(0,0) visible=1 color=(1,2,3) opacity=4\n"
                    "    Node tag=9 z=2 pos=(12.5,-3) visible=0\n");
  // The path starts below the given root: tag 5 is looked up among the scene's children, then 9
  // among that node's children. A step without a match gives null.
  EXPECT_EQ(findByTagPath(scene, {5, 9}), n);
  EXPECT_EQ(findByTagPath(scene, {5, 8}), nullptr);
}

}  // namespace
