/*
 * Packs the stage lists and the weapon grid into compact byte strings and reads them back. Both
 * formats open with a count byte; stage numbers are written as four bytes, lowest first, while
 * weapon values are cut to one byte each. A parser fills a local result and hands it over only
 * after its last check, so refused bytes leave the caller's data untouched.
 */
#include "core/CacheFiles.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kStageFields = 10;
constexpr size_t kStageBytes = kStageFields * 4;
constexpr size_t kMaxEntries = 255;  // a uint8 count
constexpr size_t kWeaponEntryBytes = 1 + kCacheWeaponRows;

// A stage's fields in file order.
void stageFields(ST_STAGE_INFO& s, int32_t* (&f)[kStageFields]) {
  // Writer and parser both walk this array, so its order is the file format: swapping two entries
  // would make existing files load into the wrong fields without any error.
  int32_t* all[kStageFields] = {&s.nScore, &s.nOpen,   &s.nStar,      &s.nStage,  &s.nKind,
                                &s.nCost,  &s.nValue1, &s.nStarValue, &s.nValue2, &s.nValue3};
  std::copy(std::begin(all), std::end(all), std::begin(f));
}

// The cast to unsigned makes a negative value shift as plain bits: -2 becomes FE FF FF FF.
void wr32(std::vector<uint8_t>& out, int32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
}
int32_t rd32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}
}  // namespace

std::vector<uint8_t> BuildStageDataFile(const StageLists& lists) {
  // Up to the last non-empty world, so an empty world in the middle loses nothing.
  int worlds = 0;
  for (int w = 0; w < kCacheWorlds; ++w)
    if (!lists[w].empty()) worlds = w + 1;
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(worlds));
  for (int w = 0; w < worlds; ++w) {
    // The count must fit its one byte, so a list of 300 stages is written as 255 and the rest is
    // dropped.
    const size_t k = std::min(lists[w].size(), kMaxEntries);
    bytes.push_back(static_cast<uint8_t>(k));
    for (size_t i = 0; i < k; ++i) {
      ST_STAGE_INFO st = lists[w][i];
      int32_t* fields[kStageFields];
      stageFields(st, fields);
      for (int32_t* v : fields) wr32(bytes, *v);
    }
  }
  return bytes;
}

bool ParseStageDataFile(const uint8_t* data, size_t size, StageLists& out) {
  if (!data || size < 1 || data[0] > kCacheWorlds) return false;
  const size_t worlds = data[0];
  StageLists lists;
  size_t pos = 1;
  for (size_t w = 0; w < worlds; ++w) {
    if (pos >= size) return false;
    const size_t k = data[pos++];
    // The writer stops at the last non-empty world.
    if (k == 0 && w + 1 == worlds) return false;
    // Compares whole stages left instead of multiplying the count: with 85 bytes left, 85 / 40 =
    // 2, so a count of 3 is refused before anything is read.
    if ((size - pos) / kStageBytes < k) return false;
    for (size_t i = 0; i < k; ++i, pos += kStageBytes) {
      ST_STAGE_INFO st{};
      int32_t* fields[kStageFields];
      stageFields(st, fields);
      for (size_t f = 0; f < kStageFields; ++f) *fields[f] = rd32(data + pos + 4 * f);
      lists[w].push_back(st);
    }
  }
  // Left-over bytes mean the writer did not produce this data.
  if (pos != size) return false;
  for (int w = 0; w < kCacheWorlds; ++w) out[w] = std::move(lists[w]);
  return true;
}

std::vector<uint8_t> BuildWeaponFile(const WeaponGrid& grid) {
  std::vector<uint8_t> bytes(1, 0);
  for (int id = 0; id < kCacheWeapons; ++id) {
    if (grid[0][id] <= 0) continue;
    bytes.push_back(static_cast<uint8_t>(id));
    for (int row = 0; row < kCacheWeaponRows; ++row) bytes.push_back(static_cast<uint8_t>(grid[row][id]));
    ++bytes[0];
  }
  return bytes;
}

bool ParseWeaponFile(const uint8_t* data, size_t size, WeaponGrid& out) {
  // Two weapons need exactly 1 + 2 * 7 = 15 bytes; with the size settled here, the loop can read
  // entries without further bounds checks.
  if (!data || size < 1 || data[0] > kCacheWeapons || size != 1 + data[0] * kWeaponEntryBytes) return false;
  WeaponGrid grid = {};
  // Starts below the lowest id so that weapon 0 passes the order check.
  int last = -1;
  for (size_t e = 0; e < data[0]; ++e) {
    const uint8_t* entry = data + 1 + e * kWeaponEntryBytes;
    const int id = entry[0];
    // Ids come in order, each once, and only owned weapons are written.
    if (id >= kCacheWeapons || id <= last || entry[1] == 0) return false;
    last = id;
    for (int row = 0; row < kCacheWeaponRows; ++row) grid[row][id] = entry[1 + row];
  }
  std::memcpy(out, grid, sizeof grid);
  return true;
}
