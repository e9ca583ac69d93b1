/*
 * Checks how outstanding requests end: by an answer, a time-out, a lost connection, a bad answer
 * or a cancel. A test registers a request with expect under an id, a sub-id and the tag of the
 * layer that waits, then moves the clock with pollFor or calls the tracker directly, and reads the
 * failures the layer has collected. The tracker is one shared object that remembers the last link
 * polled, so it is reset around each test and told of a link before anything is sent. deliver
 * returns true when the answer may go on to its handler and false when it is to be dropped.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/Layer.h"
#include "net/CGameData.h"
#include "net/CRequestTracker.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kWaiterTag = 3;
// Any nonzero number stands for an open connection; 0 means there is none.
constexpr unsigned kLink = 7;

class WaitingLayer : public eng::Layer, public RequestWaiter {
 public:
  void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) override {
    failures.emplace_back(id, sub, why);
    // Registers a new request while the tracker is still reporting the failure of the same one, so
    // the tracker must cope with a change to its list during the call.
    if (askAgain) CRequestTracker::shared().expect(id, sub, kWaiterTag);
  }
  std::vector<std::tuple<uint16_t, uint8_t, RequestFailure>> failures;
  bool askAgain = false;
};

class RequestTrackerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    savedSock = g_pGameSock;
    g_pGameSock = nullptr;  // the links are the ones each test polls with
    tracker.reset();
    layer = new WaitingLayer();
    layer->autorelease();
    newScene()->addChild(layer, 0, kWaiterTag);
    // Tells the tracker the link is up before a test sends anything. Without this, requests would
    // count as sent with no connection and fail at the next poll.
    tracker.poll(director().getTotalTime(), kLink);
  }
  void TearDown() override {
    g_pGameSock = savedSock;
    tracker.reset();
    EngineFixture::TearDown();
  }
  // Steps the clock and polls as the game dispatcher does every poll.
  void pollFor(float seconds, unsigned link = kLink) {
    // The clock moves before each poll, and the span is rounded up to whole frames, so the tests
    // stay at least 0.1 s away from a time-out on either side.
    for (float t = 0; t < seconds; t += kFrame) {
      step();
      tracker.poll(director().getTotalTime(), link);
    }
  }
  CRequestTracker& tracker = CRequestTracker::shared();
  WaitingLayer* layer = nullptr;
  CMobileSocket* savedSock = nullptr;
};

TEST_F(RequestTrackerTest, NothingOutstandingAtFirst) {
  EXPECT_FALSE(tracker.outstanding());
  EXPECT_LT(tracker.oldestSentAt(), 0);
  EXPECT_TRUE(tracker.deliver(2, 4));  // an answer nobody asked for passes as before
}

TEST_F(RequestTrackerTest, AnAnswerInTimeEndsTheRequestWithoutFailure) {
  tracker.expect(2, 4, kWaiterTag);
  EXPECT_TRUE(tracker.outstanding());
  EXPECT_TRUE(tracker.isOutstanding(2, 4));
  pollFor(9.5f);
  EXPECT_TRUE(tracker.deliver(2, 4));
  EXPECT_FALSE(tracker.outstanding());
  pollFor(1.0f);
  EXPECT_TRUE(layer->failures.empty());
}

TEST_F(RequestTrackerTest, SilenceFailsAfterTheTimeOut) {
  tracker.expect(5, 0, kWaiterTag);
  // No time-out is passed, so the default applies, and it falls between 9.9 and 10.1 s.
  pollFor(9.9f);
  EXPECT_TRUE(layer->failures.empty());
  pollFor(0.2f);
  ASSERT_EQ(layer->failures.size(), 1u);
  EXPECT_EQ(layer->failures[0], std::make_tuple(uint16_t{5}, uint8_t{0}, RequestFailure::kTimeout));
  EXPECT_FALSE(tracker.outstanding());
  EXPECT_TRUE(logContains("request 5/0 failed: no answer in time"));
}

TEST_F(RequestTrackerTest, ALateAnswerAfterAFailureIsLoggedAndDropped) {
  tracker.expect(6, 1, kWaiterTag, 1.0);
  pollFor(1.1f);
  ASSERT_EQ(layer->failures.size(), 1u);
  // A failed request leaves a mark that drops one answer. The layer has already been told of the
  // failure, and the answer would otherwise reach it afterwards.
  EXPECT_FALSE(tracker.deliver(6, 1));
  EXPECT_TRUE(logContains("late answer 6/1 after its request failed, dropped"));
  EXPECT_TRUE(tracker.deliver(6, 1));  // only the one late answer is dropped
}

TEST_F(RequestTrackerTest, AskingAgainTakesTheNextAnswer) {
  tracker.expect(6, 1, kWaiterTag, 1.0);
  pollFor(1.1f);
  // A new request replaces the mark left by the failed one; if the mark stayed, the answer to the
  // new request would be dropped as late.
  tracker.expect(6, 1, kWaiterTag);
  EXPECT_TRUE(tracker.deliver(6, 1));
  EXPECT_FALSE(tracker.outstanding());
}

TEST_F(RequestTrackerTest, ConnectionClosedOrOpenedAgainFailsEveryRequestOnIt) {
  struct Case {
    const char* name;
    unsigned after;
  };
  for (const Case& c : {Case{"closed", 0u}, Case{"opened again", kLink + 1}}) {
    SCOPED_TRACE(c.name);
    layer->failures.clear();
    // The case before leaves the tracker on another link, so link 7 is set again before new
    // requests are made.
    tracker.poll(director().getTotalTime(), kLink);
    tracker.expect(3, 1, kWaiterTag);
    tracker.expect(4, 2, kWaiterTag);
    pollFor(0.1f);
    EXPECT_TRUE(layer->failures.empty());
    // A different nonzero link fails the requests just as 0 does, because an answer cannot arrive
    // on a connection opened after the request was sent.
    tracker.poll(director().getTotalTime(), c.after);
    ASSERT_EQ(layer->failures.size(), 2u);
    for (const auto& f : layer->failures) EXPECT_EQ(std::get<2>(f), RequestFailure::kConnection);
    EXPECT_FALSE(tracker.outstanding());
  }
}

TEST_F(RequestTrackerTest, ARequestSentWithNoConnectionFailsAtTheNextPoll) {
  tracker.poll(director().getTotalTime(), 0);
  tracker.expect(2, 6, kWaiterTag);
  // The link is 0 both before and after the request, so the failure cannot depend on seeing the
  // link change.
  tracker.poll(director().getTotalTime(), 0);
  ASSERT_EQ(layer->failures.size(), 1u);
  EXPECT_EQ(std::get<2>(layer->failures[0]), RequestFailure::kConnection);
}

TEST_F(RequestTrackerTest, ASceneThatNeverLoggedInStillEndsItsWait) {
  CGameData* savedData = g_pGameData;
  g_pGameData = nullptr;
  tracker.expect(4, 0, kWaiterTag);
  CServerPoll::recv(layer);
  // Put back before the first assertion, which would leave the test on failure and keep the global
  // null for later tests.
  g_pGameData = savedData;
  ASSERT_EQ(layer->failures.size(), 1u);
  EXPECT_EQ(std::get<2>(layer->failures[0]), RequestFailure::kConnection);
}

TEST_F(RequestTrackerTest, BadAndUnroutedAnswersFailOnlyTheirRequest) {
  tracker.expect(2, 5, kWaiterTag);
  tracker.expect(4, 2, kWaiterTag);
  // fail reports to the layer at once, without waiting for a poll.
  tracker.fail(2, 5, RequestFailure::kUnrouted);
  ASSERT_EQ(layer->failures.size(), 1u);
  EXPECT_EQ(layer->failures[0], std::make_tuple(uint16_t{2}, uint8_t{5}, RequestFailure::kUnrouted));
  EXPECT_TRUE(tracker.isOutstanding(4, 2));
  tracker.fail(4, 2, RequestFailure::kBadAnswer);
  EXPECT_EQ(std::get<2>(layer->failures[1]), RequestFailure::kBadAnswer);
  EXPECT_FALSE(tracker.outstanding());
}

TEST_F(RequestTrackerTest, AFailureNobodyWaitsOnIsOnlyLogged) {
  tracker.fail(3, 2, RequestFailure::kBadAnswer);
  EXPECT_TRUE(layer->failures.empty());
  EXPECT_TRUE(logContains("bad answer for 3/2, which nobody waits on"));
  // Unlike the failure of a registered request, this one leaves no mark, so the next answer
  // passes.
  EXPECT_TRUE(tracker.deliver(3, 2));
}

TEST_F(RequestTrackerTest, AnUnknownSubIdFailsEveryRequestOfItsMessage) {
  tracker.expect(6, 0, kWaiterTag);
  tracker.expect(5, 0, kWaiterTag);
  // Only the message id is known here, so every sub-id waiting under 6 fails, while 5/0 stays.
  tracker.failMessage(6, RequestFailure::kBadAnswer);
  ASSERT_EQ(layer->failures.size(), 1u);
  EXPECT_EQ(std::get<0>(layer->failures[0]), 6);
  EXPECT_TRUE(tracker.isOutstanding(5, 0));
}

TEST_F(RequestTrackerTest, TheWaitingLayerIsKnownWhileTheRequestIsOutstanding) {
  EXPECT_EQ(tracker.waitingLayer(4, 2), -1);
  tracker.expect(4, 2, kWaiterTag);
  EXPECT_EQ(tracker.waitingLayer(4, 2), kWaiterTag);
  tracker.deliver(4, 2);
  EXPECT_EQ(tracker.waitingLayer(4, 2), -1);
}

TEST_F(RequestTrackerTest, TheOldestSendTimeIsReported) {
  const double first = director().getTotalTime();
  tracker.expect(5, 0, kWaiterTag);
  pollFor(0.5f);
  tracker.expect(5, 1, kWaiterTag);
  EXPECT_DOUBLE_EQ(tracker.oldestSentAt(), first);
  // Once the older request is answered, the time moves on to the one sent half a second later.
  tracker.deliver(5, 0);
  EXPECT_GT(tracker.oldestSentAt(), first);
}

TEST_F(RequestTrackerTest, ALayerThatAsksAgainFromItsFailureWaitsAnew) {
  layer->askAgain = true;
  tracker.expect(3, 1, kWaiterTag, 1.0);
  pollFor(1.1f);
  EXPECT_EQ(layer->failures.size(), 1u);
  // The second wait began about 0.1 s ago with the default time-out. It must survive the removal
  // of the failed request that has the same id and sub-id.
  EXPECT_TRUE(tracker.isOutstanding(3, 1));
}

TEST_F(RequestTrackerTest, AFailureForALayerThatLeftIsLogged) {
  // The fixture's layer has tag 3, so nothing in the scene answers to tag 4.
  tracker.expect(4, 4, kWaiterTag + 1);
  tracker.fail(4, 4, RequestFailure::kBadAnswer);
  EXPECT_TRUE(layer->failures.empty());
  EXPECT_TRUE(logContains("no layer 4 waits on 4/4 any more"));
}

TEST_F(RequestTrackerTest, CancelEndsAWaitSilently) {
  tracker.expect(4, 4, kWaiterTag);
  tracker.cancel(4, 4);
  // Runs past the default time-out to show that the wait is gone and not merely quiet.
  pollFor(10.5f);
  EXPECT_TRUE(layer->failures.empty());
  EXPECT_TRUE(tracker.deliver(4, 4));
}

TEST_F(RequestTrackerTest, SettleEndsAWaitOrForgetsItsFailure) {
  tracker.expect(2, 0, kWaiterTag);
  tracker.settle(2, 0);
  EXPECT_FALSE(tracker.outstanding());
  pollFor(10.1f);
  EXPECT_TRUE(layer->failures.empty());

  tracker.expect(2, 1, kWaiterTag, 1.0);
  pollFor(1.1f);
  ASSERT_EQ(layer->failures.size(), 1u);
  clearLog();
  // The request has already failed here, so settle has only its late-answer mark to remove. The
  // log is cleared first so that the checks see only what settle and deliver write.
  tracker.settle(2, 1);
  EXPECT_FALSE(logContains("late answer"));
  EXPECT_TRUE(tracker.deliver(2, 1));  // no failure is left to drop a later answer
  EXPECT_FALSE(logContains("late answer"));
}

}  // namespace
