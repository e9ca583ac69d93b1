// Wave-script reader: delay scaling, lists per group, and bounded reads of bad files.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "battle/HelloWorld.h"
#include "battle/WaveScript.h"
#include "enemies/CCObjectMonster.h"
#include "core/DataTables.h"
#include "engine/Files.h"
#include "support/EngineFixture.h"
#include "support/TableBuilder.h"

namespace {

RecordBytes rec(uint8_t lane, uint16_t delay, uint16_t type) {
  RecordBytes r(5);
  r.u8(0, lane).u16(1, delay).u16(3, type);
  return r;
}

struct Rec {
  int lane, delay, type;
  bool operator==(const Rec&) const = default;
};

std::vector<Rec> of(const std::vector<ST_WAVE_INFO>& list) {
  std::vector<Rec> out;
  for (const ST_WAVE_INFO& w : list) out.push_back({w.lane, w.delay, w.type});
  return out;
}

class WaveScript : public EngineFixture {
 protected:
  static constexpr int kStageLists = 3;
  std::vector<ST_WAVE_INFO> lists[kStageLists];

  int read(const std::vector<uint8_t>& bytes) {
    return wave::ReadScript(bytes.data(), bytes.size(), lists, kStageLists, "data/stage/stage2_5.dat");
  }
};

TEST(WaveDelay, ScalesByOnePointFourInFloatAndKeepsTheLow16Bits) {
  const struct {
    uint16_t in, out;
  } cases[] = {{0, 0},         {1, 1},         {3, 4},     {1000, 1400},  {2000, 2800},
               {46810, 65534}, {46811, 65535}, {46812, 0}, {50000, 4464}, {65535, 26213}};
  for (auto c : cases) EXPECT_EQ(wave::ScaleDelay(c.in), c.out) << c.in;
}

TEST_F(WaveScript, EachGroupFillsItsListWithScaledDelays) {
  TableBuilder t(3);
  t.group(2).record(rec(0, 1000, 50)).record(rec(7, 0, 991));
  t.group(1).record(rec(4, 46812, 24));
  t.group(0);
  lists[1].push_back({1, 5, 6});  // the reader appends
  EXPECT_EQ(read(t.bytes()), 3);
  EXPECT_EQ(of(lists[0]), (std::vector<Rec>{{0, 1400, 50}, {7, 0, 991}}));
  EXPECT_EQ(of(lists[1]), (std::vector<Rec>{{1, 5, 6}, {4, 0, 24}}));
  EXPECT_TRUE(lists[2].empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(WaveScript, GroupsPastTheListsAreReadAndDropped) {
  TableBuilder t(4);
  for (int g = 0; g < 4; ++g) t.group(1).record(rec(1, 100, static_cast<uint16_t>(50 + g)));
  EXPECT_EQ(read(t.bytes()), 4);
  for (int g = 0; g < kStageLists; ++g) EXPECT_EQ(of(lists[g]), (std::vector<Rec>{{1, 140, 50 + g}})) << g;
  EXPECT_TRUE(logContains("only the first 3")) << "a 4th stage group is noted";
}

TEST_F(WaveScript, BadCountsAndCutFilesStopAtTheEndOfTheData) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int groups;
    std::vector<size_t> sizes;  // records kept per list
    bool logsCut;
  };
  TableBuilder whole(2);
  whole.group(2).record(rec(0, 10, 1)).record(rec(1, 20, 2));
  whole.group(1).record(rec(2, 30, 3));
  const std::vector<uint8_t>& w = whole.bytes();  // 2 + 2 + 10 + 2 + 5 = 21 bytes
  TableBuilder negative(3);
  negative.group(-5).group(1).record(rec(3, 40, 4)).group(0);
  const Case cases[] = {
      {"cut inside the second record", TableBuilder(whole).cutTo(11).bytes(), 2, {1, 0, 0}, true},
      {"cut before the second group's count", TableBuilder(whole).cutTo(14).bytes(), 2, {2, 0, 0}, true},
      {"cut inside the last record", TableBuilder(whole).cutTo(w.size() - 1).bytes(), 2, {2, 0, 0}, true},
      {"one byte", {3}, 0, {0, 0, 0}, true},
      {"empty", {}, 0, {0, 0, 0}, false},
      {"negative group count", TableBuilder(-2).group(1).record(rec(0, 1, 1)).bytes(), 0, {0, 0, 0}, false},
      {"negative record count", negative.bytes(), 3, {0, 1, 0}, false},
      {"counts past the data", TableBuilder(32767).group(32767).record(rec(0, 1, 1)).bytes(), 32767, {1, 0, 0},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& l : lists) l.clear();
    clearLog();
    EXPECT_EQ(read(c.bytes), c.groups);
    for (int g = 0; g < kStageLists; ++g) EXPECT_EQ(lists[g].size(), c.sizes[g]) << "list " << g;
    EXPECT_EQ(logContains("stage2_5.dat: script ends inside"), c.logsCut);
  }
  EXPECT_EQ(wave::ReadScript(nullptr, 0, lists, kStageLists, "none"), 0);
  EXPECT_EQ(wave::ReadScript(w.data(), w.size(), nullptr, 0, "none"), 2) << "no lists: everything dropped";
}

// The sample data set: every stage has its three waves, each world asks more than the
// one before, and together the scripts send every kind the factory makes.
TEST(SampleScripts, EveryStageEachWorldHarderEveryFactoryType) {
  const std::string data = std::string(ZD_BINARY_DIR) + "/assets/data/";
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(eng::files::readFile(data + "zombie.dat", bytes));
  std::vector<ST_ZOMBIE_INFO> table;
  ParseZombieTable(bytes.data(), bytes.size(), table);
  auto hpOf = [&](int type) {
    for (const ST_ZOMBIE_INFO& z : table)
      if (z.nId == type) return static_cast<long>(z.nHp);
    return 0L;
  };
  std::set<int> types;
  long lastHp = 0, lastRecords = 0;
  double lastGap = 1e9;
  for (int w = 1; w <= 7; ++w) {
    long hp = 0, records = 0, delays = 0;
    for (int s = 1; s <= 9; ++s) {
      char path[64];
      snprintf(path, sizeof path, "stage/stage%d_%d.dat", w, s);
      SCOPED_TRACE(path);
      ASSERT_TRUE(eng::files::readFile(data + path, bytes));
      std::vector<ST_WAVE_INFO> lists[3];
      EXPECT_EQ(wave::ReadScript(bytes.data(), bytes.size(), lists, 3, path), 3);
      for (const auto& list : lists) {
        EXPECT_FALSE(list.empty());
        for (const ST_WAVE_INFO& r : list) {
          types.insert(r.type);
          hp += hpOf(r.type);
          delays += r.delay;
          ++records;
        }
      }
    }
    const double gap = static_cast<double>(delays) / static_cast<double>(records);
    EXPECT_GT(hp, lastHp) << "world " << w;
    EXPECT_GT(records, lastRecords) << "world " << w;
    EXPECT_LT(gap, lastGap) << "world " << w;
    lastHp = hp;
    lastRecords = records;
    lastGap = gap;
  }
  ASSERT_TRUE(eng::files::readFile(data + "stage/Unlimit.dat", bytes));
  std::vector<ST_WAVE_INFO> endless[63];
  const int groups = wave::ReadScript(bytes.data(), bytes.size(), endless, 63, "Unlimit.dat");
  EXPECT_GE(groups, 17) << "both warps land inside the script";
  EXPECT_LE(groups, 63);
  for (int g = 0; g < groups; ++g) {
    EXPECT_FALSE(endless[g].empty()) << "endless wave " << g + 1;
    for (const ST_WAVE_INFO& r : endless[g]) types.insert(r.type);
  }
  // The banner code starts a wave over; the scripts leave it to the wave cycle.
  EXPECT_EQ(types.count(995), 0u);
  for (int t : {1, 3, 6, 8, 9, 10, 11, 12, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 50, 51, 52, 53, 61, 62,
                63, 71, 72, 991})
    EXPECT_EQ(types.count(t), 1u) << "type " << t << " never spawns";
}

// The first stage is the one every new player meets: its script sends enough enemies
// for the kill counts both of its missions ask, so it can be won.
TEST(SampleScripts, FirstStageSendsEnoughEnemiesForItsMissions) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(eng::files::readFile(std::string(ZD_BINARY_DIR) + "/assets/data/stage/stage1_1.dat", bytes));
  std::vector<ST_WAVE_INFO> lists[3];
  ASSERT_EQ(wave::ReadScript(bytes.data(), bytes.size(), lists, 3, "stage1_1.dat"), 3);
  int enemies = 0;
  for (const auto& list : lists)
    for (const ST_WAVE_INFO& r : list) enemies += r.type < 991 ? 1 : 0;  // crates are not kills
  const HelloWorld::StageMissionRow row = HelloWorld::stageMissionRow(1, 1);
  for (const auto& [kind, target] : {std::pair{row.kind1, row.target1}, std::pair{row.kind2, row.target2}}) {
    SCOPED_TRACE(kind);
    DieMonsterInfo any{};
    if (HelloWorld::stageMissionKillCounts(kind, any, 1)) EXPECT_GE(enemies, target);
  }
}

}  // namespace
