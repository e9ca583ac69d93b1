#include "battle/WaveScript.h"

#include <cstring>

#include "core/DataTables.h"
#include "engine/Log.h"

namespace wave {

// A wave script is the table container with 5-byte records, so the bounded table
// parser does the walking; this side only scales and sorts the records into lists.
int ReadScript(const uint8_t* data, size_t size, std::vector<ST_WAVE_INFO>* lists, int listCount,
               const char* pathForLog) {
  const char* path = pathForLog ? pathForLog : "wave script";
  const TableParseResult res =
      ParseTableFile(data, size, sizeof(ST_WAVE_INFO), [&](int group, const uint8_t* bytes) {
        if (!lists || group >= listCount) return true;  // past the lists: read and dropped
        ST_WAVE_INFO rec;
        memcpy(&rec, bytes, sizeof rec);
        rec.delay = ScaleDelay(rec.delay);
        lists[group].push_back(rec);
        return true;
      });
  if (res.cut) eng::log("%s: script ends inside a group or record at byte %zu; the rest is ignored", path, res.cutAt);
  if (res.groups > listCount)
    eng::log("%s: %d groups, only the first %d are played", path, res.groups, listCount < 0 ? 0 : listCount);
  return res.groups;
}

// The product is taken in 32-bit float on purpose: long delays wrap at 16 bits and
// the scripts are written with that in mind.
uint16_t ScaleDelay(uint16_t delay) {
  const float scaled = static_cast<float>(delay) * 1.4f;
  return static_cast<uint16_t>(static_cast<uint32_t>(scaled) & 0xffffu);
}

}  // namespace wave
