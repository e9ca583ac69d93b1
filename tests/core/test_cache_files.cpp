// The stage and weapon cache files' layouts: what the writer makes reads back, and the
// reader takes nothing the writer could not have made.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/CacheFiles.h"

namespace {

ST_STAGE_INFO stage(int32_t number, int32_t score) {
  ST_STAGE_INFO s{};
  s.nStage = number;
  s.nScore = score;
  s.nOpen = 1;
  s.nValue3 = -5;
  return s;
}

bool sameLists(const StageLists& a, const StageLists& b) {
  for (int w = 0; w < kCacheWorlds; ++w) {
    if (a[w].size() != b[w].size()) return false;
    for (size_t i = 0; i < a[w].size(); ++i)
      if (std::memcmp(&a[w][i], &b[w][i], sizeof a[w][i]) != 0) return false;
  }
  return true;
}

TEST(CacheFilesTest, StageListsReadBackWithAnEmptyWorldInTheMiddle) {
  StageLists lists;
  lists[0] = {stage(1, 900), stage(2, 0)};
  lists[2] = {stage(1, -1)};
  const std::vector<uint8_t> bytes = BuildStageDataFile(lists);
  ASSERT_EQ(bytes.size(), 1u + 1 + 2 * 40 + 1 + 1 + 40);
  StageLists back;
  ASSERT_TRUE(ParseStageDataFile(bytes.data(), bytes.size(), back));
  EXPECT_TRUE(sameLists(back, lists));
  EXPECT_EQ(BuildStageDataFile(back), bytes);
}

TEST(CacheFilesTest, StageFilesTheWriterCannotMakeAreRefusedAndChangeNothing) {
  StageLists one;
  one[0] = {stage(1, 5)};
  const std::vector<uint8_t> good = BuildStageDataFile(one);
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<uint8_t> eightWorlds = good;
  eightWorlds[0] = 8;
  const std::vector<std::vector<uint8_t>> cases = {
      {},                 // empty
      {1, 0},             // the last world listed is empty
      {2, 1},             // a world's count without its stage
      cut(good.size() - 1), cut(2), trailing, eightWorlds,
  };
  for (const auto& bytes : cases) {
    StageLists kept;
    kept[4] = {stage(9, 9)};
    EXPECT_FALSE(ParseStageDataFile(bytes.data(), bytes.size(), kept)) << bytes.size();
    EXPECT_EQ(kept[4].size(), 1u);
    EXPECT_TRUE(kept[0].empty());
  }
}

TEST(CacheFilesTest, WeaponGridReadsBackAsTheLowBytesOfOwnedWeapons) {
  WeaponGrid grid = {};
  grid[0][0] = 1, grid[1][0] = 1, grid[3][0] = 300;  // 300 is written as 44
  grid[0][5] = 2, grid[5][5] = 7;
  grid[0][7] = -1;  // not owned: not written
  const std::vector<uint8_t> bytes = BuildWeaponFile(grid);
  ASSERT_EQ(bytes, (std::vector<uint8_t>{2, 0, 1, 1, 0, 44, 0, 0, 5, 2, 0, 0, 0, 0, 7}));
  WeaponGrid back;
  ASSERT_TRUE(ParseWeaponFile(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back[3][0], 44);
  EXPECT_EQ(back[0][7], 0);
  EXPECT_EQ(BuildWeaponFile(back), bytes);
}

TEST(CacheFilesTest, WeaponFilesTheWriterCannotMakeAreRefusedAndChangeNothing) {
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {1},                                          // an entry missing
      {1, 0, 1, 0, 0, 0, 0, 0, 9},                  // a byte after the last entry
      {1, 13, 1, 0, 0, 0, 0, 0},                    // no such weapon
      {1, 2, 0, 1, 0, 0, 0, 0},                     // not owned, so never written
      {2, 4, 1, 0, 0, 0, 0, 0, 3, 1, 0, 0, 0, 0, 0},  // out of id order
      {2, 4, 1, 0, 0, 0, 0, 0, 4, 1, 0, 0, 0, 0, 0},  // twice the same weapon
      {14},
  };
  for (const auto& bytes : cases) {
    WeaponGrid kept;
    for (auto& row : kept)
      for (int32_t& v : row) v = 3;
    EXPECT_FALSE(ParseWeaponFile(bytes.data(), bytes.size(), kept)) << bytes.size();
    for (const auto& row : kept)
      for (int32_t v : row) EXPECT_EQ(v, 3);
  }
}

}  // namespace
