/*
 * Converts the main save between raw bytes and GAME_DATA_FILE. Parsing and building walk the same
 * fields in the same order, because nothing in the bytes names a field; a change to one must be
 * mirrored in the other. Damage is reported by the returned error, and damaged texts do not cost
 * the caller the words before them.
 */
#include "core/GameDataFile.h"

#include <algorithm>

namespace {
int32_t rd32(const uint8_t* p) {
  // Widening to uint32_t before the shift keeps a top byte above 127 from overflowing a signed
  // int; four bytes of 0xFF give -1.
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}
void wr32(std::vector<uint8_t>& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
// The cursor is taken by reference and ends 4 * n bytes further on, ready for the next field.
void rdWords(const uint8_t*& p, int32_t* dst, int n) {
  for (int i = 0; i < n; ++i, p += 4) dst[i] = rd32(p);
}
void wrWords(std::vector<uint8_t>& out, const int32_t* src, int n) {
  for (int i = 0; i < n; ++i) wr32(out, src[i]);
}
void wrText(std::vector<uint8_t>& out, const std::string& s) {
  size_t n = std::min(s.size(), GAME_DATA_FILE::kTextCap);
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.begin() + static_cast<long>(n));
}
}  // namespace

const char* GameDataErrorText(GameDataError e) {
  switch (e) {
    case GameDataError::Ok: return "ok";
    case GameDataError::Short: return "shorter than 132 bytes";
    case GameDataError::TextPastEnd: return "a text runs past the end";
    case GameDataError::TrailingBytes: return "bytes after the last field";
  }
  return "?";
}

GameDataError ParseGameDataFile(const uint8_t* data, size_t size, GAME_DATA_FILE& out, size_t* used) {
  if (used) *used = 0;
  // This one check covers all 33 word reads below, 33 * 4 being 132.
  if (!data || size < GAME_DATA_FILE::kFixedSize) return GameDataError::Short;
  GAME_DATA_FILE f;
  const uint8_t* p = data;
  rdWords(p, f.userData0to10, 11);
  f.facebookMode = rd32(p), p += 4;
  f.stageCode = rd32(p), p += 4;
  rdWords(p, f.userData11to13, 3);
  f.bgmOn = rd32(p), p += 4;
  f.sfxOn = rd32(p), p += 4;
  f.userData17 = rd32(p), p += 4;
  f.userData18 = rd32(p), p += 4;
  rdWords(p, f.userData23to33, 11);
  f.userData34 = rd32(p), p += 4;
  f.linked = rd32(p), p += 4;
  size_t pos = GAME_DATA_FILE::kFixedSize;
  GameDataError result = GameDataError::Ok;
  if (f.linked == 1) {
    for (std::string* text : {&f.faceId, &f.faceName}) {
      // Testing pos first keeps size - pos - 1 from wrapping. With size 140 and pos 132, a length
      // of 7 fits and 8 does not.
      if (pos >= size || data[pos] > size - pos - 1) {
        f.faceId.clear();
        f.faceName.clear();
        // Both texts are dropped even if only the second overruns, and used then reports the 132
        // bytes of words.
        pos = GAME_DATA_FILE::kFixedSize;
        result = GameDataError::TextPastEnd;
        break;
      }
      const size_t n = data[pos++];
      text->assign(reinterpret_cast<const char*>(data + pos), n);
      pos += n;
    }
  }
  // A link word other than 1 with bytes behind it also ends here, since those bytes were not read
  // as texts.
  if (result == GameDataError::Ok && pos != size) result = GameDataError::TrailingBytes;
  if (used) *used = pos;
  out = std::move(f);
  return result;
}

std::vector<uint8_t> BuildGameDataFile(const GAME_DATA_FILE& f) {
  std::vector<uint8_t> out;
  out.reserve(GAME_DATA_FILE::kFixedSize + 2 + f.faceId.size() + f.faceName.size());
  wrWords(out, f.userData0to10, 11);
  wr32(out, f.facebookMode);
  wr32(out, f.stageCode);
  wrWords(out, f.userData11to13, 3);
  wr32(out, f.bgmOn);
  wr32(out, f.sfxOn);
  wr32(out, f.userData17);
  wr32(out, f.userData18);
  wrWords(out, f.userData23to33, 11);
  wr32(out, f.userData34);
  wr32(out, f.linked);
  if (f.linked == 1) {
    wrText(out, f.faceId);
    wrText(out, f.faceName);
  }
  return out;
}
