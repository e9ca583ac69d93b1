#pragma once
// A fault the game server plays on its answers to one request: --fault ID/SUB:MODE[:TIMES].
// MODE late-MS holds the answer back MS milliseconds.
#include <cstdint>
#include <string>

struct DevFault {
  enum Mode {
    kSilent,      // the answer is never sent
    kClose,       // the connection closes instead of answering
    kShort,       // the answer keeps its id and sub-id and loses its body
    kUnknownSub,  // the answer comes under a sub-id no request has
    kMisroute,    // the answer's first body byte (weapon, origin...) names nobody that asked
    kLate,        // the answer goes out `delayMs` after it was made
  };
  static constexpr int kMaxDelayMs = 600000;
  uint16_t id = 0;
  uint8_t sub = 0;
  Mode mode = kSilent;
  int times = -1;  // how many requests it spoils; -1 every one
  int delayMs = 0;  // of a late answer
  // False for text that is no fault.
  static bool Parse(const std::string& text, DevFault* out);
};
