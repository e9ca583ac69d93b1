/*
 * Keeps the requests that still await an answer, at most one per id and sub pair, and tells the
 * waiting layer when one fails. expect opens a request, deliver closes it when the answer arrives,
 * and poll ends those whose link changed or whose deadline passed. A failed request leaves a mark
 * in m_failed, by which deliver recognises a late answer and drops it once; expect and settle
 * remove that mark.
 */
#include "net/CRequestTracker.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Log.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

const char* requestFailureName(RequestFailure why) {
  switch (why) {
    case RequestFailure::kTimeout: return "no answer in time";
    case RequestFailure::kConnection: return "connection lost";
    case RequestFailure::kBadAnswer: return "bad answer";
    case RequestFailure::kUnrouted: return "answer reaches no one";
  }
  return "?";
}

CRequestTracker& CRequestTracker::shared() {
  static CRequestTracker tracker;
  return tracker;
}

// The pointer is good only until m_open next changes.
CRequestTracker::Request* CRequestTracker::find(uint16_t id, uint8_t sub) {
  for (Request& r : m_open)
    if (r.id == id && r.sub == sub) return &r;
  return nullptr;
}

bool CRequestTracker::isOutstanding(uint16_t id, uint8_t sub) const {
  return std::any_of(m_open.begin(), m_open.end(), [&](const Request& r) { return r.id == id && r.sub == sub; });
}

int CRequestTracker::waitingLayer(uint16_t id, uint8_t sub) const {
  for (const Request& r : m_open)
    if (r.id == id && r.sub == sub) return r.layerTag;
  return -1;
}

double CRequestTracker::oldestSentAt() const {
  double oldest = -1;
  for (const Request& r : m_open)
    if (oldest < 0 || r.sentAt < oldest) oldest = r.sentAt;
  return oldest;
}

void CRequestTracker::expect(uint16_t id, uint8_t sub, int layerTag, double timeout) {
  m_now = eng::Director::shared().getTotalTime();
  takeFailedMark(id, sub);  // a new request takes whatever answer comes next
  // The link it goes out on: the socket's own, or what the last poll saw when there is none.
  const unsigned link = g_pGameSock ? g_pGameSock->LinkId() : m_link;
  // Sent at 12.0 with a timeout of 5, the request fails in the first poll at 17.0 or later. Asking
  // again for the same pair replaces the entry, with its layer and deadline.
  const Request r{id, sub, layerTag, m_now, m_now + timeout, link};
  if (Request* same = find(id, sub))
    *same = r;
  else
    m_open.push_back(r);
}

bool CRequestTracker::deliver(uint16_t id, uint8_t sub) {
  if (m_open.empty() && m_failed.empty()) return true;
  if (Request* r = find(id, sub)) {
    m_open.erase(m_open.begin() + (r - m_open.data()));
    return true;
  }
  if (!takeFailedMark(id, sub)) return true;  // nothing was asked: the dispatcher handles it as before
  eng::log("CRequestTracker: late answer %d/%d after its request failed, dropped", id, sub);
  return false;
}

void CRequestTracker::fail(uint16_t id, uint8_t sub, RequestFailure why) {
  if (!isOutstanding(id, sub)) {
    eng::log("CRequestTracker: %s for %d/%d, which nobody waits on", requestFailureName(why), id, sub);
    return;
  }
  failIf(why, [&](const Request& r) { return r.id == id && r.sub == sub; });
}

void CRequestTracker::failMessage(uint16_t id, RequestFailure why) {
  failIf(why, [&](const Request& r) { return r.id == id; });
}

void CRequestTracker::cancel(uint16_t id, uint8_t sub) {
  m_open.erase(std::remove_if(m_open.begin(), m_open.end(), [&](const Request& r) { return r.id == id && r.sub == sub; }),
               m_open.end());
}

// Ends a request without telling its layer, and unlike cancel also clears the failure mark, so the
// next answer is let through.
void CRequestTracker::settle(uint16_t id, uint8_t sub) {
  cancel(id, sub);
  takeFailedMark(id, sub);
}

void CRequestTracker::poll(double now, unsigned link) {
  // Stored before the early return, because expect falls back to it when there is no socket.
  m_link = link;
  if (m_open.empty()) return;
  m_now = now;
  // Link 0 means down and a new number means reopened, so a request sent on link 4 fails once link
  // 5 is up. This goes first, so a request that is also overdue is reported as a lost connection.
  failIf(RequestFailure::kConnection, [&](const Request& r) { return link == 0 || r.link != link; });
  failIf(RequestFailure::kTimeout, [&](const Request& r) { return now >= r.deadline; });
}

void CRequestTracker::reset() {
  m_open.clear();
  m_failed.clear();
  m_link = 0;
}

template <class Match>
void CRequestTracker::failIf(RequestFailure why, Match match) {
  std::vector<Request> ended;
  for (auto it = m_open.begin(); it != m_open.end();) {
    if (match(*it)) {
      ended.push_back(*it);
      it = m_open.erase(it);
    } else {
      ++it;
    }
  }
  // Marked before any layer is told: if a handler asks again, expect clears the mark, while one
  // set afterwards would outlast the new request and swallow a later answer.
  for (const Request& r : ended) markFailed(r.id, r.sub);
  // A layer may ask again from its failure handler: the list is already up to date.
  for (const Request& r : ended) notify(r, why);
}

void CRequestTracker::markFailed(uint16_t id, uint8_t sub) {
  for (const Key& k : m_failed)
    if (k.id == id && k.sub == sub) return;
  m_failed.push_back({id, sub});
}

bool CRequestTracker::takeFailedMark(uint16_t id, uint8_t sub) {
  for (auto it = m_failed.begin(); it != m_failed.end(); ++it) {
    if (it->id == id && it->sub == sub) {
      m_failed.erase(it);
      return true;
    }
  }
  return false;
}

void CRequestTracker::notify(const Request& r, RequestFailure why) {
  eng::log("CRequestTracker: request %d/%d failed: %s", r.id, r.sub, requestFailureName(why));
  // Looked up by tag at this moment, so a layer that has gone since the request was sent gets no
  // call.
  if (auto* waiter = FindSceneLayer<RequestWaiter>(r.layerTag))
    waiter->onRequestFailed(r.id, r.sub, why);
  else
    eng::log("CRequestTracker: no layer %d waits on %d/%d any more", r.layerTag, r.id, r.sub);
}
