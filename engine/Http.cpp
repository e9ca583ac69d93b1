/*
 * Sends HTTP requests one after another on a single worker thread and hands the answers back on
 * the frame thread. A request becomes a Job that holds references to the request and its target;
 * it passes from the queue to the worker, then to the director as posted work, and its destructor
 * releases both. The mutex guards the queue and a generation number, which shutdown raises so that
 * answers already posted skip their call-back. A later send starts a new worker.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <cstdio>
#include <functional>

#include "engine/Director.h"

namespace eng {

struct HttpClient::Job {
  HttpRequest* request = nullptr;  // retained; released on the frame thread
  Ref* target = nullptr;           // retained; released on the frame thread
  std::string url;
  unsigned generation = 0;
  HttpResponse response;
  bool tooLong = false;
  size_t maxBody = 0;
  std::atomic<bool>* stop = nullptr;
  // An answer that never ran (client shut down, director reset) still lets go of its objects.
  ~Job() {
    if (target) target->release();
    if (request) request->release();
  }
};

namespace {

// A body of exactly maxBody bytes passes; one more byte stops the transfer. The flag lets perform
// tell this abort from other write errors.
size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<HttpClient::Job*>(user);
  const size_t bytes = size * n;
  if (job->response.body.size() + bytes > job->maxBody) {
    job->tooLong = true;
    return 0;  // aborts the transfer
  }
  job->response.body.append(data, bytes);
  return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* job = static_cast<HttpClient::Job*>(user);
  // A nonzero result makes curl abort, so shutdown need not wait for a slow transfer to finish or
  // time out.
  return job->stop->load() ? 1 : 0;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

HttpRequest* HttpRequest::create() { return autoreleased(new HttpRequest()); }

std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, not characters: a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". The
  // unsigned type keeps c >> 4 within 0 to 15 for bytes above 127.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

// Destroying a std::thread that is still joinable ends the process, so the worker must be joined
// first.
HttpClient::~HttpClient() { shutdown(); }

bool HttpClient::isAllowedUrl(const std::string& url) const {
  if (startsWith(url, "https://")) return true;
  if (!settings_.allowLoopbackHttp) return false;
  const std::string host = url.substr(7);
  return startsWith(url, "http://") && (startsWith(host, "127.0.0.1:") || startsWith(host, "127.0.0.1/"));
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  static std::once_flag curlReady;
  // curl's global set-up must come before the first transfer and is done once, however many
  // requests follow.
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  auto job = std::make_shared<Job>();
  request->retain();
  if (Ref* t = request->getTarget()) t->retain();
  job->request = request;
  job->target = request->getTarget();
  job->url = request->getUrl();
  job->response.tag = request->getTag();
  job->maxBody = settings_.maxBodyBytes;
  job->stop = &stop_;
  std::lock_guard<std::mutex> lock(mutex_);
  // Read under the same lock that shutdown raises it under, so a job belongs clearly to the time
  // before or after a shutdown.
  job->generation = generation_;
  // True for the first send and again after shutdown has joined the old worker.
  if (!worker_.joinable()) {
    stop_ = false;
    worker_ = std::thread([this] { workerLoop(); });
  }
  queue_.push_back(std::move(job));
  wake_.notify_one();
}

void HttpClient::shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    ++generation_;
    wake_.notify_all();
  }
  // Joined without the lock, because the worker needs the mutex to wake up and leave.
  if (worker_.joinable()) worker_.join();
  std::deque<std::shared_ptr<Job>> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapped out so that the jobs are destroyed after the lock is gone; their destructors release
    // objects whose own clean-up may run other code.
    dropped.swap(queue_);
    stop_ = false;
  }
  dropped.clear();  // releases on this, the frame thread
}

void HttpClient::workerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_.load() || !queue_.empty(); });
      // Stop is looked at before the queue, so waiting jobs stay there for shutdown to release.
      if (stop_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    perform(*job);
    if (stop_) {
      // The frame thread joining us releases it.
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_front(std::move(job));
      return;
    }
    // The worker keeps no copy: the job's objects are only ever released on the frame thread.
    Director::shared().postToFrameThread([this, job = std::move(job)]() {
      bool current;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // A job sent at generation 0 and answered after a shutdown finds 1 here: its call-back is
        // skipped, yet its objects are still released with the job.
        current = job->generation == generation_;
      }
      HttpRequest* request = job->request;
      Ref* target = job->target;
      if (current && target && request->getSelector()) (target->*request->getSelector())(this, &job->response);
    });
  }
}

void HttpClient::perform(Job& job) {
  if (!isAllowedUrl(job.url)) {
    job.response.errorBuffer = "address refused: https only";
    return;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    job.response.errorBuffer = "no transfer handle";
    return;
  }
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, settings_.allowLoopbackHttp ? "http,https" : "https");
  // Redirects are not followed, so isAllowedUrl has judged the one address contacted; a 302 comes
  // back as "status 302".
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
  // Keeps curl from using signals for its timeouts, which does not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSec);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, settings_.timeoutSec);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
  // curl calls the progress function only with this switched off, and stopping early depends on
  // that function.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.response.responseCode);
  curl_easy_cleanup(curl);
  // Tested before rc, because the abort in onBody also shows up as a transfer error and would hide
  // the real reason.
  if (job.tooLong) {
    job.response.errorBuffer = "body too long";
    job.response.body.clear();
    return;
  }
  if (rc != CURLE_OK) {
    // curl's own text may quote the address; keep only its code.
    job.response.errorBuffer = std::string("transfer failed: ") + curl_easy_strerror(rc);
    job.response.body.clear();
    return;
  }
  // Any 2xx status counts as success. For others, such as 404, the body is kept beside the error
  // text.
  job.response.succeeded = job.response.responseCode >= 200 && job.response.responseCode < 300;
  if (!job.response.succeeded) job.response.errorBuffer = "status " + std::to_string(job.response.responseCode);
}

}  // namespace eng
