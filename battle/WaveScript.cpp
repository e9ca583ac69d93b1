#include "battle/WaveScript.h"

// Filled in by the wave-script work; these keep the build whole meanwhile.
namespace wave {

int ReadScript(const uint8_t*, size_t, std::vector<ST_WAVE_INFO>*, int, const char*) { return 0; }

uint16_t ScaleDelay(uint16_t delay) { return delay; }

}  // namespace wave
