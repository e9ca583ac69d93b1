#pragma once
// Standard Base64: the alphabet A-Z, a-z, 0-9, '+', '/' and '=' padding.
#include <cstddef>
#include <cstdint>
#include <string>

namespace base64 {

std::string encode(const uint8_t* data, size_t length);
// Decodes into out[0..capacity): characters outside the alphabet are skipped, the first
// '=' ends the data, and nothing is written past `capacity`. Returns the bytes written.
size_t decode(const std::string& text, uint8_t* out, size_t capacity);
// The decoded length of `text` under the same rules.
size_t decodedSize(const std::string& text);

}  // namespace base64
