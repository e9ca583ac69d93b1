/*
 * Checks how the binary tables are parsed, loaded and looked up. A file is a two-byte group count,
 * then for each group a two-byte record count and records of fixed size; the builder helpers write
 * such files as assets. The weapon table is loaded while GameApp is built, so its asset must exist
 * before app(), while the other four wait for their Load call. Lookups return pointers into the
 * loaded vectors or null, and the star functions work on top of them. Damaged files must give the
 * whole records before the break and a log line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/DataTables.h"
#include "core/GameApp.h"
#include "support/CoreFixture.h"
#include "support/TableBuilder.h"

namespace {

// Sets just the two bytes that a weapon lookup compares, id at 1 and level at 28.
RecordBytes weaponRecord(uint8_t id, uint8_t level) {
  RecordBytes r(65);
  r.u8(1, id).u8(28, level);
  return r;
}

// The six scores are multiples of the first: first = 10 gives 10, 20, 30, 40, 50, 60, so the
// expected number of stars is easy to work out.
RecordBytes starRecord(uint8_t stage, int32_t first) {
  RecordBytes r(29);
  r.u8(0, stage);
  for (int k = 0; k < 6; ++k) r.i32(1 + 4 * k, first * (k + 1));
  return r;
}

// One id byte, then 255 bytes for the text with its terminator.
RecordBytes textRecord(uint8_t id, const std::string& text) {
  RecordBytes r(256);
  r.u8(0, id).text(1, text);
  return r;
}

class TablesTest : public CoreFixture {};

TEST_F(TablesTest, WeaponRecordFieldsSitAtTheirOffsets) {
  RecordBytes r(65);
  r.fill(0, 65, 0xEE);  // reserved bytes must not leak into fields
  r.u8(1, 7).u8(2, 3).u8(28, 4).u8(29, 201).i32(30, 123456).f32(34, 0.125f).f32(38, 2.5f).i32(42, -7)
      .u8(46, 45).i32(47, 999999).i32(51, 6).u8(55, 2).i32(56, 15000).u8(60, 40);
  putAsset("data/Weapon.dat", TableBuilder(1).group(1).record(r).bytes());
  // Both id and level must match. The two lookups at the end each get one of them wrong, and there
  // is no nearest match.
  const ST_WEAPON_INFO* w = app().GetWeaponInfo(7, 4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(memcmp(w, r.bytes().data(), 65), 0);  // copied byte for byte
  // The unary plus makes a copy. The struct is packed to match the file, with four-byte fields at
  // odd offsets, and the test macros take their arguments by reference, which must not bind to
  // such a field.
  EXPECT_EQ(+w->nSlotKind, 3);
  EXPECT_EQ(+w->nPower, 201);
  EXPECT_EQ(+w->nPowerPrice, 123456);
  EXPECT_FLOAT_EQ(+w->fFireSpeed, 0.125f);
  EXPECT_FLOAT_EQ(+w->fReloadTime, 2.5f);
  EXPECT_EQ(+w->nReloadPrice, -7);
  EXPECT_EQ(+w->nMagazine, 45);
  EXPECT_EQ(+w->nMagazinePrice, 999999);
  EXPECT_EQ(+w->nFireCount, 6);
  EXPECT_EQ(+w->nBonus, 2);
  EXPECT_EQ(+w->nGoldPrice, 15000);
  EXPECT_EQ(+w->nMedalPrice, 40);
  EXPECT_EQ(app().GetWeaponInfo(7, 3), nullptr);
  EXPECT_EQ(app().GetWeaponInfo(4, 4), nullptr);
}

TEST_F(TablesTest, ZombieItemStarAndTextFieldsSitAtTheirOffsets) {
  RecordBytes z(36);
  // 54321 and 65000 are above 32767, so reading these fields as signed 16-bit numbers would turn
  // them negative.
  z.fill(0, 36, 0xEE).u16(0, 888).u8(27, 12).u8(28, 3).u16(29, 54321).u8(31, 9).u8(32, 40).u16(33, 65000).u8(35, 77);
  RecordBytes item(87);
  // The zero bytes are set by hand right after each text: "Refill" fills 5 to 10 and ends at 11,
  // "Fills it up" fills 26 to 36 and ends at 37.
  item.u8(0, 6).u16(1, 4321).text(5, "Refill").u8(11, 0).text(26, "Fills it up").u8(37, 0);
  RecordBytes star(29);
  star.u8(0, 3).i32(1, 100).i32(5, 200).i32(9, 300).i32(13, 400).i32(17, 500).i32(21, 600).u16(27, 4242);
  putAsset("data/zombie.dat", TableBuilder(1).group(1).record(z).bytes());
  putAsset("data/Item.dat", TableBuilder(1).group(1).record(item).bytes());
  putAsset("data/StageStar.dat", TableBuilder(1).group(1).record(star).bytes());
  putAsset("data/TextData.dat", TableBuilder(1).group(1).record(textRecord(200, "Hello %s")).bytes());
  GameApp& a = app();
  a.LoadZombieInfo();
  a.LoadItemInfo();
  a.LoadStarInfo();
  a.LoadTextData();

  const ST_ZOMBIE_INFO* zi = a.GetZombieInfo(888);
  ASSERT_NE(zi, nullptr);
  EXPECT_EQ(memcmp(zi, z.bytes().data(), 36), 0);
  EXPECT_EQ(+zi->nDamage, 12);
  EXPECT_EQ(+zi->nAttackTime, 3);
  EXPECT_EQ(+zi->nHp, 54321);
  EXPECT_EQ(+zi->nDefence, 9);
  EXPECT_EQ(+zi->nWalkTime, 40);
  EXPECT_EQ(+zi->nReward, 65000);
  EXPECT_EQ(+zi->nExtra, 77);

  const ST_ITEM_INFO* ii = a.GetItemInfo(6);
  ASSERT_NE(ii, nullptr);
  EXPECT_EQ(+ii->nPrice, 4321);
  EXPECT_STREQ(ii->szName, "Refill");
  EXPECT_STREQ(ii->szDesc, "Fills it up");

  // Worlds count from 1, and the first group of the file is world 1. The second number is matched
  // against the stage byte in the record.
  const ST_STAR_INFO* si = a.GetStageStarInfo(1, 3);
  ASSERT_NE(si, nullptr);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(+si->nStarScore[k], 100 * (k + 1));
  EXPECT_EQ(+si->nStageValue, 4242);

  ASSERT_NE(a.GetTextData(200), nullptr);
  EXPECT_STREQ(a.GetTextData(200), "Hello %s");
  EXPECT_EQ(a.GetTextData(201), nullptr);
  EXPECT_EQ(a.GetItemInfo(5), nullptr);
}

TEST_F(TablesTest, NegativeCountsAndCutRecordsNeverReadPastTheData) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<int> levels;  // level bytes of the records read, in order
    bool cutLogged;
  };
  // Each record has id 1 and a level of its own, so the levels show which records survived and in
  // what order.
  const auto rec = [](uint8_t lv) { return weaponRecord(1, lv); };
  // A negative count reads nothing but is not a cut: with -5 records in the first group, parsing
  // goes on to the next one. The cut flag means that the data ended while a header or a record was
  // still expected. An empty file is not flagged, but a single byte is, being half a header.
  const Case cases[] = {
      {"negative group count", TableBuilder(-3).group(1).record(rec(0)).bytes(), {}, false},
      {"negative record count counts as 0", TableBuilder(2).group(-5).group(1).record(rec(2)).bytes(), {2}, false},
      {"record cut short", TableBuilder(1).group(2).record(rec(0)).record(rec(1)).cutTo(2 + 2 + 65 + 30).bytes(),
       {0}, true},
      {"group header missing", TableBuilder(2).group(1).record(rec(0)).bytes(), {0}, true},
      {"header only half there", std::vector<uint8_t>{0x01}, {}, true},
      {"empty file", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ST_WEAPON_INFO> out;
    TableParseResult r = ParseWeaponTable(c.file.data(), c.file.size(), out);
    // ASSERT, because the loop below indexes the expected levels by the size of the result.
    ASSERT_EQ(out.size(), c.levels.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].nLevel, c.levels[i]);
    EXPECT_EQ(r.cut, c.cutLogged);
  }
  // Through the reader, a cut file keeps the whole records and says where it ended.
  putAsset("data/Weapon.dat", cases[2].file);
  EXPECT_NE(app().GetWeaponInfo(1, 0), nullptr);
  EXPECT_EQ(app().GetWeaponInfo(1, 1), nullptr);
  // 2 bytes of group count + 2 of record count + 65 for the whole record = 69, the start of the
  // record that was cut. The 30 bytes of it that exist are dropped.
  EXPECT_TRUE(logContains("data/Weapon.dat: data ends inside a record at byte 69"));
}

TEST_F(TablesTest, TextsAndNamesEndInsideTheirFields) {
  RecordBytes item(87);
  // The name field covers 5 to 25 and the description starts at 26. With no zero in either, a
  // missing terminator would let the name run straight on into the description. The parser gives
  // up the last byte of each field instead: 21 becomes 20, 61 becomes 60, and 255 becomes 254 for
  // texts.
  item.u8(0, 1).fill(5, 21, 'N').fill(26, 61, 'D');
  RecordBytes text(256);
  text.u8(0, 9).fill(1, 255, 'T');
  std::vector<ST_ITEM_INFO> items;
  auto itemFile = TableBuilder(1).group(2).record(item).record(item).bytes();
  ParseItemTable(itemFile.data(), itemFile.size(), items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(strlen(items[0].szName), 20u);
  EXPECT_EQ(strlen(items[0].szDesc), 60u);
  std::vector<ST_TEXT_DATA> texts;
  auto textFile = TableBuilder(1).group(1).record(text).bytes();
  ParseTextTable(textFile.data(), textFile.size(), texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(strlen(texts[0].szText), 254u);
}

TEST_F(TablesTest, BackslashNBecomesALineBreak) {
  // In the source "\\n" is two characters, a backslash and an n, and the loader turns the pair
  // into one line break, so the text gets shorter. In the last case the first backslash is kept
  // and the second pairs with the n.
  const std::pair<std::string, std::string> cases[] = {
      {"one\\ntwo", "one\ntwo"},
      {"a\\nb\\nc", "a\nb\nc"},
      {"ends\\n", "ends\n"},
      {"lone \\ back", "lone \\ back"},
      {"\\\\n", "\\\n"},
  };
  // The builder writes just the headers here. The five records are appended by hand, and their ids
  // 0 to 4 match the case indexes used in the check.
  std::vector<uint8_t> file = TableBuilder(1).group(5).bytes();
  uint8_t id = 0;
  for (const auto& c : cases) {
    RecordBytes r = textRecord(id++, c.first);
    file.insert(file.end(), r.bytes().begin(), r.bytes().end());
  }
  putAsset("data/TextData.dat", file);
  app().LoadTextData();
  for (uint8_t i = 0; i < 5; ++i) EXPECT_STREQ(app().GetTextData(i), cases[i].second.c_str()) << int(i);
  // Loading again replaces the table instead of adding to it.
  app().LoadTextData();
  EXPECT_EQ(app().m_vtText.size(), 5u);
}

TEST_F(TablesTest, UnknownEnemyTakesTheFirstRecord) {
  EXPECT_EQ(app().GetZombieInfo(5), nullptr);  // empty table
  RecordBytes a(36), b(36);
  a.u16(0, 5).u16(29, 100);
  b.u16(0, 7).u16(29, 200);
  putAsset("data/zombie.dat", TableBuilder(1).group(2).record(a).record(b).bytes());
  app().LoadZombieInfo();
  EXPECT_EQ(+app().GetZombieInfo(7)->nHp, 200);
  // An id that is not in the table gives the first record, so callers get null only when the table
  // is empty. The order of records in the file therefore matters.
  EXPECT_EQ(+app().GetZombieInfo(1234)->nHp, 100);
}

TEST_F(TablesTest, StarsOfAScoreByStageCode) {
  TableBuilder file(8);
  for (int w = 0; w < 8; ++w) {
    file.group(9);
    // The one-star score is 1000 * world + stage, which makes every row different and shows at
    // once if a wrong world or stage is used.
    for (uint8_t s = 1; s <= 9; ++s) file.record(starRecord(s, 1000 * (w + 1) + s));
  }
  putAsset("data/StageStar.dat", file.bytes());
  app().LoadStarInfo();
  for (int w = 0; w < 7; ++w) EXPECT_EQ(app().m_vtStarInfo[w].size(), 9u);  // the eighth group is ignored
  EXPECT_TRUE(logContains("max = 8  FileSize = "));

  const int three = 3 * (3000 + 3);  // 3-star score of world 3, stage 3
  // Code 23 is world 3, stage 3, with steps of 3003. So 3002 gives 0, 3003 gives 1, 9008 gives 2,
  // 9009 gives 3, and anything from 18018 up stays at 6. Codes ending in 0, negative codes and 75,
  // which would be world 8, give 0 however high the score is.
  const struct {
    int code, score, stars;
  } cases[] = {
      {23, three, 3},        {23, 3003 - 1, 0},    {23, 3003, 1},       {23, 6 * 3003 + 50, 6},
      {23, three - 1, 2},    {1, 1001, 1},         {69, 7009 * 6, 6},   {20, 999999, 0},
      {70, 999999, 0},       {75, 999999, 0},      {-3, 999999, 0},     {0, 999999, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(app().GetStageStarInfo1(c.code, c.score), c.stars) << c.code << "/" << c.score;

  EXPECT_NE(app().GetStageStarInfo(7, 9), nullptr);
  EXPECT_EQ(app().GetStageStarInfo(0, 1), nullptr);
  EXPECT_EQ(app().GetStageStarInfo(8, 1), nullptr);
  // Stage 10 has no row, so the search ends with null instead of moving on to the next world.
  EXPECT_EQ(app().GetStageStarInfo(1, 10), nullptr);
}

TEST_F(TablesTest, AShortStarListGivesNoStars) {
  putAsset("data/StageStar.dat", TableBuilder(2).group(0).group(2).record(starRecord(1, 10)).record(starRecord(2, 10)).bytes());
  app().LoadStarInfo();
  // Code 13 is world 2, stage 3, and that world has two rows. Code 12 finds its row, where 100 is
  // above the six-star score of 60.
  EXPECT_EQ(app().GetStageStarInfo1(13, 100), 0);  // world 2 has no row 3
  EXPECT_EQ(app().GetStageStarInfo1(12, 100), 6);
  EXPECT_EQ(app().GetStageStarInfo1(1, 100), 0);   // world 1 is empty
}

TEST_F(TablesTest, StarsAndScoreOfTheChosenStage) {
  GameApp& a = app();
  // World 3 is list 2. Row s gets score 1000 + s and s + 1 stars, so stage 4 is row 3, with score
  // 1003 and 4 stars.
  for (int s = 0; s < 4; ++s) a.m_vtStage[2].push_back(ST_STAGE_INFO{1000 + s, 1, s + 1, s + 1, 0, 1, 0, 0, 0, 0});
  const struct {
    // Only four rows exist, so 5 is past the end, and 0 and -2 would give an index below 0. Worlds
    // 0 and 8 have no list, and world 2 has an empty one. All of these must give 0 for both
    // results.
    int world, remembered, stars, score;
  } cases[] = {
      {3, 4, 4, 1003}, {3, 24, 4, 1003},  // the remembered stage is taken modulo 10
      {3, 5, 0, 0},    {3, 0, 0, 0},      {3, -2, 0, 0},
      {0, 1, 0, 0},    {8, 1, 0, 0},      {2, 1, 0, 0},
  };
  for (const auto& c : cases) {
    a.m_nStageSel[StageSel::kShownWorld] = c.world;
    // Only worlds 1 to 7 have a slot for a remembered stage. For 0 and 8 the write is skipped, as
    // it would land on some other entry.
    if (c.world >= 1 && c.world <= 7) a.m_nStageSel[StageSel::worldStage(c.world)] = c.remembered;
    EXPECT_EQ(a.GetStageStar(), c.stars) << c.world << "/" << c.remembered;
    EXPECT_EQ(a.GetStageScore(), c.score) << c.world << "/" << c.remembered;
  }
}

TEST_F(TablesTest, MissingFilesLeaveEmptyTablesWithTheirLogLines) {
  GameApp& a = app();
  // Building the object already tried to read the weapon table, so the log is cleared after app()
  // and not before.
  clearLog();
  a.LoadTextData();
  a.LoadItemInfo();
  a.LoadStarInfo();
  a.LoadZombieInfo();
  // Four loads but three lines: one of the readers says nothing about a missing file. The whole
  // list is compared, so an extra line would fail too.
  std::vector<std::string> expected = {"ERROR = File Open Fail", "File Data ERROR", "File Data ERROR"};
  EXPECT_EQ(logLines(), expected);
  EXPECT_TRUE(a.m_vtWeaponInfo.empty());
  EXPECT_EQ(a.GetTextData(0), nullptr);
  EXPECT_EQ(a.GetItemInfo(0), nullptr);
  EXPECT_EQ(a.GetZombieInfo(0), nullptr);
  EXPECT_EQ(a.GetStageStarInfo1(11, 100), 0);
}

TEST_F(TablesTest, ItemAndStarReadersLogTheHeaderBeforeReading) {
  struct Case {
    const char* asset;
    std::vector<uint8_t> file;
    std::vector<std::string> lines;
  };
  RecordBytes item(87);
  item.u8(0, 4);
  // Three groups are promised and one is there: 2 + 2 + 87 = 91 bytes, and the data runs out where
  // the second group's count should be. The record before that point is still usable.
  const std::vector<uint8_t> cutItems = TableBuilder(3).group(1).record(item).bytes();
  // The header is logged as it stands, -2, even though no group is read. No line about a cut
  // follows, because nothing more was expected.
  const std::vector<uint8_t> negative = TableBuilder(-2).group(1).record(starRecord(1, 10)).bytes();
  const Case cases[] = {
      // The group count as the header says it, then where the data ran out.
      {"data/Item.dat", cutItems,
       {"max = 3  FileSize = " + std::to_string(cutItems.size()),
        "data/Item.dat: data ends inside a record at byte " + std::to_string(cutItems.size()) +
            "; the rest is ignored"}},
      {"data/StageStar.dat", negative, {"max = -2  FileSize = " + std::to_string(negative.size())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    putAsset(c.asset, c.file);
    GameApp& a = app();
    clearLog();
    if (std::string(c.asset) == "data/Item.dat") {
      a.LoadItemInfo();
      EXPECT_NE(a.GetItemInfo(4), nullptr);
    } else {
      a.LoadStarInfo();
      EXPECT_EQ(a.GetStageStarInfo(1, 1), nullptr);  // a negative count reads no group
    }
    EXPECT_EQ(logLines(), c.lines);
  }
}

TEST_F(TablesTest, TheGeneratedSampleTablesLoadWhole) {
  // ZD_BINARY_DIR comes from the build. The root must be switched before app(), which reads the
  // weapon table from it.
  eng::files::setAssetRoot(std::string(ZD_BINARY_DIR) + "/assets");
  GameApp& a = app();
  a.LoadTextData();
  a.LoadItemInfo();
  a.LoadStarInfo();
  a.LoadZombieInfo();
  for (const auto& line : logLines()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  EXPECT_FALSE(logContains("data ends inside"));
  // Each weapon reaches the top level of its slot kind: 9 main, 6 secondary, 3 special.
  for (int id = 0; id < 13; ++id) {
    // Level 0 is the base row, and its slot kind decides how many upgrade levels must follow.
    const ST_WEAPON_INFO* base = a.GetWeaponInfo(id, 0);
    ASSERT_NE(base, nullptr) << id;
    int top = base->nSlotKind == 1 ? 9 : base->nSlotKind == 2 ? 6 : 3;
    for (int lv = 1; lv <= top; ++lv) EXPECT_NE(a.GetWeaponInfo(id, lv), nullptr) << id << "/" << lv;
  }
  for (int w = 0; w < 7; ++w) {
    // ASSERT guards the indexing in the next loop. The rows must also lie in stage order, from 1
    // to 9.
    ASSERT_EQ(a.m_vtStarInfo[w].size(), 9u);
    for (int s = 0; s < 9; ++s) EXPECT_EQ(a.m_vtStarInfo[w][s].nStage, s + 1);
  }
  // The id is compared, not just the pointer, because an unknown id would give the first record
  // and a null check would pass.
  for (int id : {5, 6, 8, 24, 53, 888, 996, 999}) EXPECT_EQ(+a.GetZombieInfo(id)->nId, id);
  for (int t : {0, 1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_NE(a.GetItemInfo(t), nullptr) << t;
  for (int id : {0, 12, 41, 44, 85, 135, 142, 200, 206}) EXPECT_NE(a.GetTextData(static_cast<uint8_t>(id)), nullptr) << id;
}

}  // namespace
