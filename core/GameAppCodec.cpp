// PKCS #7 padding and standard Base64.
#include "core/GameApp.h"

#include "core/Base64.h"

size_t GameApp::pkcs7_size(size_t length, size_t block) {
  // The pad length is stored in a byte, so blocks outside 1 to 255 get no padding.
  if (block == 0 || block > 255) return length;
  // Input that already fills its blocks gains a whole one: with block 16, length 20 gives 32, and
  // 16 also gives 32.
  return (length / block + 1) * block;
}

std::vector<uint8_t> GameApp::to_pkcs7(const uint8_t* data, size_t length, size_t block) {
  std::vector<uint8_t> out(data, data + length);
  if (block == 0 || block > 255) return out;
  size_t pad = pkcs7_size(length, block) - length;
  // For 20 bytes and block 16 this appends twelve bytes of value 12.
  out.insert(out.end(), pad, static_cast<uint8_t>(pad));
  return out;
}

std::string GameApp::base64_encode(const uint8_t* data, size_t length) { return base64::encode(data, length); }

std::vector<uint8_t> GameApp::base64_decode(const std::string& text) {
  std::vector<uint8_t> out(base64::decodedSize(text));
  // Shrinks the buffer from the size estimated beforehand to what decode reports.
  out.resize(base64::decode(text, out.data(), out.size()));
  return out;
}
