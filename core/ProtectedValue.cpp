/*
 * Makes the mask keys for protected values: a secret drawn once per process plus a stepped
 * counter, scrambled by a bit mixer.
 */
#include "core/ProtectedValue.h"

#include <atomic>
#include <chrono>
#include <random>

#include "engine/Log.h"

namespace protect {
namespace {
uint64_t processSecret() {
  std::random_device rd;
  uint64_t s = (uint64_t{rd()} << 32) ^ rd();
  s ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return s | 1;
}
std::atomic<uint64_t> g_counter{0};
}  // namespace

uint64_t nextKey() {
  static const uint64_t secret = processSecret();
  // The step is odd and the mixing reversible, so no key repeats within 2^64 calls.
  uint64_t z = secret + g_counter.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void reportTampered() { eng::log("protected value changed from outside; reset to 0"); }
}  // namespace protect
