#pragma once
// The one process-wide random source, with lrand48/srand48 semantics.
// Production draws from the C library; tests may script the draws.
#include <cstddef>
#include <vector>

namespace eng::random {

long lrand48();
void srand48(long seed);

// Scripted mode: draws come from `draws` in order (then the C library again).
void script(const std::vector<long>& draws);
void clearScript();
size_t drawsTaken();      // draws taken since the last script() or resetCount()
void resetCount();
long lastSeed();          // the seed of the last srand48

}  // namespace eng::random
