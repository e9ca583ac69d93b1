// The running lists behind timers, actions and touches: stops and re-arms from inside
// call-backs, removal while a frame steps, and the touch order as layers come and go.
#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

std::vector<std::string> g_log;

// Logs its name on every timer fire and every action step it is given.
class Named : public Node {
 public:
  static Named* create(std::string name) {
    auto* n = new Named();
    n->name = std::move(name);
    return autoreleased(n);
  }
  void tick(float) {
    g_log.push_back(name);
    if (onTick) onTick();
  }
  void tock(float) { g_log.push_back(name + ".tock"); }
  std::string name;
  std::function<void()> onTick;
};

// An endless action that logs each step and may run a hook.
class Logging : public Action {
 public:
  static Logging* create(std::string name, std::function<void()> hook = nullptr) {
    auto* a = new Logging();
    a->name_ = std::move(name);
    a->hook_ = std::move(hook);
    return autoreleased(a);
  }
  void step(float) override {
    g_log.push_back(name_);
    if (hook_) hook_();
  }
  bool isDone() const override { return false; }

 private:
  std::string name_;
  std::function<void()> hook_;
};

class ListTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    scene = newScene();
    g_log.clear();
  }
  Named* add(const char* name) {
    Named* n = Named::create(name);
    scene->addChild(n);
    return n;
  }
  std::vector<std::string> frame() {
    g_log.clear();
    step();
    return g_log;
  }
  using Log = std::vector<std::string>;
  Scene* scene = nullptr;
};

TEST_F(ListTest, ATimerCallBackStopsOtherTimersAndActionsAndTheRestKeepTheirOrder) {
  Named* a = add("a");
  Named* b = add("b");
  Named* c = add("c");
  for (Named* n : {a, b, c}) n->schedule(ENG_TIMER(Named::tick));
  b->schedule(ENG_TIMER(Named::tock));
  for (Named* n : {c, b, a}) n->runAction(Logging::create(n->name + ".act"));
  a->onTick = [&] {
    c->unschedule(ENG_TIMER(Named::tick));
    b->stopAllActions();
  };
  EXPECT_EQ(frame(), (Log{"a", "b", "b.tock", "c.act", "a.act"}));
  a->onTick = nullptr;
  EXPECT_EQ(frame(), (Log{"a", "b", "b.tock", "c.act", "a.act"}));
  EXPECT_EQ(b->numberOfRunningActions(), 0u);
  EXPECT_FALSE(c->isScheduled(ENG_TIMER(Named::tick)));
}

TEST_F(ListTest, ATimerUnscheduledAndScheduledInOneFrameKeepsItsPlaceAndWaitsAFrame) {
  Named* a = add("a");
  Named* b = add("b");
  a->schedule(ENG_TIMER(Named::tick));
  b->schedule(ENG_TIMER(Named::tick));
  a->onTick = [&] {
    b->unschedule(ENG_TIMER(Named::tick));
    b->schedule(ENG_TIMER(Named::tick));
    a->onTick = nullptr;
  };
  EXPECT_EQ(frame(), (Log{"a"}));  // re-armed from 0 in this frame: its first fire is the next
  EXPECT_EQ(frame(), (Log{"a", "b"}));
  // Outside a frame the same pair moves it to the end of the order.
  a->unschedule(ENG_TIMER(Named::tick));
  a->schedule(ENG_TIMER(Named::tick));
  EXPECT_EQ(frame(), (Log{"b", "a"}));
}

TEST_F(ListTest, AnActionStoppingItselfAndALaterOneStepsNeitherAgain) {
  Named* a = add("a");
  Named* b = add("b");
  Action* self = nullptr;
  Action* later = nullptr;
  self = a->runAction(Logging::create("self", [&] {
    a->stopAction(self);
    b->stopAction(later);
    b->runAction(Logging::create("fresh"));  // started in the frame: steps from the next
  }));
  later = b->runAction(Logging::create("later"));
  b->runAction(Logging::create("last"));
  EXPECT_EQ(frame(), (Log{"self", "last"}));
  EXPECT_EQ(frame(), (Log{"last", "fresh"}));
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  EXPECT_EQ(b->numberOfRunningActions(), 2u);
}

TEST_F(ListTest, ANodeRemovedWhileActionsStepLosesItsLaterActionsAndIsReleased) {
  Named* a = add("a");
  Named* doomed = add("doomed");
  RefGuard keep(doomed);
  doomed->runAction(Logging::create("doomed.1"));
  a->runAction(Logging::create("a", [&] { doomed->removeFromParent(); }));
  doomed->runAction(Logging::create("doomed.2"));
  EXPECT_EQ(frame(), (Log{"doomed.1", "a"}));
  EXPECT_EQ(doomed->numberOfRunningActions(), 0u);
  EXPECT_EQ(doomed->getParent(), nullptr);
  EXPECT_EQ(doomed->refCount(), 1u);  // only the test holds it now
}

TEST_F(ListTest, StoppingAnActionStartedOnTwoNodesStopsTheFirstStarted) {
  Named* a = add("a");
  Named* b = add("b");
  Action* shared = Logging::create("shared");
  a->runAction(shared);
  b->runAction(shared);
  a->stopAction(shared);
  EXPECT_EQ(a->numberOfRunningActions(), 0u);
  EXPECT_EQ(b->numberOfRunningActions(), 1u);
  EXPECT_EQ(frame(), (Log{"shared"}));
}

TEST_F(ListTest, TagsCountsAndPausesAnswerPerNode) {
  Named* a = add("a");
  Named* b = add("b");
  Action* tagged = Logging::create("a.tagged");
  tagged->setTag(7);
  a->runAction(Logging::create("a.plain"));
  a->runAction(tagged);
  b->runAction(Logging::create("b.plain"));
  EXPECT_EQ(a->getActionByTag(7), tagged);
  EXPECT_EQ(b->getActionByTag(7), nullptr);
  a->pauseSchedulerAndActions();
  EXPECT_EQ(frame(), (Log{"b.plain"}));
  a->resumeSchedulerAndActions();
  a->stopActionByTag(7);
  EXPECT_EQ(a->numberOfRunningActions(), 1u);
  EXPECT_EQ(frame(), (Log{"a.plain", "b.plain"}));
}

// A layer that records in a shared log whether it was offered a touch.
class Offered : public Layer {
 public:
  static Offered* create(std::string name, bool claims) {
    auto* l = new Offered();
    l->name_ = std::move(name);
    l->claims_ = claims;
    l->setTouchEnabled(true);
    return autoreleased(l);
  }
  bool touchBegan(const Vec2&) override {
    g_log.push_back(name_);
    return claims_;
  }

 private:
  std::string name_;
  bool claims_ = false;
};

TEST_F(ListTest, TouchesGoTopFirstAsLayersAreEnabledDisabledAddedAndRemoved) {
  Offered* low = Offered::create("low", false);
  Offered* high = Offered::create("high", false);
  Offered* under = Offered::create("under", false);  // z < 0 below high: drawn before it
  Offered* over = Offered::create("over", false);
  scene->addChild(low, 1);
  scene->addChild(high, 2);
  high->addChild(under, -1);
  high->addChild(over, 0);
  auto touch = [&] {
    g_log.clear();
    touchDown(Vec2(10, 10));
    touchUp(Vec2(10, 10));
    return g_log;
  };
  EXPECT_EQ(touch(), (Log{"over", "high", "under", "low"}));
  high->setTouchEnabled(false);
  EXPECT_EQ(touch(), (Log{"over", "under", "low"}));
  high->setTouchEnabled(true);
  high->reorderChild(under, 1);  // now drawn after high and after over
  EXPECT_EQ(touch(), (Log{"under", "over", "high", "low"}));
  over->removeFromParent();
  EXPECT_EQ(touch(), (Log{"under", "high", "low"}));
  high->setVisible(false);  // a hidden layer hides what it holds
  EXPECT_EQ(touch(), (Log{"low"}));
  high->setVisible(true);
  // Enabled before it enters: it is offered touches once it runs, on top.
  Offered* late = Offered::create("late", true);
  scene->addChild(late, 3);
  EXPECT_EQ(touch(), (Log{"late"}));
  late->removeFromParent();
  EXPECT_EQ(touch(), (Log{"under", "high", "low"}));
  const size_t listed = director().touchLayerCount();
  low->removeFromParent();
  EXPECT_EQ(director().touchLayerCount(), listed - 1);
}

TEST_F(ListTest, ADisabledLayerIsNoLongerOfferedTouches) {
  Offered* low = Offered::create("low", true);
  scene->addChild(low, 1);
  Offered* top = Offered::create("top", false);
  scene->addChild(top, 2);
  g_log.clear();
  touchDown(Vec2(10, 10));
  touchUp(Vec2(10, 10));
  EXPECT_EQ(g_log, (Log{"top", "low"}));
  low->setTouchEnabled(false);
  g_log.clear();
  touchDown(Vec2(10, 10));
  touchUp(Vec2(10, 10));
  EXPECT_EQ(g_log, (Log{"top"}));
}

}  // namespace
