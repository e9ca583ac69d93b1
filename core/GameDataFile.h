#pragma once
// Byte layout of the main save file "data\GameData": 132 bytes of little-endian
// int32 words, then, when the link word is exactly 1, the social-login id and
// nickname, each behind a uint8 length. Pure data: no logging, no globals.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/StageCode.h"

struct GAME_DATA_FILE {
  static constexpr size_t kFixedSize = 132;
  static constexpr size_t kTextCap = 255;  // a uint8 length

  int32_t userData0to10[11] = {};
  int32_t facebookMode = 0;
  int32_t stageCode = 0;
  int32_t userData11to13[3] = {};
  int32_t bgmOn = 0;
  int32_t sfxOn = 0;
  int32_t userData17 = 0;
  int32_t userData18 = 0;
  int32_t userData23to33[11] = {};
  int32_t userData34 = 0;
  int32_t linked = 0;
  std::string faceId;    // only written when linked == 1; at most kTextCap bytes
  std::string faceName;
};

// What was wrong with a file. Short: nothing could be read. TextPastEnd: the words were
// read, the texts not. TrailingBytes: everything was read; the bytes after it were not.
enum class GameDataError { Ok, Short, TextPastEnd, TrailingBytes };
const char* GameDataErrorText(GameDataError e);

// Reads a whole file; `out` is filled unless Short. `used` gets the bytes the fields take.
GameDataError ParseGameDataFile(const uint8_t* data, size_t size, GAME_DATA_FILE& out, size_t* used = nullptr);
// Writes the layout; texts longer than kTextCap are cut, never wrapped.
std::vector<uint8_t> BuildGameDataFile(const GAME_DATA_FILE& in);
