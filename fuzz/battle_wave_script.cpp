// Wave-script reader on hostile data, with the list limits of both play modes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/WaveScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int limit : {3, 63}) {
    std::vector<ST_WAVE_INFO> lists[63];
    const int groups = wave::ReadScript(data, size, lists, limit, "fuzz");
    size_t records = 0;
    for (int g = 0; g < 63; ++g) {
      if (g >= limit && !lists[g].empty()) __builtin_trap();  // nothing past the limit
      records += lists[g].size();
    }
    // Every kept record came whole out of the data, after the two counts it needs.
    if (groups < 0 || (records > 0 && 4 + records * sizeof(ST_WAVE_INFO) > size)) __builtin_trap();
  }
  return 0;
}
