#include "engine/ActionPool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZD_ASAN 1
#endif
#endif
#if defined(ZD_ASAN)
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

// Free blocks by size class. Kept outside the blocks, so a freed block can stay
// poisoned under the address sanitizer (a late use is still caught) and the leak
// checker still sees every block. Never destroyed: actions may die at exit.
std::vector<void*>* freeLists() {
  static auto* lists = new std::vector<void*>[kClasses];
  return lists;
}
std::size_t g_made = 0;

std::size_t sizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (c == 0 || c > kClasses) return ::operator new(bytes);
  std::vector<void*>& list = freeLists()[c - 1];
  if (!list.empty()) {
    void* b = list.back();
    list.pop_back();
    ZD_UNPOISON(b, c * kGrain);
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
  ZD_POISON(block, c * kGrain);
  freeLists()[c - 1].push_back(block);  // grows only when more blocks are free than ever before
}

std::size_t blocksMade() { return g_made; }

}  // namespace eng::actionpool
