#pragma once
// Writes the table container: int16 group count, then per group an int16 record
// count and the records as raw bytes. Little-endian, no padding.
#include <cstdint>
#include <cstring>
#include <vector>

class TableWriter {
 public:
  // Starts a new group; records added next belong to it.
  TableWriter& group() {
    groups_.push_back({});
    return *this;
  }
  template <class R>
  TableWriter& add(const R& record) {
    if (groups_.empty()) group();
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    groups_.back().insert(groups_.back().end(), p, p + sizeof(R));
    counts_.resize(groups_.size());
    counts_.back()++;
    return *this;
  }

  // forcedGroups replaces the header's group count (tests build broken files with it).
  std::vector<uint8_t> bytes(int forcedGroups = kNoForce) const {
    std::vector<uint8_t> out;
    put16(out, forcedGroups == kNoForce ? static_cast<int>(groups_.size()) : forcedGroups);
    for (size_t g = 0; g < groups_.size(); ++g) {
      put16(out, g < counts_.size() ? counts_[g] : 0);
      out.insert(out.end(), groups_[g].begin(), groups_[g].end());
    }
    return out;
  }

  static void put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
  }

  static constexpr int kNoForce = 1 << 20;

 private:
  std::vector<std::vector<uint8_t>> groups_;
  std::vector<int> counts_;
};
