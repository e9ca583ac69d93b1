#pragma once
// The countdown to the weekly ranking reset. The server's answer gives the seconds
// left; the countdown keeps the deadline that answer set, so time spent outside the
// lobby counts too, and it never goes below zero.
#include <ctime>

class WeeklyCountdown {
 public:
  // Takes a value that an answer wrote into the application object since the last
  // look as a new deadline; true when it did.
  static bool sync();
  // Seconds left (0 once the deadline passed), written back to the application object.
  static int remaining();
  // True once per deadline, the first time it is asked after the deadline passed.
  static bool takeExpiry();

 private:
  static time_t now();
};
