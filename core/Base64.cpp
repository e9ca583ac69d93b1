/*
 * Converts between bytes and Base64 text. Encoding packs three bytes at a time into a 24-bit value
 * and cuts it into four characters. Writing and measuring decoded data share one walker,
 * decodeEach, so both follow the same skipping and ending rules.
 */
#include "core/Base64.h"

namespace base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Calls put(byte) for each decoded byte until it returns false or the data ends.
template <typename Put>
void decodeEach(const std::string& text, Put put) {
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') return;
    const int v = valueOf(c);
    if (v < 0) continue;  // line breaks and other noise
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    // For "QU", 16 and 20 give acc = 1044 with 12 bits; shifting by the 4 left over yields 65,
    // 'A'. Older bits may overflow out of acc, since only the low ones are still needed.
    if (bits >= 8) {
      bits -= 8;
      if (!put(static_cast<uint8_t>(acc >> bits))) return;
    }
  }
}

}  // namespace

std::string encode(const uint8_t* data, size_t length) {
  std::string out;
  if (!data) return out;
  out.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    uint32_t v = uint32_t{data[i]} << 16;
    if (i + 1 < length) v |= uint32_t{data[i + 1]} << 8;
    if (i + 2 < length) v |= data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < length ? kAlphabet[v & 63] : '=';
  }
  return out;
}

size_t decode(const std::string& text, uint8_t* out, size_t capacity) {
  size_t n = 0;
  if (!out || capacity == 0) return 0;
  decodeEach(text, [&](uint8_t b) {
    out[n++] = b;
    // Capacity is tested after the write, which is why a capacity of 0 has to be turned away
    // before the walk.
    return n < capacity;
  });
  return n;
}

size_t decodedSize(const std::string& text) {
  size_t n = 0;
  decodeEach(text, [&](uint8_t) {
    ++n;
    return true;
  });
  return n;
}

}  // namespace base64
