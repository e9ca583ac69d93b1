#pragma once
// Current time and process exit, both injectable so tests neither wait nor die.
#include <ctime>
#include <functional>

namespace eng::platform {

time_t now();
void setTimeSource(std::function<time_t()> source);  // nullptr restores time()

// Ends the process through the hook (tests record the code instead of dying).
void exitProcess(int code);
void setExitHook(std::function<void(int)> hook);  // nullptr restores ::exit

}  // namespace eng::platform
