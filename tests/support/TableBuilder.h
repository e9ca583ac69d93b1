#pragma once
// Builds table files byte by byte (int16 group count, groups of int16 record count
// and records), with record fields placed at explicit offsets, so tests check the
// file layout itself rather than the game's own structs.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class RecordBytes {
 public:
  explicit RecordBytes(size_t size) : bytes_(size, 0) {}
  RecordBytes& u8(size_t off, uint8_t v) { return put(off, &v, 1); }
  RecordBytes& u16(size_t off, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return put(off, b, 2);
  }
  RecordBytes& i32(size_t off, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return put(off, b, 4);
  }
  RecordBytes& f32(size_t off, float v) {
    uint32_t u;
    memcpy(&u, &v, 4);
    return i32(off, static_cast<int32_t>(u));
  }
  // Raw text bytes, no terminator added.
  RecordBytes& text(size_t off, const std::string& s) { return put(off, s.data(), s.size()); }
  RecordBytes& fill(size_t off, size_t n, uint8_t v) {
    memset(bytes_.data() + off, v, n);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  RecordBytes& put(size_t off, const void* p, size_t n) {
    memcpy(bytes_.data() + off, p, n);
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

class TableBuilder {
 public:
  // A table whose header claims `groups` groups (any value, negative too).
  explicit TableBuilder(int16_t groups) { i16(groups); }
  // Group header claiming `count` records (any value); add the records after it.
  TableBuilder& group(int16_t count) { return i16(count); }
  TableBuilder& record(const RecordBytes& r) {
    out_.insert(out_.end(), r.bytes().begin(), r.bytes().end());
    return *this;
  }
  // Cuts the file to its first n bytes.
  TableBuilder& cutTo(size_t n) {
    out_.resize(n);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return out_; }
  size_t size() const { return out_.size(); }

 private:
  TableBuilder& i16(int16_t v) {
    out_.push_back(uint8_t(v & 0xff));
    out_.push_back(uint8_t((v >> 8) & 0xff));
    return *this;
  }
  std::vector<uint8_t> out_;
};
