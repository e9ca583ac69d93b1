// Saves and tables that a crash, a full disk or a careless user left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "core/GameApp.h"
#include "net/NetGlobals.h"
#include "support/CoreFixture.h"
#include "support/TableBuilder.h"

namespace {

namespace fs = std::filesystem;
// On POSIX the backslash is an ordinary character, so this is one file name directly in the
// writable folder and not a file in a folder called data.
constexpr const char* kGameData = "data\\GameData";
constexpr const char* kRefused = "data\\GameData.refused";
// 3 GiB, or 3221225472 bytes, which does not fit a signed 32-bit size. The shift is done in
// uintmax_t because it would overflow an int.
constexpr std::uintmax_t kHuge = std::uintmax_t{3} << 30;
enum class Aside { Nothing, SameBytes, HugeFile, Folder, Pipe };

class BadFilesTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // These buffers are globals outside GameApp, so a new app would not clear an id or name left
    // there by an earlier test.
    memset(g_pFaceID, 0, sizeof g_pFaceID);
    memset(g_pFaceName, 0, sizeof g_pFaceName);
  }
  // A 132-byte save with gold 4321 and the given link word, then `tail`.
  static std::vector<uint8_t> save(int32_t link, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> b(132, 0);
    // Stores a word with its low byte first: 4321 is 0x10E1 and becomes e1 10 00 00. The cast to
    // unsigned comes before the shift so that -1 gives four ff bytes.
    auto put = [&](size_t off, int32_t v) {
      for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    put(36, 4321);
    put(44, 1);  // the terms and the sound words stay readable too
    put(48, 23);
    // The link word fills the last 4 of the 132 bytes, so the linked texts, if there are any,
    // start right behind it at 132.
    put(128, link);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  }
  // Each text is a length byte followed by its characters, without a terminator. "guest-7" and
  // "Guest7" take 1 + 7 + 1 + 6 = 15 bytes.
  static std::vector<uint8_t> text(const std::string& id, const std::string& name) {
    std::vector<uint8_t> t{static_cast<uint8_t>(id.size())};
    t.insert(t.end(), id.begin(), id.end());
    t.push_back(static_cast<uint8_t>(name.size()));
    t.insert(t.end(), name.begin(), name.end());
    return t;
  }
  std::string path(const std::string& name) { return writableDir() + name; }
  unsigned mode(const std::string& name) {
    struct stat st{};
    // A missing file gives 0, which cannot pass for the 0600 that the tests expect.
    if (stat(path(name).c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
};

TEST_F(BadFilesTest, MainSaveOutcomes) {
  const std::vector<uint8_t> linkedWithTail = [] {
    std::vector<uint8_t> t = text("guest-7", "Guest7");
    t.insert(t.end(), {0xde, 0xad, 0xbf});
    return save(1, t);
  }();
  // There are two kinds of damage. If the words cannot be read, first-launch values apply and a
  // new 132-byte save takes the file's place. If only the part from the link word on is wrong,
  // gold and stage still come from the file, which stays as it was. In both kinds the refused file
  // is also kept aside.
  const struct Case {
    const char* name;
    std::function<void()> put;
    const char* logged;
    bool defaults;        // first-launch values instead of the file's
    bool linked;
    const char* faceId;   // when linked
    long sizeAfter;       // the file's size afterwards
    bool untouched;       // the file is still what was put there
    Aside aside;          // what lies in "data\GameData.refused" afterwards
  } cases[] = {
      {"a folder", [&] { fs::create_directory(path(kGameData)); },
       "is not a regular file", true, false, "", 132, false, Aside::Folder},
      {"a pipe", [&] { ASSERT_EQ(mkfifo(path(kGameData).c_str(), 0600), 0); },
       "is not a regular file", true, false, "", 132, false, Aside::Pipe},
      {"a huge file",
       [&] {
         putSave(kGameData, {1, 2, 3});
         fs::resize_file(path(kGameData), kHuge);  // sparse: no disk used
       },
       "more than the", true, false, "", 132, false, Aside::HugeFile},
      {"bytes after the last field", [&] { putSave(kGameData, linkedWithTail); },
       "3 bytes after the last field ignored", false, true, "guest-7", 132 + 15 + 3, true, Aside::SameBytes},
      {"a link word of 2", [&] { putSave(kGameData, save(2)); },
       "link word 2 is neither 0 nor 1", false, false, "", 132, true, Aside::SameBytes},
      {"a link word of -1 with texts", [&] { putSave(kGameData, save(-1, text("x", "y"))); },
       "link word -1 is neither 0 nor 1", false, false, "", 136, true, Aside::SameBytes},
      {"linked with an empty id", [&] { putSave(kGameData, save(1, text("", "Kim"))); },
       "linked without an id", false, false, "", 132 + 5, true, Aside::SameBytes},
      {"linked, the id past the end", [&] { putSave(kGameData, save(1, {9, 'a', 'b'})); },
       "runs past the end", false, false, "", 135, true, Aside::SameBytes},
      {"shorter than the words", [&] { putSave(kGameData, std::vector<uint8_t>(131, 7)); },
       "shorter than 132 bytes", true, false, "", 132, false, Aside::SameBytes},
      {"a sound save", [&] { putSave(kGameData, save(0)); }, "GameLoadData", false, false, "", 132, true,
       Aside::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all() also clears a folder or a pipe, and does not mind if nothing is there.
    fs::remove_all(path(kGameData));
    c.put();
    // Read before the load, because GameLoadData() may replace the file.
    std::vector<uint8_t> before = readSave(kGameData);
    // Without this check, two failed reads would compare as equal empty lists further down.
    if (c.aside == Aside::SameBytes) ASSERT_FALSE(before.empty());
    clearLog();
    // Drops the app so that gold or a link loaded for the preceding row cannot pass for this row's
    // result.
    dropApp();
    GameApp& a = app();
    a.GameLoadData();
    EXPECT_TRUE(logContains(c.logged));
    EXPECT_EQ(a.m_nUserData[UserData::kGold], c.defaults ? 10000 : 4321);
    EXPECT_EQ(a.m_nStageSel[StageSel::kCode], c.defaults ? 1 : 23);
    EXPECT_EQ(static_cast<bool>(a.m_bFacebookLinked), c.linked);
    if (c.linked) EXPECT_STREQ(g_pFaceID, c.faceId);
    EXPECT_EQ(static_cast<long>(fs::file_size(path(kGameData))), c.sizeAfter);
    if (c.untouched) EXPECT_EQ(readSave(kGameData), before);
    // symlink_status() looks at the entry without opening it or following a link, so a pipe cannot
    // block the test. A missing file is reported as a type of its own.
    const fs::file_status kept = fs::symlink_status(path(kRefused));
    switch (c.aside) {
      case Aside::Nothing: EXPECT_FALSE(fs::exists(kept)); break;
      case Aside::Folder: EXPECT_TRUE(fs::is_directory(kept)); break;
      case Aside::Pipe: EXPECT_TRUE(fs::is_fifo(kept)); break;
      // Only the size is compared; reading the content would mean going through 3 GiB of zeros.
      case Aside::HugeFile: EXPECT_EQ(fs::file_size(path(kRefused)), kHuge); break;
      case Aside::SameBytes: EXPECT_EQ(readSave(kRefused), before); break;
    }
    if (c.aside != Aside::Nothing) EXPECT_EQ(mode(kRefused), 0600u);
    // The bytes may be the player's: the log names the copy, never what it holds.
    if (c.aside != Aside::Nothing) EXPECT_TRUE(logContains("kept as data\\GameData.refused"));
    EXPECT_FALSE(logContains("guest-7"));
    fs::remove_all(path(kGameData));
    // A copy left here would make the next row's refused save go to a name ending in ".2", as the
    // test below shows.
    fs::remove_all(path(kRefused));
  }
}

TEST_F(BadFilesTest, AnOversizedSaveKeepsThePlayerAsideAndLaterRefusalsDoNotReplaceIt) {
  const std::vector<uint8_t> player = save(1, text("fb-70412", "Kim"));
  std::vector<uint8_t> oversized = player;
  // The cap is 1048576 bytes and the file has 1048577. It still begins with a complete, linked
  // save, so the size alone is the reason to refuse it.
  oversized.resize((size_t{1} << 20) + 1, 0x5a);  // one byte past the read cap
  putSave(kGameData, oversized);
  clearLog();
  app().GameLoadData();
  EXPECT_TRUE(logContains("more than the"));
  EXPECT_EQ(app().m_nUserData[UserData::kGold], 10000);  // the first-launch defaults
  EXPECT_EQ(readSave(kGameData).size(), 132u);
  // The whole file must be kept, padding included, so that the player's data at its start can
  // still be recovered.
  EXPECT_EQ(readSave(kRefused), oversized);
  EXPECT_EQ(mode(kRefused), 0600u);
  EXPECT_FALSE(logContains("fb-70412"));

  // A second refused save goes next to the first one.
  putSave(kGameData, std::vector<uint8_t>(7, 1));
  dropApp();
  app().GameLoadData();
  // The first copy holds the player's real save. Overwriting it with the 7 useless bytes of the
  // second refusal would lose that save for good.
  EXPECT_EQ(readSave(kRefused), oversized);
  EXPECT_EQ(readSave(std::string(kRefused) + ".2"), std::vector<uint8_t>(7, 1));
  EXPECT_EQ(mode(std::string(kRefused) + ".2"), 0600u);
}

TEST_F(BadFilesTest, AStaleTemporaryFileGivesNoLooserSave) {
  // The name under which a save is written before it takes its final place; a crash can leave such
  // a file behind.
  const std::string tmp = std::string(kGameData) + ".tmp";
  for (bool asLink : {false, true}) {
    SCOPED_TRACE(asLink ? "a link to another file" : "a 0666 file");
    // Removes the save of the first round, so that the mode checked below belongs to a newly made
    // file.
    fs::remove(path(kGameData));
    const std::string other = path("elsewhere");
    putSave("elsewhere", {'k', 'e', 'e', 'p'});
    if (asLink) {
      // A writer that simply opened the temporary name would follow this link and overwrite
      // "elsewhere"; the last check of the loop would notice.
      fs::create_symlink(other, path(tmp));
    } else {
      putSave(tmp, {9, 9, 9});
      // chmod() is not subject to the umask, so the file really has 0666 whatever the test was
      // started with.
      ASSERT_EQ(chmod(path(tmp).c_str(), 0666), 0);
    }
    app().GameSaveData();
    EXPECT_EQ(mode(kGameData), 0600u);
    EXPECT_EQ(readSave(kGameData).size(), 132u);
    // Checks the entry itself, so a link left behind would count even if its target were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path(tmp))));
    EXPECT_EQ(readSave("elsewhere"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
  }
}

TEST_F(BadFilesTest, TablesThatAreNoFilesLeaveTheirTablesEmpty) {
  const struct {
    const char* file;
    std::function<void(GameApp&)> load;
    std::function<size_t(GameApp&)> rows;
    const char* logged;
  } cases[] = {
      {"data/Item.dat", [](GameApp& a) { a.LoadItemInfo(); }, [](GameApp& a) { return a.m_vtItemInfo.size(); },
       "File Data ERROR"},
      {"data/TextData.dat", [](GameApp& a) { a.LoadTextData(); }, [](GameApp& a) { return a.m_vtText.size(); },
       "ERROR = File Open Fail"},
  };
  for (const auto& c : cases) {
    for (bool folder : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (folder ? " as a folder" : " huge"));
      const std::string full = assetRoot() + c.file;
      fs::remove_all(full);
      if (folder) {
        fs::create_directory(full);
      } else {
        // Starts with a well-formed table and is then stretched to 2 GiB, one byte more than a
        // signed 32-bit size can hold. The refusal is therefore due to the size and not to the
        // header.
        putAsset(c.file, TableBuilder(1).group(0).bytes());
        fs::resize_file(full, std::uintmax_t{1} << 31);
      }
      clearLog();
      GameApp& a = app();
      c.load(a);
      EXPECT_EQ(c.rows(a), 0u);
      EXPECT_TRUE(logContains(c.logged));
      // Two messages are expected: the loader's own, checked above, and the reason why the file
      // could not be read, which depends on the form.
      EXPECT_TRUE(logContains(folder ? "is not a regular file" : "more than the"));
      fs::remove_all(full);
    }
  }
}

}  // namespace
