#pragma once
// Reference counting. Objects start with one reference; create() functions hand
// that reference to the autorelease pool, which the director drains once a frame.
// The engine retains a node while it runs one of its call-backs, so a node removed
// from inside its own call-back stays alive until the call-back returns.
#include <cstddef>

namespace eng {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain() { ++refs_; }
  void release();
  Ref* autorelease();
  unsigned refCount() const { return refs_; }

 private:
  unsigned refs_ = 1;
};

// Drains the pool: releases every object autoreleased since the last drain.
void drainAutoreleasePool();
size_t autoreleasePoolSize();

// Holds a reference for the life of a scope.
class RefGuard {
 public:
  explicit RefGuard(Ref* r) : r_(r) { if (r_) r_->retain(); }
  ~RefGuard() { if (r_) r_->release(); }
  RefGuard(const RefGuard&) = delete;
  RefGuard& operator=(const RefGuard&) = delete;

 private:
  Ref* r_;
};

template <class T>
T* autoreleased(T* obj) {
  if (obj) obj->autorelease();
  return obj;
}

}  // namespace eng
