// Director: geometry, scene replacement, frame order, pause, input dispatch and
// work from other threads.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Points at the running test's own event list between SetUp and TearDown and is null at other
// times, so record() drops whatever is reported outside a test.
std::vector<std::string>* g_events = nullptr;
void record(const std::string& e) {
  if (g_events) g_events->push_back(e);
}

class ProbeScene : public Scene {
 public:
  static ProbeScene* create(std::string name) {
    auto* s = new ProbeScene();
    s->name = std::move(name);
    return autoreleased(s);
  }
  // Logging the destruction makes reference drops visible: the tests read from it in which part of
  // a frame a scene loses its last reference.
  ~ProbeScene() override { record(name + " destroyed"); }
  void onEnter() override {
    Scene::onEnter();
    record(name + " enter");
  }
  void onExit() override {
    record(name + " exit");
    Scene::onExit();
  }
  void cleanup() override {
    record(name + " cleanup");
    Scene::cleanup();
  }
  void tick(float) { record("timer"); }
  std::string name;
};

// A touch layer covering a rectangle; claims touches inside it when told to.
class TouchPad : public Layer {
 public:
  static TouchPad* create(std::string name, Rect area, bool claims = true) {
    auto* t = new TouchPad();
    t->name = std::move(name);
    t->area = area;
    t->claims = claims;
    // Touches are switched on before the pad has a parent, so a test that wants a deaf pad has to
    // switch them off again after create().
    t->setTouchEnabled(true);
    return autoreleased(t);
  }
  bool touchBegan(const Vec2& p) override {
    // Logged before the claim is decided, so the log shows each pad that was offered the touch,
    // including those that refuse it.
    record(name + " began");
    // The point is compared with area exactly as it arrives; the pad's own position plays no part,
    // so moving the pad does not move the region it claims.
    return claims && area.contains(p);
  }
  void touchMoved(const Vec2&) override { record(name + " moved"); }
  void touchEnded(const Vec2&) override { record(name + " ended"); }
  void didAccelerate(const Acceleration& a) override {
    record(name + " tilt " + std::to_string(int(a.x)));
    // The text log holds only the whole-number x value, so the time stamps are kept apart for
    // exact comparison.
    stamps.push_back(a.timestamp);
  }
  void keyBackClicked() override { record(name + " back"); }
  void tick(float) { record(name + " timer"); }
  void notice(const Payload&) { record(name + " notice"); }
  std::string name;
  Rect area;
  bool claims = true;
  std::vector<double> stamps;
};

class DirectorTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_events = &events;
  }
  void TearDown() override {
    // The base teardown runs while g_events is still set, so events raised by objects it destroys
    // land in a list that still exists. The pointer is cleared afterwards, before the fixture and
    // its list go away.
    EngineFixture::TearDown();
    g_events = nullptr;
  }
  std::vector<std::string> events;
};

// The 480x320 design area is scaled by the larger of the two frame ratios, so it fills the frame
// and the overflow is cropped equally on both sides. For 1280x720 the ratios are 2.667 and 2.25;
// 2.667 wins, 720 / 2.667 leaves 270 visible units, and the origin is (320 - 270) / 2 = 25. For
// 1024x768 the height ratio 2.4 wins, so the width is cropped instead.
TEST_F(DirectorTest, FillAndCropGeometry) {
  struct Case {
    float fw, fh;
    Size visible;
    Vec2 origin;
  };
  const Case cases[] = {
      {1280, 720, Size(480, 270), Vec2(0, 25)},
      {960, 640, Size(480, 320), Vec2(0, 0)},
      {800, 480, Size(480, 288), Vec2(0, 16)},
      {1024, 768, Size(426.666667f, 320), Vec2(26.666667f, 0)},
      {480, 320, Size(480, 320), Vec2(0, 0)},
      {2400, 1080, Size(480, 216), Vec2(0, 52)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.fw)) + "x" + std::to_string(int(c.fh)));
    useFrameSize(c.fw, c.fh);
    EXPECT_NEAR(director().getVisibleSize().width, c.visible.width, 1e-3);
    EXPECT_NEAR(director().getVisibleSize().height, c.visible.height, 1e-3);
    EXPECT_NEAR(director().getVisibleOrigin().x, c.origin.x, 1e-3);
    EXPECT_NEAR(director().getVisibleOrigin().y, c.origin.y, 1e-3);
    // The design size must stay the same for every frame shape; only the visible part of it
    // changes.
    EXPECT_EQ(director().getWinSize(), Size(480, 320));
  }
  EXPECT_EQ(director().getContentScaleFactor(), 2.0f);
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectNextFrameAndTheLastReplaceWins) {
  auto* a = ProbeScene::create("a");
  setScene(a);
  auto* b = ProbeScene::create("b");
  auto* c = ProbeScene::create("c");
  director().replaceScene(b);
  // This overwrites the pending b, which therefore never enters: the log has no "b enter", only
  // its destruction once the pool lets go of it.
  director().replaceScene(c);
  EXPECT_EQ(director().getRunningScene(), a);
  step();
  EXPECT_EQ(director().getRunningScene(), c);
  // The old scene goes at once; the pool's own references go at the frame's drain.
  EXPECT_EQ(events, (std::vector<std::string>{"a enter", "a exit", "a cleanup", "c enter", "a destroyed",
                                              "b destroyed"}));
}

TEST_F(DirectorTest, OneFrameRunsItsStepsInTheDocumentedOrder) {
  auto* a = ProbeScene::create("a");
  setScene(a);
  auto* b = ProbeScene::create("b");
  auto* pad = TouchPad::create("pad", Rect(0, 0, 480, 320));
  b->addChild(pad);
  // The timer and the action are set up while b is still waiting to become the running scene, yet
  // both must already run in the frame in which b enters.
  b->schedule(ENG_TIMER(ProbeScene::tick));
  b->runAction(CallFunc::create([] { record("action"); }));
  // Only the autorelease pool holds this scene, so its destruction marks the moment in the frame
  // when the pool is drained.
  auto* dying = ProbeScene::create("pooled");
  director().replaceScene(b);
  // Queued while a is still running, but the scene change comes first in the frame, so the pad in
  // b receives it.
  director().queueTouchBegan(Vec2(5, 5));
  director().postToFrameThread([] { record("foreign"); });
  (void)dying;
  events.clear();
  step();
  // Read as phases: scene change, input, timers, actions, pool drain, then work posted to the
  // frame thread. Code that relies on a pooled object in posted work would find it already gone.
  EXPECT_EQ(events, (std::vector<std::string>{"a exit", "a cleanup", "b enter", "pad began", "timer", "action",
                                              "a destroyed", "pooled destroyed", "foreign"}));
}

TEST_F(DirectorTest, TouchGoesDownTheDrawingOrderToTheFirstClaimer) {
  Scene* s = newScene();
  auto* bottom = TouchPad::create("bottom", Rect(0, 0, 480, 320));
  auto* top = TouchPad::create("top", Rect(100, 100, 100, 100));
  auto* off = TouchPad::create("off", Rect(0, 0, 480, 320));
  off->setTouchEnabled(false);
  auto* hiddenParent = Layer::create();
  auto* hidden = TouchPad::create("hidden", Rect(0, 0, 480, 320));
  // The pad itself stays visible and touch-enabled; only its parent is hidden. Although it has the
  // highest place in the scene, it must not be offered the touch.
  hiddenParent->addChild(hidden);
  hiddenParent->setVisible(false);
  s->addChild(bottom, 0);
  s->addChild(top, 1);
  s->addChild(off, 2);
  s->addChild(hiddenParent, 3);

  struct Case {
    Vec2 p;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {Vec2(150, 150), {"top began", "top moved", "top ended"}},  // swallowed by the top pad
      {Vec2(10, 10), {"top began", "bottom began", "bottom moved", "bottom ended"}},
  };
  for (const auto& c : cases) {
    events.clear();
    touchDown(c.p);
    touchMove(c.p + Vec2(1, 1));
    touchUp(c.p + Vec2(1, 1));
    EXPECT_EQ(events, c.expected);
  }
  // Nobody claims: moves and ends go nowhere.
  top->claims = bottom->claims = false;
  events.clear();
  tap(Vec2(150, 150));
  EXPECT_EQ(events, (std::vector<std::string>{"top began", "bottom began"}));
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotTouches) {
  Scene* s = newScene();
  auto* pad = TouchPad::create("pad", Rect(0, 0, 480, 320));
  s->addChild(pad);
  pad->schedule(ENG_TIMER(TouchPad::tick));
  pad->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  director().pause();
  tap(Vec2(1, 1));
  step(5);
  EXPECT_EQ(events, (std::vector<std::string>{"pad began", "pad ended"}));
  EXPECT_EQ(pad->getPositionX(), 0.0f);
  // The tap accounts for one frame and step(5) for five: frames are still counted during a pause,
  // only timers and actions stand still.
  EXPECT_EQ(director().getFrameCount(), 6u);
  director().resume();
  events.clear();
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"pad timer"}));
  // The move covers 60 units in one second, so a single 1/60 s frame gives 1 unit. The six paused
  // frames are not caught up after resuming.
  EXPECT_NEAR(pad->getPositionX(), 1.0f, 1e-3);
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingUntilStarted) {
  Scene* s = newScene();
  auto* pad = TouchPad::create("pad", Rect(0, 0, 480, 320));
  s->addChild(pad);
  pad->schedule(ENG_TIMER(TouchPad::tick));
  director().stopAnimation();
  // The touch, the posted work and the scene change are all left waiting, to show that a stopped
  // director holds them back instead of dropping or running them.
  director().queueTouchBegan(Vec2(1, 1));
  director().postToFrameThread([] { record("foreign"); });
  director().replaceScene(Scene::create());
  step(10);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(director().getFrameCount(), 0u);
  EXPECT_EQ(director().getRunningScene(), s);
  director().startAnimation();
  step();
  // One frame after restarting, the scene change is applied before the touch is delivered, so the
  // touch finds no pad and the old pad's timer no longer fires. Only the posted work leaves a
  // trace.
  EXPECT_EQ(events, (std::vector<std::string>{"foreign"}));  // the new scene has no pad
  director().end();
  step();
  EXPECT_TRUE(director().hasEnded());
  // The step after end() adds no frame, so the count stays at the one frame run since the restart.
  EXPECT_EQ(director().getFrameCount(), 1u);
}

TEST_F(DirectorTest, TiltGoesToEveryEnabledLayerAndBackToKeypadLayers) {
  Scene* s = newScene();
  auto* a = TouchPad::create("a", Rect());
  auto* b = TouchPad::create("b", Rect());
  auto* c = TouchPad::create("c", Rect());
  a->setAccelerometerEnabled(true);
  b->setAccelerometerEnabled(true);
  c->setKeypadEnabled(true);
  // Hiding a layer keeps touches away from it but not tilt reports: b is still expected to log its
  // tilt, after a, which was added first.
  b->setVisible(false);
  s->addChild(a);
  s->addChild(b);
  s->addChild(c);
  director().queueAcceleration(3, 0, 0);
  step();
  pressBack();
  EXPECT_EQ(events, (std::vector<std::string>{"a tilt 3", "b tilt 3", "c back"}));
}

TEST_F(DirectorTest, TiltReportsCarryATimeStamp) {
  Scene* s = newScene();
  auto* pad = TouchPad::create("a", Rect());
  pad->setAccelerometerEnabled(true);
  s->addChild(pad);
  // Moves the director's clock away from 0, so that a stamp taken from it can be told from the
  // report whose time is given as 0.
  step(3);
  director().queueAcceleration(1, 0, 0);  // taken now: the director's clock
  director().queueAcceleration(Acceleration{2, 0, 0, 0});   // the device gave no time
  director().queueAcceleration(Acceleration{3, 0, 0, 12.5});  // the device's own time
  step();
  // Stops the test here on a wrong count, because the next lines index the list.
  ASSERT_EQ(pad->stamps.size(), 3u);
  EXPECT_NEAR(pad->stamps[0], director().getTotalTime(), 1e-9);
  EXPECT_GT(pad->stamps[0], 0);
  // A time of 0 given by the caller is passed on as it is and not replaced by the director's
  // clock.
  EXPECT_EQ(pad->stamps[1], 0);
  EXPECT_EQ(pad->stamps[2], 12.5);
}

TEST_F(DirectorTest, WorkFromOtherThreadsRunsAtTheEndOfAFrame) {
  std::atomic<int> posted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        // record() appends to a plain vector without a lock. That works because the posted
        // function runs inside step(), on the test's thread, and not on the thread that posts it.
        director().postToFrameThread([] { record("w"); });
        ++posted;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(events.empty());
  step();
  // Four threads with 100 posts each: one frame runs the whole backlog, with no limit per frame.
  EXPECT_EQ(events.size(), 400u);
  // Work posted by work waits for the next frame.
  events.clear();
  // The first step runs the outer function, which only queues the inner one; the log stays empty
  // until the second step. Work that keeps posting itself therefore cannot hold up a frame
  // forever.
  director().postToFrameThread([] { Director::shared().postToFrameThread([] { record("second"); }); });
  step();
  EXPECT_TRUE(events.empty());
  step();
  EXPECT_EQ(events, (std::vector<std::string>{"second"}));
}

TEST_F(DirectorTest, ResetDropsEverythingAndRestoresDefaults) {
  Scene* s = newScene();
  auto* pad = TouchPad::create("pad", Rect(0, 0, 480, 320));
  s->addChild(pad);
  pad->schedule(ENG_TIMER(TouchPad::tick));
  pad->runAction(MoveBy::create(1, Vec2(1, 1)));
  NotificationCenter::shared().addObserver(pad, ENG_NOTICE(TouchPad::notice), "x");
  director().queueTouchBegan(Vec2(1, 1));
  director().postToFrameThread([] { record("foreign"); });
  audio().playEffect("sound/a.ogg");
  director().pause();
  // Frames are counted even while paused, so the frame count is no longer 0 and the check after
  // the reset means something.
  step(3);
  director().reset();
  EXPECT_EQ(director().getRunningScene(), nullptr);
  EXPECT_EQ(director().getScheduler().timerCount(), 0u);
  EXPECT_EQ(NotificationCenter::shared().observerCount("x"), 0u);
  EXPECT_EQ(director().getFrameCount(), 0u);
  EXPECT_EQ(director().getFrameSize(), Size(960, 640));
  EXPECT_EQ(director().getContentScaleFactor(), 1.0f);
  EXPECT_FALSE(director().isPaused());
  EXPECT_TRUE(director().isAnimating());
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_EQ(autoreleasePoolSize(), 0u);
  // Discards what the steps before the reset logged, so the next step shows only what survived it.
  events.clear();
  step();
  EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

class MenuOwner : public Layer {
 public:
  static MenuOwner* create() { return autoreleased(new MenuOwner()); }
  void onPress(Ref* sender) { pressed.push_back(sender); }
  // Plain pointers that are compared but not retained, so they are good only while the test's
  // scene keeps the items alive.
  std::vector<Ref*> pressed;
};

TEST_F(DirectorTest, MenusTakeTapsWhilePausedAndOnlyWhereVisibleAndEnabled) {
  Scene* s = newScene();
  TextureCache::shared().registerImageSize("z/button.png", 80, 40);
  auto* owner = MenuOwner::create();
  s->addChild(owner);
  auto* under = TouchPad::create("under", Rect(0, 0, 480, 320));
  // The pad lies below its owner at -1 and the menu above it at 1, so the menu is offered a tap
  // first and the pad only gets what the menu refuses.
  owner->addChild(under, -1);
  auto* item = MenuItemImage::create("z/button.png", "z/button.png", owner, ENG_MENU(MenuOwner::onPress));
  item->setPosition(100, 100);
  auto* menu = Menu::create({item});
  owner->addChild(menu, 1);

  director().pause();
  tapItem(item);
  EXPECT_EQ(owner->pressed, (std::vector<Ref*>{item}));
  EXPECT_TRUE(events.empty());  // the menu swallowed it

  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"item disabled", [&] { item->setEnabled(false); }},
      {"menu disabled", [&] { menu->setEnabled(false); }},
      {"owner hidden", [&] { owner->setVisible(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a fully working menu, so exactly one condition differs and
    // changes do not pile up from case to case.
    item->setEnabled(true);
    menu->setEnabled(true);
    owner->setVisible(true);
    c.change();
    events.clear();
    tapItem(item);
    // The list is never cleared, so the one entry is the press from before the loop; no case may
    // add a second. The director is still paused here as well.
    EXPECT_EQ(owner->pressed.size(), 1u);
    // The pad below claims what the menu lets through; hidden with the owner, it gets nothing.
    const std::vector<std::string> below = {"under began", "under ended"};
    EXPECT_EQ(events, owner->isVisible() ? below : std::vector<std::string>());
  }
}

}  // namespace
