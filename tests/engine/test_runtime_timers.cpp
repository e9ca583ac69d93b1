// Timers: firing step, re-scheduling, unscheduling from call-backs, order, pause.
#include <cmath>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Probe : public Node {
 public:
  static Probe* create() { return autoreleased(new Probe()); }
  ~Probe() override { ++destroyed; }

  void tick(float dt) {
    fired.push_back(dt);
    fireFrames.push_back(Director::shared().getFrameCount());
    if (onTick) onTick(this);
  }
  void other(float) { ++otherFires; }

  std::vector<float> fired;
  std::vector<uint64_t> fireFrames;
  int otherFires = 0;
  std::function<void(Probe*)> onTick;
  static int destroyed;
};
int Probe::destroyed = 0;

class TimerTest : public EngineFixture {
 protected:
  Probe* addProbe() {
    auto* p = Probe::create();
    director().getRunningScene()->addChild(p);
    return p;
  }
  // A table case starts from frame 0: a reset director, a new scene and one probe on the timer.
  Probe* tickingProbeOnFreshScene(float interval) {
    director().reset();
    newScene();
    Probe* p = addProbe();
    p->schedule(ENG_TIMER(Probe::tick), interval);
    return p;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    newScene();
  }
};

struct FiringCase {
  float interval, dt;
  int steps;
  std::vector<uint64_t> frames;  // frames that fire
  float firedDt;
};

TEST_F(TimerTest, FiresOnceWhenTheAccumulatorReachesTheInterval) {
  const FiringCase cases[] = {
      {0.01f, 1.0f / 60, 4, {1, 2, 3, 4}, 1.0f / 60},  // at most once a frame
      {0.1f, 0.01f, 35, {10, 20, 30}, 0.1f},            // exactly every 10th step
      {0.0f, 1.0f / 60, 3, {1, 2, 3}, 1.0f / 60},
      {0.25f, 0.1f, 10, {3, 6, 9}, 0.3f},               // fires with the accumulator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + " dt " + std::to_string(c.dt));
    Probe* p = tickingProbeOnFreshScene(c.interval);
    step(c.steps, c.dt);
    EXPECT_EQ(p->fireFrames, c.frames);
    for (float dt : p->fired) EXPECT_NEAR(dt, c.firedDt, 1e-5);
  }
}

// Long timers over a minute: float frame times add up to the interval on the
// ideal frame every time, so no period drifts by a frame.
TEST_F(TimerTest, LongTimersKeepTheirPeriodForAMinute) {
  const struct {
    float interval, dt;
    uint64_t period;  // frames between fires
  } cases[] = {
      {2.0f, 1.0f / 60, 120}, {3.0f, 1.0f / 60, 180}, {4.0f, 1.0f / 60, 240},
      {2.0f, 1.0f / 30, 60},  {3.0f, 0.01f, 300},     {0.6f, 1.0f / 60, 36},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("interval " + std::to_string(c.interval) + " dt " + std::to_string(c.dt));
    Probe* p = tickingProbeOnFreshScene(c.interval);
    const auto frames = static_cast<int>(std::lround(60.0 / c.dt));
    step(frames, c.dt);
    ASSERT_EQ(p->fireFrames.size(), frames / c.period);
    for (size_t i = 0; i < p->fireFrames.size(); ++i) EXPECT_EQ(p->fireFrames[i], (i + 1) * c.period) << i;
  }
}

TEST_F(TimerTest, ReschedulingChangesTheIntervalWithoutASecondTimer) {
  Probe* p = addProbe();
  p->schedule(ENG_TIMER(Probe::tick), 0.1f);
  p->schedule(ENG_TIMER(Probe::tick), 0.5f);
  EXPECT_EQ(director().getScheduler().timerCount(), 1u);
  EXPECT_FLOAT_EQ(director().getScheduler().intervalOf(p, ENG_TIMER(Probe::tick)), 0.5f);
  step(100, 0.01f);
  EXPECT_EQ(p->fireFrames, (std::vector<uint64_t>{50, 100}));
}

TEST_F(TimerTest, ACallBackMayUnscheduleItselfOrALaterTimer) {
  Probe* a = addProbe();
  Probe* b = addProbe();
  a->schedule(ENG_TIMER(Probe::tick));
  b->schedule(ENG_TIMER(Probe::tick));
  a->onTick = [b](Probe* self) {
    self->unschedule(ENG_TIMER(Probe::tick));
    b->unschedule(ENG_TIMER(Probe::tick));
  };
  step(5);
  EXPECT_EQ(a->fired.size(), 1u);
  EXPECT_TRUE(b->fired.empty());
  EXPECT_FALSE(a->isScheduled(ENG_TIMER(Probe::tick)));
  EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(TimerTest, UnscheduleThenScheduleInsideACallBackRearmsFromZero) {
  Probe* a = addProbe();
  Probe* b = addProbe();
  a->schedule(ENG_TIMER(Probe::tick), 0.1f);
  // b runs every frame and re-arms a half way through a's first interval.
  b->schedule(ENG_TIMER(Probe::tick));
  b->onTick = [a](Probe*) {
    if (Director::shared().getFrameCount() == 5) {
      a->unschedule(ENG_TIMER(Probe::tick));
      a->schedule(ENG_TIMER(Probe::tick), 0.1f);
    }
  };
  // a re-arms itself with a new interval from its own call-back.
  a->onTick = [](Probe* self) {
    self->unschedule(ENG_TIMER(Probe::tick));
    self->schedule(ENG_TIMER(Probe::tick), 0.3f);
  };
  step(50, 0.01f);
  EXPECT_EQ(a->fireFrames, (std::vector<uint64_t>{15, 45}));
  EXPECT_EQ(director().getScheduler().timerCount(), 2u);
}

TEST_F(TimerTest, TimersFireInFirstScheduledOrder) {
  std::vector<int> order;
  Probe* p[3];
  for (auto*& probe : p) probe = addProbe();
  for (int i : {2, 0, 1}) {
    p[i]->schedule(ENG_TIMER(Probe::tick));
    p[i]->onTick = [&order, i](Probe*) { order.push_back(i); };
  }
  p[2]->schedule(ENG_TIMER(Probe::tick), 0.0f);  // rescheduling keeps its place
  step();
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(TimerTest, PauseAndResumeATarget) {
  Probe* p = addProbe();
  p->schedule(ENG_TIMER(Probe::tick));
  p->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  step(10);
  p->pauseSchedulerAndActions();
  step(10);
  EXPECT_EQ(p->fired.size(), 10u);
  EXPECT_NEAR(p->getPositionX(), 10.0f, 1e-3);
  p->resumeSchedulerAndActions();
  step(10);
  EXPECT_EQ(p->fired.size(), 20u);
  EXPECT_NEAR(p->getPositionX(), 20.0f, 1e-3);
}

TEST_F(TimerTest, ANodeRemovedInItsOwnTimerLivesUntilTheCallBackReturns) {
  Probe::destroyed = 0;
  Probe* p = addProbe();
  p->schedule(ENG_TIMER(Probe::tick));
  p->schedule(ENG_TIMER(Probe::other));
  p->onTick = [](Probe* self) {
    self->removeFromParent();        // drops the last reference held by the tree
    self->fired.push_back(-1.0f);    // still alive: the scheduler holds it
    EXPECT_FALSE(self->isScheduled(ENG_TIMER(Probe::tick)));
    EXPECT_EQ(Probe::destroyed, 0);
  };
  step(3);
  EXPECT_EQ(Probe::destroyed, 1);
  EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

}  // namespace
