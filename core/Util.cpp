/*
 * Downloads a file over HTTPS into the writable directory and offers small helpers for bytes,
 * screen coordinates, sprites and random numbers. A download streams through writeLimited into a
 * temporary file beside the target, and a rename publishes it only after the result, status, size
 * and closing have been checked. The limits come from one shared settings object that is read at
 * each download. Screen points count y downwards from the top, so the placing helpers flip y
 * against the window height.
 */
#include "core/Util.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

namespace Tav {
namespace {

// State of one transfer, handed by curl to writeLimited; it lives on the stack of downLoadFile,
// which outlasts the blocking perform call.
struct Sink {
  FILE* file = nullptr;
  size_t written = 0;
  size_t limit = 0;
  bool overLimit = false;
};

size_t writeLimited(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t bytes = size * count;
  // A body exactly at the limit passes: with a limit of 100 and 90 written, a chunk of 10 is
  // stored but one of 11 stops the transfer. CURLOPT_MAXFILESIZE_LARGE alone is not enough, since
  // a server need not announce the length.
  if (sink->written + bytes > sink->limit) {
    sink->overLimit = true;
    return 0;  // aborts the transfer
  }
  // With an item size of 1 the result counts bytes, so a short write to disk reaches curl as a
  // mismatch and ends the transfer with an error.
  const size_t done = write_data(data, 1, bytes, sink->file);
  sink->written += done;
  return done;
}

bool startsWithHttps(const char* url) { return strncasecmp(url, "https://", 8) == 0; }

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Every option that keeps the transfer safe; false when the library refuses one.
bool setSafeOptions(CURL* curl, const DownloadSettings& s) {
  // The chain stops at the first refused option. Redirects have their own protocol list, so an
  // https address cannot lead on to plain http.
  bool ok = curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https") == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_MAXREDIRS, s.maxRedirects) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, s.totalTimeoutSeconds) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBytes)) == CURLE_OK &&
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  if (!ok) return false;
  bool verify = curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
                curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (verify && !s.caBundle.empty()) verify = curl_easy_setopt(curl, CURLOPT_CAINFO, s.caBundle.c_str()) == CURLE_OK;
  if (!verify) eng::log("ssl verify not support");
  return verify;
}

}  // namespace

DownloadSettings& Util::downloadSettings() {
  static DownloadSettings s;
  return s;
}

size_t write_data(void* data, size_t size, size_t count, FILE* file) { return fwrite(data, size, count, file); }

int Util::downLoadFile(const char* url, const char* name) {
  if (!url || !name || !*name) {
    eng::log("Util::downLoadFile() no url or file name");
    return 0;
  }
  // The URL may carry tokens, so only its length goes to the log.
  eng::log("Util::downLoadFile() url length %zu", strlen(url));
  const std::string path = eng::files::writableDir() + name;
  eng::log("Out file name : %s", path.c_str());
  if (!startsWithHttps(url)) {
    eng::log("Util::downLoadFile() refused: not https");
    return 0;
  }
  initCurlOnce();
  CURL* curl = curl_easy_init();
  if (!curl) {
    eng::log("Util::downLoadFile() curl creat fail");
    return 0;
  }
  eng::log("Util::downLoadFile() curl creat success");

  // mkstemp replaces the six X's in place with a unique suffix. Staying in the target's directory
  // keeps the later rename on one file system, where it swaps the file in one step.
  std::string tmp = path + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  FILE* file = fd >= 0 ? fdopen(fd, "wb+") : nullptr;
  if (!file) {
    // When fdopen fails, no FILE owns the descriptor, so it has to be closed here by hand.
    if (fd >= 0) {
      close(fd);
      unlink(tmp.c_str());
    }
    eng::log("Util::downLoadFile() cannot open the file");
    curl_easy_cleanup(curl);
    return 0;
  }

  const DownloadSettings& s = downloadSettings();
  Sink sink{file, 0, s.maxBytes, false};
  if (!setSafeOptions(curl, s) || curl_easy_setopt(curl, CURLOPT_URL, url) != CURLE_OK) {
    curl_easy_cleanup(curl);
    fclose(file);
    unlink(tmp.c_str());
    eng::log("Util::downLoadFile() refused: options not set");
    return 0;
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeLimited);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

  eng::log("Util::downLoadFile() curl post");
  CURLcode res = curl_easy_perform(curl);
  long status = 0;
  // The status must be read before the cleanup below frees the handle.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  eng::log("Util::downLoadFile() res : %d", static_cast<int>(res));
  curl_easy_cleanup(curl);
  eng::log("Util::downLoadFile() curl clean 1");
  // Buffered bytes may reach the disk only now, so a full disk can first show up in this result.
  const bool flushed = fclose(file) == 0;
  eng::log("Util::downLoadFile() curl clean 2");

  // CURLE_OK alone also covers an error page such as a 404, hence the separate status check.
  const bool good = res == CURLE_OK && status >= 200 && status < 300 && sink.written > 0 && flushed;
  if (!good || rename(tmp.c_str(), path.c_str()) != 0) {
    eng::log("Util::downLoadFile() failed: status %ld, %zu bytes%s", status, sink.written,
             sink.overLimit ? ", too large" : "");
    unlink(tmp.c_str());
    return 0;
  }
  return 1;
}

int Util::noticeDownLoadImage(char* url, char* name) { return downLoadFile(url, name); }

time_t Util::getCurrentUnixTime() { return eng::platform::now(); }

// Reads four bytes, lowest first: 10 27 00 00 in hex gives 10000. The unsigned casts keep a top
// byte of 0x80 or more from overflowing in the shift. The caller must provide four readable bytes
// at the offset.
int Util::byteToInt(const unsigned char* data, int offset) {
  const unsigned char* p = data + offset;
  return static_cast<int>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

std::string Util::getFileFullPath(const char* name) { return eng::files::assetPath(name ? name : ""); }

bool Util::checkSpriteTouch(eng::Sprite*, const eng::Vec2&) { return false; }

// The height is subtracted too because a GL rectangle starts at its bottom edge: in a window 320
// high, y 10 with height 50 becomes 260.
eng::Rect Util::convertToGLRect(const eng::Rect& rect) {
  const float h = eng::Director::shared().getWinSize().height;
  return eng::Rect(rect.origin.x, h - rect.origin.y - rect.size.height, rect.size.width, rect.size.height);
}

void Util::setPosition(eng::Node* node, const eng::Vec2& p) {
  if (node) node->setPosition(p.x, eng::Director::shared().getWinSize().height - p.y);
}

eng::Sprite* Util::spriteWithFile(const char* name) {
  eng::Sprite* s = eng::Sprite::create(name);
  // Anchored at the top left, so a later setPosition names the picture's upper left corner.
  if (s) s->setAnchorPoint(eng::Vec2(0, 1));
  return s;
}

eng::Sprite* Util::spriteWithFile(const char* name, const eng::Rect& rect) {
  eng::Sprite* s = eng::Sprite::create(name, rect);
  if (s) s->setAnchorPoint(eng::Vec2(0, 1));
  return s;
}

// Unlike the other two overloads this one leaves the engine's default anchor in place; a null
// sprite passes through, as setPosition ignores it.
eng::Sprite* Util::spriteWithFile(const char* name, const eng::Vec2& p) {
  eng::Sprite* s = eng::Sprite::create(name);
  setPosition(s, p);
  return s;
}

namespace {
unsigned long g_randomState = 0;
}

int Random(int n) {
  if (n == 0) return 0;
  eng::random::srand48(eng::platform::now());
  g_randomState = (static_cast<unsigned long>(eng::random::lrand48()) * 1103515245UL + 12345UL) & 0x7fffffffUL;
  // The state has 31 bits and the shift leaves 15, so for a positive n the result lies in 0 to n -
  // 1 and never exceeds 32767.
  return static_cast<int>((g_randomState >> 16) % static_cast<unsigned long>(n));
}

}  // namespace Tav
