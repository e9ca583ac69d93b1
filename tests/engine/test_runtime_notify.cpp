// Notification centre: order, snapshots, removal and nesting during a post.
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Watcher : public Node {
 public:
  static Watcher* create(std::string name, std::vector<std::string>* log) {
    auto* w = new Watcher();
    w->name = std::move(name);
    w->log = log;
    return autoreleased(w);
  }
  // Writes through a plain pointer, so the log must outlive the watcher. The log entry also shows
  // when the last reference was dropped.
  ~Watcher() override { log->push_back(name + " destroyed"); }
  void onNotice(const Payload& p) {
    log->push_back(name + ":" + p.text);
    // Runs after the line is logged, so a hook can look at the log to tell which delivery it is
    // in.
    if (hook) hook(this);
  }
  std::string name;
  std::vector<std::string>* log = nullptr;
  std::function<void(Watcher*)> hook;
};

class NotifyTest : public EngineFixture {
 protected:
  NotificationCenter& centre() { return NotificationCenter::shared(); }
  Watcher* watch(const std::string& name, const std::string& notice = "n") {
    auto* w = Watcher::create(name, &log);
    // Registering does not keep a watcher alive, so the fixture holds its own reference until
    // TearDown; otherwise a pool drain could destroy it in the middle of a test.
    w->retain();
    owned.push_back(w);
    centre().addObserver(w, ENG_NOTICE(Watcher::onNotice), notice);
    return w;
  }
  void TearDown() override {
    for (auto* w : owned) w->release();
    EngineFixture::TearDown();
  }
  std::vector<std::string> log;
  std::vector<Watcher*> owned;
};

TEST_F(NotifyTest, ObserversRunInRegistrationOrderAndLateOnesWait) {
  Watcher* a = watch("a");
  watch("b");
  watch("a", "other");
  a->hook = [this](Watcher*) {
    // The size is 1 only during the very first delivery, so "late" is registered once and not
    // again by the second post.
    if (log.size() == 1) watch("late");  // added during the post: next post only
  };
  centre().addObserver(a, ENG_NOTICE(Watcher::onNotice), "n");  // a duplicate is ignored
  centre().post("n", Payload::ofText("1"));
  centre().post("n", Payload::ofText("2"));
  centre().post("nobody");
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2", "late:2"}));
  EXPECT_EQ(noticeNames(), (std::vector<std::string>{"n", "n", "nobody"}));
  EXPECT_EQ(notices()[1].payload.text, "2");
  // Three are a, b and late; the repeated registration of a adds nothing, and the watcher on
  // "other" is counted under its own name.
  EXPECT_EQ(centre().observerCount("n"), 3u);
}

TEST_F(NotifyTest, AnObserverRemovedDuringAPostIsNotCalled) {
  Watcher* a = watch("a");
  Watcher* b = watch("b");
  watch("c");
  // By now the post is under way with b in its list, so each observer must be checked again just
  // before its call. c, behind the removed one, still gets its turn.
  a->hook = [this, b](Watcher*) { centre().removeObserver(b, "n"); };
  centre().post("n", Payload::ofText("x"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:x", "c:x"}));
  EXPECT_EQ(centre().observerCount("n"), 2u);
}

TEST_F(NotifyTest, NestedPostsAreDeliveredInline) {
  Watcher* a = watch("a");
  watch("b");
  watch("inner", "m");
  a->hook = [this](Watcher*) {
    if (log.back() == "a:outer") centre().post("m", Payload::ofText("nested"));
  };
  centre().post("n", Payload::ofText("outer"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:outer", "inner:nested", "b:outer"}));
}

TEST_F(NotifyTest, PostsNestedSeveralDeepEachFinishTheirOwnSnapshot) {
  // "n" posts itself again from inside, two deep, and once more "m": every level
  // still reaches all of its own observers in order.
  Watcher* a = watch("a");
  watch("b");
  watch("m1", "m");
  watch("m2", "m");
  int depth = 0;
  a->hook = [this, &depth](Watcher*) {
    // depth is never lowered, so at most two nested rounds are started, and the call at the
    // deepest level returns at once.
    if (depth == 2) return;
    // Kept as a local copy because the nested post raises depth further: when the outer round goes
    // on to post "after 1", depth is already 2.
    const std::string level = std::to_string(++depth);
    centre().post("n", Payload::ofText(level));
    centre().post("m", Payload::ofText("after " + level));
  };
  centre().post("n", Payload::ofText("0"));
  EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1", "a:2", "b:2", "m1:after 2", "m2:after 2", "b:1",
                                           "m1:after 1", "m2:after 1", "b:0"}));
}

TEST_F(NotifyTest, ATargetReleasedDuringItsCallStaysAliveUntilItReturns) {
  // Made without watch(), whose list would release the watcher a second time in TearDown.
  auto* w = Watcher::create("w", &log);
  w->retain();
  // Drops the pool's reference, which leaves the test's own as the last one for the hook to
  // release.
  drainAutoreleasePool();
  centre().addObserver(w, ENG_NOTICE(Watcher::onNotice), "n");
  w->hook = [this](Watcher* self) {
    self->release();  // the last outside reference
    // Writing to a member after the release shows that the post itself holds the watcher during
    // the call; the destructor then logs the new name once the call has returned.
    self->name = "still";
    log.push_back("after release");
  };
  centre().post("n", Payload::ofText("go"));
  EXPECT_EQ(log, (std::vector<std::string>{"w:go", "after release", "still destroyed"}));
  EXPECT_EQ(centre().observerCount("n"), 0u);  // the destructor unregistered it
}

TEST_F(NotifyTest, RemoveAllObserversOfATarget) {
  Watcher* a = watch("a");
  watch("a2", "m");
  centre().addObserver(a, ENG_NOTICE(Watcher::onNotice), "m");
  centre().removeAllObservers(a);
  centre().post("n");
  centre().post("m");
  // a was registered for both names and is gone from both, while a2 stays on "m". A post without a
  // payload arrives with empty text, hence nothing after the colon.
  EXPECT_EQ(log, (std::vector<std::string>{"a2:"}));
}

}  // namespace
