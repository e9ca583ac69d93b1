/*
 * Supplies the time and ends the process through replaceable hooks; while a hook is empty, the C
 * library's time and exit are used.
 */
#include "engine/Platform.h"

#include <cstdlib>

namespace eng::platform {
namespace {
std::function<time_t()> g_time;
std::function<void(int)> g_exit;
}  // namespace

time_t now() { return g_time ? g_time() : ::time(nullptr); }
void setTimeSource(std::function<time_t()> source) { g_time = std::move(source); }

void exitProcess(int code) {
  if (g_exit) {
    g_exit(code);
    return;
  }
  ::exit(code);
}
void setExitHook(std::function<void(int)> hook) { g_exit = std::move(hook); }

}  // namespace eng::platform
