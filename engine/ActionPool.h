#pragma once
// Recycled memory for actions. A battle frame makes and drops dozens of small actions
// (walk steps, strikes, call-backs); their blocks go back to a free list by size and the
// next action of that size takes one, so a steady frame never reaches the heap.
// Frame thread only, like the rest of the engine.
#include <cstddef>

namespace eng::actionpool {

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes) noexcept;
// Blocks taken from the heap so far (they are kept for re-use, never returned).
std::size_t blocksMade();

// For the child lists of sequences and spawns.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(actionpool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { actionpool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const { return true; }
};

}  // namespace eng::actionpool
