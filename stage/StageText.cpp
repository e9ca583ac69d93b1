/*
 * Turns text ids into display strings, running a text through vsnprintf only when its conversions
 * match those the caller names, so that a mismatched text cannot read arguments that were not
 * passed.
 */
#include "stage/StageText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/GameApp.h"
#include "engine/Log.h"

// The text "%5d %s 10%%" gives ds; a precision or length modifier gives ?, as in %ld.
std::string FormatConversions(const char* format) {
  std::string out;
  for (const char* p = format; p && *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ 0#", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (!*p) return out + '?';
    out += *p == 'd' || *p == 'i' ? 'd' : *p == 's' ? 's' : '?';
  }
  return out;
}

std::string StageText(uint8_t id, const char* conversions, ...) {
  GameApp* app = GameApp::shared();
  const char* text = app ? app->GetTextData(id) : nullptr;
  if (!text) {
    eng::log("CCsceneStageScene: text %d missing", id);
    return "";
  }
  if (FormatConversions(text) != conversions) {
    eng::log("CCsceneStageScene: text %d is not a format of \"%s\"; shown as it stands", id, conversions);
    return text;
  }
  // Longer results are cut to 511 characters.
  char out[512];
  va_list args;
  va_start(args, conversions);
  std::vsnprintf(out, sizeof out, text, args);
  va_end(args);
  return out;
}
