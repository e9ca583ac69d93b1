#include "engine/Ref.h"

#include <vector>

#include "engine/Log.h"

namespace eng {
namespace {
std::vector<Ref*>& pool() {
  static auto* p = new std::vector<Ref*>();  // never destroyed: objects may die at exit
  return *p;
}
std::vector<Ref*>& drainScratch() {
  static auto* p = new std::vector<Ref*>();
  return *p;
}
}  // namespace

Ref::~Ref() = default;

void Ref::release() {
  if (refs_ == 0) {
    log("Ref: release of an object with no reference left");
    return;
  }
  if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
  pool().push_back(this);
  return this;
}

void drainAutoreleasePool() {
  // Objects autoreleased by destructors during the drain wait for the next one.
  std::vector<Ref*>& batch = drainScratch();
  if (!batch.empty()) {  // nested drain from a destructor: use a private batch
    std::vector<Ref*> local;
    local.swap(pool());
    for (Ref* r : local) r->release();
    return;
  }
  batch.swap(pool());
  for (size_t i = 0; i < batch.size(); ++i) batch[i]->release();
  batch.clear();
}

size_t autoreleasePoolSize() { return pool().size(); }

}  // namespace eng
