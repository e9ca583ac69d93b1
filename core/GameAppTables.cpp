// The five asset tables and their lookups.
#include <cstring>
#include <vector>

#include "core/DataTables.h"
#include "core/GameApp.h"
#include "core/StageCode.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {
bool readTable(const char* path, std::vector<uint8_t>& buf) { return eng::files::readAsset(path, buf); }

// The header's group count as it stands, logged before the parse.
void logHeader(const std::vector<uint8_t>& buf) {
  // The two bytes join low byte first into a signed 16-bit count: 0x05 0x01 gives 261. A buffer
  // under two bytes logs 0 instead of being read past its end.
  const int groups = buf.size() >= 2 ? static_cast<int16_t>(buf[0] | (buf[1] << 8)) : 0;
  eng::log("max = %d  FileSize = %d", groups, static_cast<int>(buf.size()));
}

void logCut(const char* path, const TableParseResult& r) {
  if (r.cut) eng::log("%s: data ends inside a record at byte %zu; the rest is ignored", path, r.cutAt);
}
}  // namespace

// Works in place without a second buffer: each pair of backslash and n shrinks to one byte, so out
// never overtakes in.
void replaceTXT(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in) {
    // At the last character in[1] is the terminator, so a lone backslash at the end fails this
    // test and is copied unchanged.
    if (in[0] == '\\' && in[1] == 'n') {
      *out++ = '\n';
      // Steps onto the n; the loop's own increment then moves past the pair.
      ++in;
    } else {
      *out++ = *in;
    }
  }
  *out = 0;
}

// False means the file could not be read. A table cut inside a record is logged and still counts
// as loaded.
bool GameApp::LoadWeaponInfo() {
  static const char* kPath = "data/Weapon.dat";
  std::vector<uint8_t> buf;
  if (!readTable(kPath, buf)) return false;
  logCut(kPath, ParseWeaponTable(buf.data(), buf.size(), m_vtWeaponInfo));
  return true;
}

void GameApp::LoadTextData() {
  static const char* kPath = "data/TextData.dat";
  // Cleared before the read, so after a failure GetTextData finds nothing and returns null. The
  // other loaders leave their lists untouched when the read fails.
  m_vtText.clear();
  std::vector<uint8_t> buf;
  if (!readTable(kPath, buf)) {
    eng::log("ERROR = File Open Fail");
    return;
  }
  logCut(kPath, ParseTextTable(buf.data(), buf.size(), m_vtText));
}

void GameApp::LoadItemInfo() {
  static const char* kPath = "data/Item.dat";
  std::vector<uint8_t> buf;
  if (!readTable(kPath, buf)) {
    eng::log("File Data ERROR");
    return;
  }
  logHeader(buf);
  logCut(kPath, ParseItemTable(buf.data(), buf.size(), m_vtItemInfo));
}

void GameApp::LoadStarInfo() {
  static const char* kPath = "data/StageStar.dat";
  std::vector<uint8_t> buf;
  if (!readTable(kPath, buf)) {
    eng::log("File Data ERROR");
    return;
  }
  logHeader(buf);
  logCut(kPath, ParseStarTable(buf.data(), buf.size(), m_vtStarInfo, kWorlds));
}

void GameApp::LoadZombieInfo() {
  static const char* kPath = "data/zombie.dat";
  std::vector<uint8_t> buf;
  if (!readTable(kPath, buf)) return;
  logCut(kPath, ParseZombieTable(buf.data(), buf.size(), m_vtZombieInfo));
}

// Returns a pointer into the table itself, so writes through it change the table, and it must not
// be kept across a reload. Null when no record matches both id and level.
ST_WEAPON_INFO* GameApp::GetWeaponInfo(int weaponId, int level) {
  for (auto& r : m_vtWeaponInfo)
    if (r.nWeaponId == weaponId && r.nLevel == level) return &r;
  return nullptr;
}

ST_ZOMBIE_INFO* GameApp::GetZombieInfo(int id) {
  for (auto& r : m_vtZombieInfo)
    if (r.nId == id) return &r;
  // An unknown enemy still gets created, with the first record's values.
  return m_vtZombieInfo.empty() ? nullptr : &m_vtZombieInfo.front();
}

ST_ITEM_INFO* GameApp::GetItemInfo(int type) {
  for (auto& r : m_vtItemInfo)
    if (r.nType == type) return &r;
  return nullptr;
}

ST_STAR_INFO* GameApp::GetStageStarInfo(int world, int stage) {
  // Worlds count from 1 and the lists from 0, so the range is checked before world - 1 is used as
  // an index.
  if (world < 1 || world > kWorlds) return nullptr;
  for (auto& r : m_vtStarInfo[world - 1])
    if (r.nStage == stage) return &r;
  return nullptr;
}

namespace {
int starsOf(const ST_STAR_INFO& r, int score) {
  int stars = 0;
  for (int k = 1; k <= 6; ++k)
    if (r.nStarScore[k - 1] <= score) stars = k;
  // The loop keeps the highest tier reached: thresholds 100, 200, 300, 400, 500, 600 and a score
  // of 250 give 2. A score below the first threshold gives 0 even if a later entry is lower, such
  // as a 0.
  return score < r.nStarScore[0] ? 0 : stars;
}
}  // namespace

int GameApp::GetStageStarInfo1(int stageCode, int score) {
  if (!IsValidStageCode(stageCode)) return 0;
  const int stage = StageNumberOf(stageCode);
  const auto& list = m_vtStarInfo[StageWorldOf(stageCode) - 1];
  if (static_cast<size_t>(stage) > list.size()) return 0;
  // Picks the record by its position, stage 3 being entry 2, while GetStageStarInfo searches by
  // nStage. The list must therefore be in stage order without gaps for the two to agree.
  return starsOf(list[static_cast<size_t>(stage) - 1], score);
}

const char* GameApp::GetTextData(uint8_t id) {
  for (auto& r : m_vtText)
    if (r.nId == id) return r.szText;
  return nullptr;
}

namespace {
// The chosen stage of the world shown on the map, or null.
const ST_STAGE_INFO* shownStage(GameApp& app) {
  int w = app.m_nStageSel[StageSel::kShownWorld];
  if (w < 1 || w > GameApp::kWorlds) return nullptr;
  // Only the last digit counts: a stored 23 means stage 3, entry 2 of the list. A multiple of ten
  // gives 0, which the check below turns into null.
  int s = app.m_nStageSel[StageSel::worldStage(w)] % 10;
  const auto& list = app.m_vtStage[w - 1];
  if (s < 1 || static_cast<size_t>(s) > list.size()) return nullptr;
  return &list[static_cast<size_t>(s) - 1];
}
}  // namespace

int GameApp::GetStageStar() {
  const ST_STAGE_INFO* st = shownStage(*this);
  return st ? st->nStar : 0;
}

int GameApp::GetStageScore() {
  const ST_STAGE_INFO* st = shownStage(*this);
  return st ? st->nScore : 0;
}
