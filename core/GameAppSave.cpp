// The three save files in the writable directory.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CacheFiles.h"
#include "core/FileUtil.h"
#include "core/GameApp.h"
#include "core/GameDataFile.h"
#include "core/PlayerIdentity.h"
#include "engine/Log.h"

namespace {
constexpr const char* kGameData = "data\\GameData";
constexpr const char* kStageData = "data\\GameStageData";
constexpr const char* kWeaponData = "data\\SaveWeapon";
// Stages and weapon states pass between GameApp and the save file builders, so both sides must
// count the same worlds and weapons; a change to one side alone stops the build.
static_assert(kCacheWorlds == GameApp::kWorlds && kCacheWeapons == GameApp::kWeapons);

// Copies a saved text into a 256-byte buffer; the bytes after it stay as they were.
void restoreText(char* dst, size_t cap, const std::string& text) {
  // One byte is held back for the terminator: with cap 256, a text of 300 bytes is cut to 255 and
  // dst[255] becomes 0. A cap of 0 would wrap around, so it must be at least 1.
  size_t n = std::min(text.size(), cap - 1);
  memcpy(dst, text.data(), n);
  dst[n] = 0;
}

// A link without an id would be refused at every launch: such a save counts as not linked.
bool restoreLink(const GAME_DATA_FILE& f, GameDataError err) {
  if (f.linked == 0) return false;
  // The parser reads the texts for a link word of 1 alone, so any other word comes without an id
  // to restore.
  if (f.linked != 1) {
    eng::log("GameLoadData: link word %d is neither 0 nor 1; not linked", f.linked);
  } else if (err == GameDataError::TextPastEnd) {
    // The parser empties both texts in this case, so this test has to come before the one for an
    // empty id, or the log would name the wrong cause.
    eng::log("GameLoadData: the linked id runs past the end of the file; not linked");
  } else if (f.faceId.empty()) {
    eng::log("GameLoadData: linked without an id; not linked");
  } else {
    // The globals are written on this path alone; a refused link leaves them as they were. An
    // empty name is accepted, an empty id is not.
    restoreText(g_pFaceID, sizeof g_pFaceID, f.faceId);
    restoreText(g_pFaceName, sizeof g_pFaceName, f.faceName);
    return true;
  }
  return false;
}

// The link word and its id as restoreLink takes them.
bool linkWordUsable(const GAME_DATA_FILE& f) { return f.linked == 0 || (f.linked == 1 && !f.faceId.empty()); }

// A failed write shows up in the log only; the callers return nothing and play goes on with the
// state in memory.
void write(const char* name, std::vector<uint8_t>& bytes) {
  if (!WriteFileToData(name, bytes.data(), static_cast<long>(bytes.size())))
    eng::log("%s: save failed", name);
}
}  // namespace

void GameApp::GameSaveData() {
  eng::log("GameSaveData");
  GAME_DATA_FILE f;
  // The enumerators double as array indexes here, so kTutorialDone through kMedals must stay
  // within 0 to 10.
  for (int i = UserData::kTutorialDone; i <= UserData::kMedals; ++i) f.userData0to10[i] = m_nUserData[i];
  f.facebookMode = m_bFacebookMode ? 1 : 0;
  f.stageCode = m_nStageSel[StageSel::kCode];
  // Relies on the two entries after kTermsAgreed following it directly in the enum; GameLoadData
  // counts the same way.
  for (int i = 0; i < 3; ++i) f.userData11to13[i] = m_nUserData[UserData::kTermsAgreed + i];
  f.bgmOn = m_bBgmOn ? 1 : 0;
  f.sfxOn = m_bSfxOn ? 1 : 0;
  f.userData17 = m_nUserData[UserData::kGuideSupplyCrate];
  f.userData18 = m_nUserData[UserData::kGuideUberGauge];
  for (int i = 0; i < 11; ++i) f.userData23to33[i] = m_nUserData[UserData::kGuideThief + i];
  f.userData34 = m_nUserData[UserData::kGuideStage3_3];
  f.linked = m_bFacebookLinked ? 1 : 0;
  if (f.linked) {
    // strnlen stops at 255 bytes, the most the file's length byte can hold, even if the buffer had
    // no terminator.
    f.faceId.assign(g_pFaceID, strnlen(g_pFaceID, GAME_DATA_FILE::kTextCap));
    f.faceName.assign(g_pFaceName, strnlen(g_pFaceName, GAME_DATA_FILE::kTextCap));
  }
  std::vector<uint8_t> bytes = BuildGameDataFile(f);
  write(kGameData, bytes);
}

void GameApp::GameLoadData() {
  long size = 0;
  char* raw = readDataToFile(kGameData, &size);
  GAME_DATA_FILE f;
  GameDataError err = GameDataError::Short;
  size_t used = 0;
  if (raw) {
    err = ParseGameDataFile(reinterpret_cast<const uint8_t*>(raw), static_cast<size_t>(size), f, &used);
    if (err == GameDataError::Short)
      eng::log("GameLoadData: save file refused (%s, %ld bytes); starting from the defaults",
               GameDataErrorText(err), size);
    // Whatever of it is not taken up would be gone with the next save.
    if (size > 0 && (err != GameDataError::Ok || !linkWordUsable(f))) KeepRefusedSave(kGameData, raw, size);
    // The buffer belongs to this method. From here on the pointer is only tested for null, to tell
    // a missing file from one that was read.
    delete[] raw;
  }
  // A missing file and one too short for the fixed words both start a new game: 10000 gold, 2000
  // medals, stage code 1, sound on.
  if (!raw || err == GameDataError::Short) {
    for (int i = UserData::kTutorialDone; i <= UserData::kItem9Count; ++i) m_nUserData[i] = 0;
    m_nUserData[UserData::kGold] = 10000;
    m_nUserData[UserData::kMedals] = 2000;
    for (int i = UserData::kTermsAgreed; i <= UserData::kPlaysSinceOffer; ++i) m_nUserData[i] = 0;
    m_bBgmOn = true;
    m_bSfxOn = true;
    m_nUserData[UserData::kGuideSupplyCrate] = 0;
    m_nUserData[UserData::kGuideUberGauge] = 0;
    for (int i = UserData::kGuideThief; i <= UserData::kGuideStage3_3; ++i) m_nUserData[i] = 0;
    m_bFacebookLinked = false;
    m_nStageSel[StageSel::kCode] = 1;
    // Writes over the save file at once, which is why a refused file goes to KeepRefusedSave
    // first.
    GameSaveData();
    return;
  }
  eng::log("GameLoadData");
  // A save that can be read is never replaced: the player's identity lives in it.
  if (err == GameDataError::TrailingBytes)
    eng::log("GameLoadData: %ld bytes after the last field ignored", size - static_cast<long>(used));
  for (int i = UserData::kTutorialDone; i <= UserData::kMedals; ++i) m_nUserData[i] = f.userData0to10[i];
  m_bFacebookMode = f.facebookMode != 0;
  // A bad stage code costs only the selection, which falls back to 1; the rest of the save is
  // still taken up.
  if (IsValidStageCode(f.stageCode)) {
    m_nStageSel[StageSel::kCode] = f.stageCode;
  } else {
    eng::log("GameLoadData: saved stage code %d is not a stage; using 1", f.stageCode);
    m_nStageSel[StageSel::kCode] = 1;
  }
  for (int i = 0; i < 3; ++i) m_nUserData[UserData::kTermsAgreed + i] = f.userData11to13[i];
  // Any nonzero word counts as on here, unlike the link word, which must be exactly 1.
  m_bBgmOn = f.bgmOn != 0;
  m_bSfxOn = f.sfxOn != 0;
  m_nUserData[UserData::kGuideSupplyCrate] = f.userData17;
  m_nUserData[UserData::kGuideUberGauge] = f.userData18;
  for (int i = 0; i < 11; ++i) m_nUserData[UserData::kGuideThief + i] = f.userData23to33[i];
  m_nUserData[UserData::kGuideStage3_3] = f.userData34;
  // The flag becomes true only once an id has been copied to g_pFaceID, so GameSaveData does not
  // write a link without one after a load.
  m_bFacebookLinked = restoreLink(f, err);
}

void GameApp::GameSaveStageData() {
  eng::log("GameSaveStageData");
  std::vector<uint8_t> bytes = BuildStageDataFile(m_vtStage);
  write(kStageData, bytes);
}

void GameApp::SaveSaveWeaponInfo() {
  WeaponGrid grid;
  for (int row = 0; row < kCacheWeaponRows; ++row)
    for (int id = 0; id < kWeapons; ++id) grid[row][id] = m_nWeaponState[row][id];
  std::vector<uint8_t> bytes = BuildWeaponFile(grid);
  write(kWeaponData, bytes);
}
