/*
 * Fills printf-style texts after checking that their conversions match the arguments. The helper
 * conversions reduces a format to its letters, and the fill functions compare these with what they
 * can supply; on a mismatch they log the format and return it unfilled. plainText and tableText
 * serve texts without arguments.
 */
#include "shop/StoreText.h"

#include <cstdio>
#include <cstring>

#include "core/GameApp.h"
#include "engine/Log.h"

namespace store {

namespace {

// The conversions of a format in order ('s', 'd', ...); "%%" is not one.
std::string conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    // Flags, width and precision are skipped, so "%-5d" counts as 'd'. Length modifiers and '*'
    // are not: "%ld" reads as 'l' and is refused, as it would take a different argument.
    ++p;
    while (*p && std::strchr("-+ 0#.123456789", *p)) ++p;
    if (!*p) break;
    out.push_back(*p);
  }
  return out;
}

}  // namespace

std::string formatWithText(const char* format, const char* text) {
  if (!format) return text ? text : "";
  if (conversions(format) != "s") {
    eng::log("CCSceneStore: text format refused: %s", format);
    return format;
  }
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p == '%' && p[1] == '%') {
      out.push_back('%');
      ++p;
    } else if (*p == '%') {
      // Any width or precision is passed over, so "%5s" inserts the text unpadded.
      ++p;
      while (*p && *p != 's') ++p;
      out += text ? text : "";
    } else {
      out.push_back(*p);
    }
  }
  return out;
}

std::string formatIntText(const char* format, int value, const char* text) {
  if (!format) return "";
  const std::string c = conversions(format);
  if (c != "ds" && c != "is") {
    eng::log("CCSceneStore: text format refused: %s", format);
    return format;
  }
  char out[512];
  // The check above makes this format match its arguments; output beyond 511 characters is cut.
  std::snprintf(out, sizeof out, format, value, text ? text : "");
  return out;
}

std::string formatReal(const char* format, double value) {
  if (!format) return "";
  const std::string c = conversions(format);
  if (c.size() != 1 || !std::strchr("fFeEgG", c[0])) {
    eng::log("CCSceneStore: text format refused: %s", format);
    return format;
  }
  char out[256];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

std::string plainText(const char* format) {
  std::string out;
  if (!format) return out;
  for (const char* p = format; *p; ++p) {
    out.push_back(*p);
    if (*p == '%' && p[1] == '%') ++p;
  }
  return out;
}

std::string tableText(int id) {
  GameApp* app = GameApp::shared();
  // The id is passed on as one byte, so it must lie in 0-255.
  return plainText(app ? app->GetTextData(static_cast<uint8_t>(id)) : "");
}

}  // namespace store
