/*
 * Reads the asset tables through one walker, ParseTableFile, which checks bounds and hands each
 * whole record to a sink. The typed readers supply the record size and a sink that copies the
 * record and appends it to the caller's list. Records read before a cut stay in that list, so the
 * caller has to look at the result to learn that data is missing.
 */
#include "core/DataTables.h"

#include <cstring>

#include "core/GameApp.h"

namespace {
// Low byte first and signed: FF FF reads as -1, which the walker treats as a count of zero.
int16_t readI16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// A text field without a terminator would run into the next record.
void terminate(char* field, size_t size) {
  // A full field loses its last character to the terminator.
  if (!memchr(field, 0, size)) field[size - 1] = 0;
}

template <class R>
R copyRecord(const uint8_t* bytes) {
  // Copied with memcpy because a record can start at any byte offset, where a cast pointer could
  // be misaligned.
  R r;
  memcpy(&r, bytes, sizeof r);
  return r;
}
}  // namespace

TableParseResult ParseTableFile(const uint8_t* data, size_t size, size_t recordSize, const TableSink& sink) {
  TableParseResult res;
  if (!data || size < 2) {
    // A single byte counts as a cut header, no bytes at all as an empty table.
    res.cut = size > 0;
    return res;
  }
  int g = readI16(data);
  res.groups = g < 0 ? 0 : g;
  size_t pos = 2;
  for (int group = 0; group < res.groups; ++group) {
    // pos never passes size, so this unsigned subtraction cannot wrap.
    if (size - pos < 2) {
      res.cut = true;
      res.cutAt = pos;
      return res;
    }
    int n = readI16(data + pos);
    pos += 2;
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) {
      if (size - pos < recordSize) {
        res.cut = true;
        res.cutAt = pos;
        return res;
      }
      // A record the sink turns down is not counted, and stopping this way does not mark the data
      // as cut.
      if (!sink(group, data + pos)) return res;
      pos += recordSize;
      ++res.records;
    }
  }
  return res;
}

TableParseResult ParseWeaponTable(const uint8_t* data, size_t size, std::vector<ST_WEAPON_INFO>& out) {
  return ParseTableFile(data, size, sizeof(ST_WEAPON_INFO), [&](int, const uint8_t* rec) {
    out.push_back(copyRecord<ST_WEAPON_INFO>(rec));
    return true;
  });
}

TableParseResult ParseZombieTable(const uint8_t* data, size_t size, std::vector<ST_ZOMBIE_INFO>& out) {
  return ParseTableFile(data, size, sizeof(ST_ZOMBIE_INFO), [&](int, const uint8_t* rec) {
    out.push_back(copyRecord<ST_ZOMBIE_INFO>(rec));
    return true;
  });
}

TableParseResult ParseItemTable(const uint8_t* data, size_t size, std::vector<ST_ITEM_INFO>& out) {
  return ParseTableFile(data, size, sizeof(ST_ITEM_INFO), [&](int, const uint8_t* rec) {
    ST_ITEM_INFO r = copyRecord<ST_ITEM_INFO>(rec);
    terminate(r.szName, sizeof r.szName);
    terminate(r.szDesc, sizeof r.szDesc);
    out.push_back(r);
    return true;
  });
}

TableParseResult ParseStarTable(const uint8_t* data, size_t size, std::vector<ST_STAR_INFO>* worlds, int worldCount) {
  return ParseTableFile(data, size, sizeof(ST_STAR_INFO), [&](int group, const uint8_t* rec) {
    if (group >= worldCount) return false;
    worlds[group].push_back(copyRecord<ST_STAR_INFO>(rec));
    return true;
  });
}

TableParseResult ParseTextTable(const uint8_t* data, size_t size, std::vector<ST_TEXT_DATA>& out) {
  return ParseTableFile(data, size, sizeof(ST_TEXT_DATA), [&](int, const uint8_t* rec) {
    ST_TEXT_DATA r = copyRecord<ST_TEXT_DATA>(rec);
    // Must come before replaceTXT, which gets no size and can only rely on the terminator.
    terminate(r.szText, sizeof r.szText);
    replaceTXT(r.szText);
    out.push_back(r);
    return true;
  });
}
