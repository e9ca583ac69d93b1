#pragma once
// The requests scene layers wait on. Each ends once: with its answer handed over, or
// with a failure its waiting layer hears, so no wait outlives the server.
#include <cstdint>
#include <vector>

enum class RequestFailure : uint8_t {
  kTimeout,     // no answer within the request's time-out
  kConnection,  // the connection closed or was opened again
  kBadAnswer,   // the answer is cut short or has a sub-id nobody asked for
  kUnrouted,    // the answer reaches no one (another weapon, another origin, no record)
};
const char* requestFailureName(RequestFailure why);

// A scene layer that waits on a request; found under its tag in the running scene.
class RequestWaiter {
 public:
  virtual ~RequestWaiter() = default;
  virtual void onRequestFailed(uint16_t id, uint8_t sub, RequestFailure why) = 0;
};

class CRequestTracker {
 public:
  static constexpr double kDefaultTimeout = 10.0;  // seconds

  static CRequestTracker& shared();

  // A request of message `id`/`sub` was sent; the layer under `layerTag` waits on it.
  // A second one with the same id and sub replaces the first.
  void expect(uint16_t id, uint8_t sub, int layerTag, double timeout = kDefaultTimeout);
  // An answer is about to be handed over. False when it comes after its request failed
  // and nothing waits on it any more: it is logged and must be dropped.
  bool deliver(uint16_t id, uint8_t sub);
  // The answer of `id`/`sub` cannot be handed over.
  void fail(uint16_t id, uint8_t sub, RequestFailure why);
  // An answer of message `id` with a sub-id nobody handles: every request of `id` fails.
  void failMessage(uint16_t id, RequestFailure why);
  // The waiting scene gave up on its own (it is leaving): no failure is reported.
  void cancel(uint16_t id, uint8_t sub);
  // An answer taken whatever became of its request: the wait ends, or its failure is forgotten.
  void settle(uint16_t id, uint8_t sub);

  // Once a poll: `now` in seconds, `link` names the open connection (0: none). A request
  // fails when its time is up or the link it was sent on is gone.
  void poll(double now, unsigned link);

  bool outstanding() const { return !m_open.empty(); }
  bool isOutstanding(uint16_t id, uint8_t sub) const;
  int waitingLayer(uint16_t id, uint8_t sub) const;  // the tag of the layer waiting on it; -1 when none
  double oldestSentAt() const;  // the clock of the oldest outstanding request; -1 when none
  void reset();                 // forgets everything (tests, logout)

 private:
  struct Request {
    uint16_t id;
    uint8_t sub;
    int layerTag;
    double sentAt;
    double deadline;
    unsigned link;
  };
  struct Key {
    uint16_t id;
    uint8_t sub;
  };

  Request* find(uint16_t id, uint8_t sub);
  void markFailed(uint16_t id, uint8_t sub);
  bool takeFailedMark(uint16_t id, uint8_t sub);
  static void notify(const Request& r, RequestFailure why);
  // Ends every request `match` picks with `why`; the layers hear it after the list is updated.
  template <class Match>
  void failIf(RequestFailure why, Match match);

  std::vector<Request> m_open;
  std::vector<Key> m_failed;  // failed requests whose late answer is still to be dropped
  double m_now = 0;
  unsigned m_link = 0;
};
