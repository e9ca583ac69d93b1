#pragma once
// Wave scripts: which enemies a play sends, in which lane and after which pause.
// File layout (little-endian, packed): int16 group count, then per group an int16
// record count and that many 5-byte records (uint8 lane, uint16 delay, uint16 type).
#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct ST_WAVE_INFO {
  uint8_t lane;    // 0-4: spawn row; anything else spawns at y 0
  uint16_t delay;  // ms after the previous spawn of the wave, already scaled
  uint16_t type;   // enemy id, or a special code the spawn timeline maps
};
#pragma pack(pop)
static_assert(sizeof(ST_WAVE_INFO) == 5, "wave records are 5 packed bytes");

namespace wave {

// Reads a whole script into lists[0 .. listCount-1] (appending). Groups past
// listCount are read and discarded; a zero or negative count is an empty group;
// reading stops at the end of the data (a cut file keeps its whole records and
// logs where it stopped). Returns the group count the file announces (0 or more).
int ReadScript(const uint8_t* data, size_t size, std::vector<ST_WAVE_INFO>* lists, int listCount,
               const char* pathForLog);

// The load-time delay scaling: x 1.4 in 32-bit float, truncated, low 16 bits kept.
uint16_t ScaleDelay(uint16_t delay);

}  // namespace wave
