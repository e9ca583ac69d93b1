// PKCS #7 padding and standard Base64.
#include "core/GameApp.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int decodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

size_t GameApp::pkcs7_size(size_t length, size_t block) {
  if (block == 0 || block > 255) return length;
  return (length / block + 1) * block;
}

std::vector<uint8_t> GameApp::to_pkcs7(const uint8_t* data, size_t length, size_t block) {
  std::vector<uint8_t> out(data, data + length);
  if (block == 0 || block > 255) return out;
  size_t pad = pkcs7_size(length, block) - length;
  out.insert(out.end(), pad, static_cast<uint8_t>(pad));
  return out;
}

std::string GameApp::base64_encode(const uint8_t* data, size_t length) {
  std::string out;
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

std::vector<uint8_t> GameApp::base64_decode(const std::string& text) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    int d = decodeChar(c);
    if (d < 0) continue;  // line breaks and other noise
    acc = (acc << 6) | static_cast<uint32_t>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  return out;
}
