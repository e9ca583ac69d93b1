/*
 * Serves draws from a script while it lasts, then from the C library, with all state shared by the
 * whole process.
 */
#include "engine/Random.h"

#include <cstdlib>

namespace eng::random {
namespace {
std::vector<long> g_script;
size_t g_next = 0;
size_t g_taken = 0;
long g_seed = 0;
}  // namespace

long lrand48() {
  ++g_taken;
  if (g_next < g_script.size()) return g_script[g_next++];
  return ::lrand48();
}

void srand48(long seed) {
  g_seed = seed;
  ::srand48(seed);
}

void script(const std::vector<long>& draws) {
  g_script = draws;
  g_next = 0;
  g_taken = 0;
}

void clearScript() {
  // The count of draws taken is left alone, so it can still be read afterwards.
  g_script.clear();
  g_next = 0;
}

size_t drawsTaken() { return g_taken; }
void resetCount() { g_taken = 0; }
long lastSeed() { return g_seed; }

}  // namespace eng::random
