#pragma once
// HTTP client: GET requests run on one worker thread; each answer is delivered on
// the frame thread (Director::postToFrameThread) to the request's call-back.
// Only https with peer verification, unless plain http to 127.0.0.1 is switched on.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Ref.h"

namespace eng {

class HttpClient;
class HttpRequest;

struct HttpResponse {
  bool succeeded = false;  // transfer done and status 2xx
  long responseCode = 0;
  std::string body;
  std::string errorBuffer;
  std::string tag;
};

using HttpSel = void (Ref::*)(HttpClient* client, HttpResponse* response);
#define ENG_HTTP(m) static_cast<eng::HttpSel>(&m)

class HttpRequest : public Ref {
 public:
  static HttpRequest* create();
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& getUrl() const { return url_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& getTag() const { return tag_; }
  // The target is retained from send() until its answer has been delivered.
  void setResponseCallback(Ref* target, HttpSel sel) { target_ = target; sel_ = sel; }
  Ref* getTarget() const { return target_; }
  HttpSel getSelector() const { return sel_; }

 private:
  HttpRequest() = default;
  std::string url_, tag_;
  Ref* target_ = nullptr;
  HttpSel sel_ = nullptr;
};

struct HttpSettings {
  bool allowLoopbackHttp = false;  // tests: plain http to 127.0.0.1 only
  std::string caFile;              // empty: the system's trust store
  long connectTimeoutSec = 10;
  long timeoutSec = 30;
  size_t maxBodyBytes = 94095;  // a longer body fails the request
};

class HttpClient {
 public:
  static HttpClient& shared();
  ~HttpClient();
  HttpSettings& settings() { return settings_; }

  // Frame thread. Retains the request and its target until the answer runs.
  void send(HttpRequest* request);
  // Stops the worker; a request in flight is aborted and no answer is delivered.
  void shutdown();

  // Whether the client would fetch this address (scheme and host rules).
  bool isAllowedUrl(const std::string& url) const;

  struct Job;  // one request in flight

 private:
  HttpClient() = default;
  void workerLoop();
  void perform(Job& job);

  HttpSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  unsigned generation_ = 0;  // answers of an older generation are dropped
};

// Percent-encodes everything but unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text);

}  // namespace eng
