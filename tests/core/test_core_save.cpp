/*
 * Checks the save files byte by byte and then through the loader. GameSaveData writes 33
 * little-endian words, 132 bytes, and for a linked account adds two texts, each behind a length
 * byte. GameLoadData reads the same layout, and when the file is missing or shorter than the words
 * it sets the defaults and writes them out at once. The stage and weapon files use byte counts
 * followed by records. Two sets of file helpers, the plain ones and those in Tav::Util, reach the
 * same files in the writable folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "core/FileUtil.h"
#include "core/GameApp.h"
#include "core/GameDataFile.h"
#include "core/Util.h"
#include "net/NetGlobals.h"
#include "support/CoreFixture.h"

namespace {

// On a POSIX system a backslash is an ordinary character, so this is one file name directly in the
// writable folder, not a file inside a "data" folder.
constexpr const char* kGameData = "data\\GameData";

// Joins four bytes, lowest first, whatever the byte order of the machine. The work is done
// unsigned so that a high byte of 0x80 or more can be shifted safely; FF FF FF FF comes out as -1.
// The caller must make sure that off + 3 is inside the vector.
int32_t word(const std::vector<uint8_t>& b, size_t off) {
  uint32_t u = uint32_t{b[off]} | uint32_t{b[off + 1]} << 8 | uint32_t{b[off + 2]} << 16 | uint32_t{b[off + 3]} << 24;
  return static_cast<int32_t>(u);
}

class SaveTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // The id and name buffers are globals that outlive a test, and loading an unlinked save leaves
    // them as they are, so old text would show up in the next test.
    memset(g_pFaceID, 0, sizeof g_pFaceID);
    memset(g_pFaceName, 0, sizeof g_pFaceName);
  }
  // A 132-byte save whose words are all `fill`, with the given words set.
  static std::vector<uint8_t> saveWords(std::initializer_list<std::pair<size_t, int32_t>> words, int32_t fill = 0) {
    std::vector<uint8_t> b(132);
    auto put = [&](size_t off, int32_t v) {
      for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    // The fill goes first so that the words given by the caller win.
    for (size_t off = 0; off < 132; off += 4) put(off, fill);
    for (auto [off, v] : words) put(off, v);
    return b;
  }
  void expectDefaults(GameApp& a) {
    EXPECT_EQ(a.m_nUserData[UserData::kGold], 10000);
    EXPECT_EQ(a.m_nUserData[UserData::kMedals], 2000);
    for (int i : {0, 1, 8, 11, 13, 17, 18, 23, 33, 34}) EXPECT_EQ(a.m_nUserData[i], 0) << i;
    EXPECT_TRUE(a.m_bBgmOn);
    EXPECT_TRUE(a.m_bSfxOn);
    EXPECT_FALSE(a.m_bFacebookLinked);
    EXPECT_EQ(a.m_nStageSel[StageSel::kCode], 1);
  }
};

TEST_F(SaveTest, FirstLaunchWritesTheDefaultsAtOnce) {
  GameApp& a = app();
  // The defaults do not touch this flag, which is why the word at offset 44 is expected to be 1
  // below.
  a.m_bFacebookMode = true;  // kept as it is
  a.GameLoadData();
  expectDefaults(a);
  EXPECT_TRUE(a.m_bFacebookMode);
  std::vector<uint8_t> b = readSave(kGameData);
  ASSERT_EQ(b.size(), 132u);
  const std::pair<size_t, int32_t> words[] = {{36, 10000}, {40, 2000}, {44, 1}, {48, 1}, {64, 1}, {68, 1}, {128, 0}};
  for (auto [off, v] : words) EXPECT_EQ(word(b, off), v) << off;
  EXPECT_EQ(word(b, 0), 0);
  struct stat st;
  ASSERT_EQ(stat((writableDir() + kGameData).c_str(), &st), 0);
  // The save must be readable and writable by its owner alone, and no temporary file may stay
  // beside it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(writableDir() + kGameData + ".tmp"));
}

TEST_F(SaveTest, EveryFieldGoesToItsOffsetAndBack) {
  GameApp& a = app();
  // Each slot gets a different number, so two swapped offsets cannot cancel out. Slot 10 sits at 4
  // * 10 = 40, but slot 11 is at 52, because the words at 44 and 48 hold the mode flag and the
  // stage code.
  for (int i = 0; i < GameApp::kUserData; ++i) a.m_nUserData[i] = 100 + i;
  a.m_bFacebookMode = true;
  a.m_nStageSel[StageSel::kCode] = 57;
  a.m_bBgmOn = false;
  a.m_bSfxOn = true;
  a.GameSaveData();
  std::vector<uint8_t> b = readSave(kGameData);
  ASSERT_EQ(b.size(), 132u);
  const struct {
    size_t off;
    int32_t value;
  } fields[] = {{0, 100},  {40, 110}, {44, 1},   {48, 57},  {52, 111}, {60, 113}, {64, 0},
                {68, 1},   {72, 117}, {76, 118}, {80, 123}, {120, 133}, {124, 134}, {128, 0}};
  for (const auto& f : fields) EXPECT_EQ(word(b, f.off), f.value) << f.off;

  // A new object makes sure that the values checked next come from the file and not from memory.
  dropApp();
  GameApp& again = app();
  again.GameLoadData();
  for (int i : {0, 5, 10, 11, 13, 17, 18, 23, 30, 33, 34}) EXPECT_EQ(again.m_nUserData[i], 100 + i) << i;
  for (int i : {14, 15, 16, 19, 20, 21, 22, 35, 36}) EXPECT_EQ(again.m_nUserData[i], 0) << i;  // not saved
  EXPECT_TRUE(again.m_bFacebookMode);
  EXPECT_FALSE(again.m_bBgmOn);
  EXPECT_TRUE(again.m_bSfxOn);
  EXPECT_EQ(again.m_nStageSel[StageSel::kCode], 57);
}

TEST_F(SaveTest, LinkedAccountKeepsItsIdAndNickname) {
  GameApp& a = app();
  a.m_bFacebookLinked = true;
  strcpy(g_pFaceID, "70412");
  strcpy(g_pFaceName, "Kim");
  a.GameSaveData();
  std::vector<uint8_t> b = readSave(kGameData);
  // 132 + (1 + 5) + (1 + 3) = 142: the texts are stored without a terminator.
  ASSERT_EQ(b.size(), 142u);
  EXPECT_EQ(word(b, 128), 1);
  EXPECT_EQ(b[132], 5);
  EXPECT_EQ(std::string(b.begin() + 133, b.begin() + 138), "70412");
  EXPECT_EQ(b[138], 3);
  EXPECT_EQ(std::string(b.begin() + 139, b.end()), "Kim");

  // Junk in both buffers shows that the loader adds the terminator itself: five characters, a zero
  // at index 5, and the 'x' at index 6 untouched.
  memset(g_pFaceID, 'x', sizeof g_pFaceID);
  memset(g_pFaceName, 'y', sizeof g_pFaceName);
  a.m_bFacebookLinked = false;
  a.GameLoadData();
  EXPECT_TRUE(a.m_bFacebookLinked);
  EXPECT_STREQ(g_pFaceID, "70412");
  EXPECT_STREQ(g_pFaceName, "Kim");
  EXPECT_EQ(g_pFaceID[6], 'x');  // the rest of the buffer stays as it was
}

TEST_F(SaveTest, LongTextsAreCutToTheirLengthByteNotWrapped) {
  GameApp& a = app();
  a.m_bFacebookLinked = true;
  // With no zero in the buffer, the saver must stop at its end. A length of 256 would wrap to 0 in
  // one byte, so 255 characters are kept and one is dropped.
  memset(g_pFaceID, 'a', sizeof g_pFaceID);  // 256 bytes, no terminator
  memset(g_pFaceName, 0, sizeof g_pFaceName);
  a.GameSaveData();
  std::vector<uint8_t> b = readSave(kGameData);
  ASSERT_EQ(b.size(), 132u + 1 + 255 + 1);
  EXPECT_EQ(b[132], 255);
  // The empty name still takes its length byte, 0. Without it the loader would have nothing to
  // read for the second text.
  EXPECT_EQ(b[132 + 1 + 255], 0);
  a.GameLoadData();
  // 255 characters and the terminator fill the 256-byte buffer exactly.
  EXPECT_EQ(strlen(g_pFaceID), 255u);
}

TEST_F(SaveTest, ASaveTooShortForItsWordsCountsAsMissing) {
  const struct {
    const char* name;
    std::vector<uint8_t> file;
  } cases[] = {{"empty", {}}, {"short", std::vector<uint8_t>(131, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    putSave(kGameData, c.file);
    clearLog();
    GameApp& a = app();
    // A value other than the default proves that the loader overwrites what was in memory. 131
    // bytes is the longest file that still counts as too short.
    a.m_nUserData[UserData::kGold] = 5;
    a.GameLoadData();
    expectDefaults(a);
    EXPECT_TRUE(logContains("shorter than 132 bytes"));
    EXPECT_EQ(readSave(kGameData).size(), 132u);  // the defaults replaced it
  }
}

// A code is (world - 1) * 10 + stage, so 11 is world 2, stage 1, and 69 is world 7, stage 9. 10,
// 60 and 70 fail because their last digit is 0, while 1000001 ends in a valid digit and can be
// refused only by the upper limit.
TEST_F(SaveTest, AStageCodeThatIsNoStageFallsBackToOne) {
  const struct {
    int32_t saved, loaded;
  } cases[] = {{1, 1}, {9, 9}, {11, 11}, {69, 69}, {0, 1}, {10, 1}, {60, 1}, {70, 1}, {-4, 1}, {1000001, 1}};
  for (const auto& c : cases) {
    putSave(kGameData, saveWords({{48, c.saved}, {36, 4321}}));
    app().GameLoadData();
    EXPECT_EQ(app().m_nStageSel[StageSel::kCode], c.loaded) << c.saved;
    EXPECT_EQ(app().m_nUserData[UserData::kGold], 4321);  // the rest of the file is still taken
  }
}

TEST_F(SaveTest, FlagWordsReadTrueWhenNotZero) {
  // The file ends right after its words. Taking the 2 at offset 128 as linked would send the
  // loader looking for texts that are not there.
  putSave(kGameData, saveWords({{44, 7}, {64, -1}, {68, 0}, {128, 2}, {48, 5}}));
  GameApp& a = app();
  a.GameLoadData();
  EXPECT_TRUE(a.m_bFacebookMode);
  EXPECT_TRUE(a.m_bBgmOn);
  EXPECT_FALSE(a.m_bSfxOn);
  EXPECT_FALSE(a.m_bFacebookLinked);  // only a word of exactly 1 links, and it carries the id
  EXPECT_EQ(g_pFaceID[0], 0);
}

TEST_F(SaveTest, StageFileKeepsEveryWorldUpToTheLastOne) {
  GameApp& a = app();
  a.m_vtStage[0].push_back(ST_STAGE_INFO{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  a.m_vtStage[2].push_back(ST_STAGE_INFO{-1, 1, 6, 1, 0, 1, 0, 260, 0, 0});
  a.m_vtStage[2].push_back(ST_STAGE_INFO{0, 1, 0, 2, 0, 1, 0, 270, 0, 0});
  a.GameSaveStageData();
  std::vector<uint8_t> b = readSave("data\\GameStageData");
  // A stage record is ten words, 40 bytes. The first byte is the number of the last world that has
  // records, and each world up to it has its own count byte, even when that count is 0.
  ASSERT_EQ(b.size(), 1u + (1 + 40) + 1 + (1 + 80));
  EXPECT_EQ(b[0], 3);  // world 2 is empty but world 3 is not lost
  EXPECT_EQ(b[1], 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(word(b, 2 + 4 * i), i + 1);
  EXPECT_EQ(b[42], 0);
  EXPECT_EQ(b[43], 2);
  // World 3 starts with its count at 43, so its records begin at 44 and 84. Adding 28 reaches the
  // eighth word of the first, adding 12 the fourth word of the second.
  EXPECT_EQ(word(b, 44), -1);
  EXPECT_EQ(word(b, 44 + 28), 260);
  EXPECT_EQ(word(b, 84 + 12), 2);
  EXPECT_TRUE(logContains("GameSaveStageData"));

  for (auto& list : a.m_vtStage) list.clear();
  // With no records at all, the file shrinks to a single zero byte.
  a.GameSaveStageData();
  EXPECT_EQ(readSave("data\\GameStageData"), std::vector<uint8_t>{0});
}

TEST_F(SaveTest, WeaponFileHoldsTheOwnedWeaponsInIdOrder) {
  GameApp& a = app();
  a.m_nWeaponState[WeaponState::kOwned][5] = 1;
  a.m_nWeaponState[WeaponState::kOwned][0] = 1;
  a.m_nWeaponState[WeaponState::kEquipped][5] = 1;
  a.m_nWeaponState[WeaponState::kTier][5] = 2;
  a.m_nWeaponState[WeaponState::kPower][5] = 9;
  a.m_nWeaponState[WeaponState::kReload][5] = 0x104;  // only the low byte is kept
  a.m_nWeaponState[WeaponState::kMagazine][5] = 6;
  a.m_nWeaponState[WeaponState::kPower][7] = 3;  // not owned: not written
  a.SaveSaveWeaponInfo();
  // A count of 2, then seven bytes for each weapon: id, owned, equipped, tier, power, reload,
  // magazine. 0x104 is stored as 4.
  const std::vector<uint8_t> expected = {2, 0, 1, 0, 0, 0, 0, 0, 5, 1, 1, 2, 9, 4, 6};
  EXPECT_EQ(readSave("data\\SaveWeapon"), expected);
}

TEST_F(SaveTest, FileHelpersReportWhatTheyCould) {
  // Starting at -1 shows that a failed read sets the size to 0 itself instead of leaving it alone.
  long size = -1;
  EXPECT_EQ(readDataToFile("data\\none", &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(logContains("Util::readDataToFile(1) file open fail!!"));
  char bytes[] = "abc";
  EXPECT_EQ(WriteFileToData("data\\x", bytes, 3), 1);
  // Despite its name this reads. The buffer comes from new[] and belongs to the caller, and it is
  // not a terminated string, so the size has to travel with it.
  char* back = readDataToFile("data\\x", &size);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(memcmp(back, "abc", 3), 0);
  delete[] back;
  // A folder that cannot take the file: the write fails, says so, and the old file stays.
  eng::files::setWritableDir(writableDir() + "no-such-dir/");
  EXPECT_EQ(WriteFileToData("data\\x", bytes, 3), 0);
  EXPECT_TRUE(logContains("write failed"));
}

TEST_F(SaveTest, TavFileHelpersBehaveTheSameWithTheirOwnLogLines) {
  long size = -1;
  EXPECT_EQ(Tav::Util::ReadDataToFile("data\\none", &size), nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_TRUE(logContains("Tav::Util::ReadDataToFile() file open fail!!"));
  char bytes[] = "xyz9";
  EXPECT_EQ(Tav::Util::writeFileToData("data\\t", bytes, 4), 1);
  char* back = Tav::Util::ReadDataToFile("data\\t", &size);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(memcmp(back, "xyz9", 4), 0);
  delete[] back;
  // Same file as the plain helpers see.
  back = readDataToFile("data\\t", &size);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(size, 4);
  delete[] back;
}

}  // namespace
