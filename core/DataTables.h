#pragma once
// The container shared by the five asset tables: int16 group count, then groups of
// int16 record count and fixed-size records. Parsing never reads past the data.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Records.h"

struct TableParseResult {
  int groups = 0;        // group count from the header (negative counts as 0)
  size_t records = 0;    // whole records handed to the sink
  bool cut = false;      // the data ended inside a group or record
  size_t cutAt = 0;      // byte offset where it ended
};

// Hands every whole record to sink(group index, record bytes). A sink returning
// false stops the parse (used to ignore further groups).
using TableSink = std::function<bool(int group, const uint8_t* record)>;
TableParseResult ParseTableFile(const uint8_t* data, size_t size, size_t recordSize, const TableSink& sink);

// Typed readers: records are copied byte for byte; texts are forced to end inside
// their fields. Each returns the parse result for logging.
TableParseResult ParseWeaponTable(const uint8_t* data, size_t size, std::vector<ST_WEAPON_INFO>& out);
TableParseResult ParseZombieTable(const uint8_t* data, size_t size, std::vector<ST_ZOMBIE_INFO>& out);
TableParseResult ParseItemTable(const uint8_t* data, size_t size, std::vector<ST_ITEM_INFO>& out);
// Group g goes to world list g; groups past the last list are ignored.
TableParseResult ParseStarTable(const uint8_t* data, size_t size, std::vector<ST_STAR_INFO>* worlds, int worldCount);
// Also turns backslash-n pairs into newlines.
TableParseResult ParseTextTable(const uint8_t* data, size_t size, std::vector<ST_TEXT_DATA>& out);
