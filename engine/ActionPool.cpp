#include "engine/ActionPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ZD_POISON(p, n) ((void)(p), (void)(n))
#define ZD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng::actionpool {
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;  // blocks up to 256 bytes; larger ones use the heap directly

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};
std::size_t g_made = 0;

std::size_t sizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c == 0 || c > kClasses) return ::operator new(bytes);
  if (FreeBlock* b = g_free[c - 1]) {
    // A freed block stays poisoned under the address sanitizer, so a late use is still caught.
    ZD_UNPOISON(b, c * kGrain);
    g_free[c - 1] = b->next;
    return b;
  }
  ++g_made;
  return ::operator new(c * kGrain);
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = sizeClass(bytes);
  if (c == 0 || c > kClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = g_free[c - 1];
  g_free[c - 1] = b;
  ZD_POISON(b, c * kGrain);
}

std::size_t blocksMade() { return g_made; }

}  // namespace eng::actionpool
