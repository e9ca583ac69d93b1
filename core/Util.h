#pragma once
// Small helpers: file download by URL, time, byte reading, screen-coordinate sprites.
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace Tav {

// Download limits; tests point the CA bundle at their own test CA.
struct DownloadSettings {
  std::string caBundle;  // empty: the TLS library's default trust store
  long connectTimeoutSeconds = 5;
  long totalTimeoutSeconds = 15;
  long maxRedirects = 3;
  size_t maxBytes = 2 * 1024 * 1024;
};

class Util {
 public:
  static DownloadSettings& downloadSettings();

  // One blocking HTTPS GET into `name` in the writable directory. 1 only when the
  // transfer succeeded with a 2xx status and a non-empty body (the file is then
  // replaced as a whole), 0 otherwise (the old file, if any, stays).
  static int downLoadFile(const char* url, const char* name);
  static int noticeDownLoadImage(char* url, char* name);

  // The same whole-file helpers as readDataToFile / WriteFileToData, with their own log lines.
  static char* ReadDataToFile(const char* name, long* size = nullptr);
  static int writeFileToData(const char* name, void* data, long length);

  static time_t getCurrentUnixTime();
  static int byteToInt(const unsigned char* data, int offset);
  static std::string getFileFullPath(const char* name);
  static bool checkSpriteTouch(eng::Sprite* sprite, const eng::Vec2& point);
  static eng::Rect convertToGLRect(const eng::Rect& rect);
  static void setPosition(eng::Node* node, const eng::Vec2& screenPoint);
  static eng::Sprite* spriteWithFile(const char* name);
  static eng::Sprite* spriteWithFile(const char* name, const eng::Rect& rect);
  static eng::Sprite* spriteWithFile(const char* name, const eng::Vec2& screenPoint);
};

// The transfer's write call-back.
size_t write_data(void* data, size_t size, size_t count, FILE* file);

int Random(int n);

}  // namespace Tav
