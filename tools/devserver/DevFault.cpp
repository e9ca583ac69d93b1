/*
 * Turns the text of a fault switch into a DevFault, or returns false and leaves the caller's
 * object unchanged. Parse takes the two ids off the front, then cuts an optional count off the
 * end. What remains is the mode: parseDelay tries it as a late answer first, then it must equal a
 * name in kModes.
 */
#include "DevFault.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

struct ModeName {
  const char* name;
  DevFault::Mode mode;
};
constexpr ModeName kModes[] = {{"silent", DevFault::kSilent},
                               {"close", DevFault::kClose},
                               {"short", DevFault::kShort},
                               {"unknown-sub", DevFault::kUnknownSub},
                               {"misroute", DevFault::kMisroute}};
constexpr char kLatePrefix[] = "late-";

// "late-MS" with MS a whole number of milliseconds in range; false for anything else.
bool parseDelay(const std::string& mode, int* delayMs) {
  const size_t prefix = sizeof kLatePrefix - 1;
  // strtol would skip blanks and take a sign, so a digit is required right after the dash.
  if (mode.compare(0, prefix, kLatePrefix) != 0 || mode.size() == prefix ||
      !std::isdigit(static_cast<unsigned char>(mode[prefix])))
    return false;
  char* end = nullptr;
  const long ms = std::strtol(mode.c_str() + prefix, &end, 10);
  if (*end || ms < 1 || ms > DevFault::kMaxDelayMs) return false;
  *delayMs = static_cast<int>(ms);
  return true;
}

}  // namespace

bool DevFault::Parse(const std::string& text, DevFault* out) {
  unsigned id = 0, sub = 0;
  int used = 0;
  // %n is stored only once the colon has matched, so used stays 0 for "2/4".
  if (std::sscanf(text.c_str(), "%u/%u:%n", &id, &sub, &used) != 2 || used == 0 || id > 255 || sub > 255)
    return false;
  std::string mode = text.substr(static_cast<size_t>(used));
  int times = -1;
  const size_t colon = mode.find(':');
  if (colon != std::string::npos) {
    char* end = nullptr;
    const long n = std::strtol(mode.c_str() + colon + 1, &end, 10);
    // An empty count, as in "2/4:close:", reads as 0 and fails here.
    if (*end || n < 1 || n > 1000000) return false;
    times = static_cast<int>(n);
    mode.resize(colon);
  }
  int delayMs = 0;
  if (parseDelay(mode, &delayMs)) {
    *out = DevFault{static_cast<uint16_t>(id), static_cast<uint8_t>(sub), DevFault::kLate, times, delayMs};
    return true;
  }
  for (const ModeName& m : kModes) {
    if (mode == m.name) {
      *out = DevFault{static_cast<uint16_t>(id), static_cast<uint8_t>(sub), m.mode, times};
      return true;
    }
  }
  return false;
}

