// Wave-script reader: delay scaling, lists per group, and bounded reads of bad files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "battle/HelloWorld.h"
#include "battle/WaveScript.h"
#include "enemies/CCObjectGold.h"
#include "enemies/CCObjectMonster.h"
#include "enemies/CCObjectMonsterGoldThief.h"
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

// --- every sample stage against its two missions and its stars ---

constexpr double kMargin = 1.25;  // the player misses some
constexpr int kComboGapMs = 2500;  // between enemies, inside the 3 s combo window
constexpr int kHitDamage = 40;     // a main-gun head shot, when counting the hits of a combo
constexpr int kSplashGapMs = 1400;  // this close in time in one lane, walkers share a gas splash
constexpr int kSteadyDps = 150, kSteadyAimMs = 500;  // the shooter a one-life stage asks for
constexpr int kSlowWalk = 26;                        // seconds to the barricade

// The factory's class of a script type, whose kind the kill record carries.
int classKind(int type) {
  switch (type) {
    case 1: case 2: case 4: case 7: case 13: return MonsterKind::NormalZom;
    case 3: return MonsterKind::FlyZom;
    case 61: return MonsterKind::Swat1;
    default: return type;
  }
}

bool hasHead(int type) {
  eng::Rect r;
  return HelloWorld::headRect(classKind(type), eng::Vec2(), r);
}

bool isEscort(int type) { return type == MonsterKind::Dona || type == MonsterKind::Ray; }
bool isEnemy(int type) { return type < MonsterKind::Bogup1 && !isEscort(type); }  // escorts are kept alive

// Whether a kill of this type counts for the mission kind, with some weapon in hand.
bool killCounts(int kind, int type) {
  for (int gun = 0; gun <= 12; ++gun)
    for (int head = 0; head <= (hasHead(type) ? 1 : 0); ++head) {
      DieMonsterInfo kill{};
      kill.type = classKind(type);
      kill.headshot = head;
      kill.gunType = gun;
      if (HelloWorld::stageMissionKillCounts(kind, kill, gun)) return true;
    }
  return false;
}

int atLeast(double target) { return static_cast<int>(std::ceil(target - 1e-9)); }

struct Spawn {
  int wave, lane, at, type;  // at: ms from the start of the wave
};

struct SampleStage {
  int world = 1;
  std::vector<Spawn> spawns;
  int timelineMs = 0;
};

class SampleData {
 public:
  SampleData() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(eng::files::readFile(dir_ + "zombie.dat", bytes));
    ParseZombieTable(bytes.data(), bytes.size(), zombies_);
    EXPECT_TRUE(eng::files::readFile(dir_ + "StageStar.dat", bytes));
    ParseStarTable(bytes.data(), bytes.size(), stars_, 7);
  }

  ST_ZOMBIE_INFO row(int type) const {
    for (const ST_ZOMBIE_INFO& z : zombies_)
      if (z.nId == type) return z;
    ADD_FAILURE() << "no table row for type " << type;
    return ST_ZOMBIE_INFO{};
  }

  // Whether the mission kind counts kills (of any enemy of the table).
  bool countsKills(int kind) const {
    for (const ST_ZOMBIE_INFO& z : zombies_)
      if (isEnemy(z.nId) && killCounts(kind, z.nId)) return true;
    return false;
  }

  const ST_STAR_INFO* stars(int world, int stage) const {
    for (const ST_STAR_INFO& s : stars_[world - 1])
      if (s.nStage == stage) return &s;
    return nullptr;
  }

  SampleStage stage(int world, int stage) const {
    char path[64];
    snprintf(path, sizeof path, "stage/stage%d_%d.dat", world, stage);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(eng::files::readFile(dir_ + path, bytes));
    std::vector<ST_WAVE_INFO> lists[3];
    EXPECT_EQ(wave::ReadScript(bytes.data(), bytes.size(), lists, 3, path), 3);
    SampleStage out;
    out.world = world;
    for (int w = 0; w < 3; ++w) {
      int at = 0;
      for (const ST_WAVE_INFO& r : lists[w]) {
        at += r.delay;
        out.spawns.push_back({w + 1, r.lane, at, r.type});
      }
      out.timelineMs += at;
    }
    return out;
  }

  // Hits an enemy takes in a stage play: worlds 2 and 3 multiply hit points by the world's
  // number, wave 3 doubles them; a gold thief loses the same share at every hit.
  int hitsToKill(const SampleStage& st, const Spawn& s) const {
    const double hp = row(s.type).nHp;
    if (s.type == MonsterKind::GoldThief) return atLeast(hp / CCObjectMonsterGoldThief::kLossPerHit);
    const int worldFactor = st.world == 2 || st.world == 3 ? st.world : 1;
    return std::max(1, atLeast(hp * worldFactor * (s.wave == 3 ? 2 : 1) / kHitDamage));
  }

  // The most hits one run of close enemies in a wave gives.
  int bestComboHits(const SampleStage& st) const {
    int best = 0, run = 0, wave = 0, last = 0;
    for (const Spawn& s : st.spawns) {
      if (!isEnemy(s.type)) continue;
      if (s.wave != wave || s.at - last > kComboGapMs) run = 0;
      run += hitsToKill(st, s);
      wave = s.wave;
      last = s.at;
      best = std::max(best, run);
    }
    return best;
  }

  // Records walking close to a gas zombie in its lane: its splash reaches them.
  static std::set<size_t> splashed(const SampleStage& st) {
    std::set<size_t> hit;
    for (const Spawn& gas : st.spawns) {
      if (gas.type != MonsterKind::GassZom) continue;
      for (size_t j = 0; j < st.spawns.size(); ++j) {
        const Spawn& s = st.spawns[j];
        if (&s != &gas && s.wave == gas.wave && s.lane == gas.lane && s.type < MonsterKind::Bogup1 &&
            std::abs(s.at - gas.at) <= kSplashGapMs)
          hit.insert(j);
      }
    }
    return hit;
  }

  // Gold a play can count on: every hit on a gold thief, the least of a boss's rain,
  // the kill drops by their chance, and the final sack.
  double expectedGold(const SampleStage& st, int sack) const {
    double gold = sack;
    for (const Spawn& s : st.spawns) {
      if (!isEnemy(s.type)) continue;
      const ST_ZOMBIE_INFO z = row(s.type);
      if (s.type == MonsterKind::GoldThief) {
        gold += 10.0 * atLeast(static_cast<double>(z.nHp) / CCObjectMonsterGoldThief::kLossPerHit);
      } else if (s.type == MonsterKind::Boss1 || s.type == MonsterKind::Boss2) {
        gold += 10.0 * HelloWorld::kRainCoins;
      } else if (z.nExtra != 0) {
        int drops = 0;
        for (long draw = 0; draw < 100; ++draw) drops += HelloWorld::killDropsGold(classKind(s.type), draw, 100);
        // A thief's coin is a draw of at least 10; any other pays the coin its drop value makes.
        const int coin =
            s.type == MonsterKind::Thief ? 10 : CCObjectGold::amountForKind(CCObjectGold::kindForAmount(z.nExtra));
        gold += drops / 100.0 * coin;
      }
    }
    return gold;
  }

  // A one-life stage: a steady shooter, taking the enemies in spawn order, kills each
  // well before it reaches the barricade (the third wave doubles hit points and walks
  // 1.3 times as fast). Returns what goes wrong, or "".
  std::string oneLifeFault(const SampleStage& st) const {
    double free = 0;
    int wave = 0;
    for (size_t i = 0; i < st.spawns.size(); ++i) {
      const Spawn& s = st.spawns[i];
      const ST_ZOMBIE_INFO z = row(s.type);
      if (!isEnemy(s.type) || z.nDamage == 0) continue;
      const std::string at = "record " + std::to_string(i) + " type " + std::to_string(s.type);
      if (s.type == MonsterKind::SwimDuck || s.type == MonsterKind::WaterSki || s.type == MonsterKind::Boss2)
        return at + " throws at the barricade";
      if (z.nWalkTime < kSlowWalk) return at + " walks fast";
      if (s.wave != wave) free = 0;
      wave = s.wave;
      const double hp = z.nHp * (s.wave == 3 ? 2.0 : 1.0);
      free = std::max(free, static_cast<double>(s.at)) + kSteadyAimMs + hp * 1000 / kSteadyDps;
      const double walk = z.nWalkTime * 1000 / (s.wave == 3 ? 1.3 : 1.0);
      if (free > s.at + 0.8 * walk) return at + " reaches the barricade";
    }
    return "";
  }

  // Every kill a head shot, one point more for each, and the stage's best combo.
  int plainBest(const SampleStage& st) const {
    int score = 0;
    for (const Spawn& s : st.spawns) {
      if (!isEnemy(s.type)) continue;
      const int reward = row(s.type).nReward;
      score += reward + reward * 10 / 100 + (hasHead(s.type) ? 1 : 0);
    }
    return score + bestComboHits(st);
  }

 private:
  std::string dir_ = std::string(ZD_BINARY_DIR) + "/assets/data/";
  std::vector<ST_ZOMBIE_INFO> zombies_;
  std::vector<ST_STAR_INFO> stars_[7];
};

// Each mission of each stage can be cleared by what the stage's script sends, the
// stars ask what a play can score, and a stage ends within a sane time.
TEST(SampleScripts, EveryStageCanClearBothMissionsAndReachItsStars) {
  const SampleData data;
  for (int w = 1; w <= 7; ++w) {
    for (int s = 1; s <= 9; ++s) {
      SCOPED_TRACE(std::to_string(w) + "-" + std::to_string(s));
      const SampleStage st = data.stage(w, s);
      EXPECT_LE(st.timelineMs, 360000) << "spawning takes six minutes at most";
      const ST_STAR_INFO* stars = data.stars(w, s);
      ASSERT_NE(stars, nullptr);
      // 1-1 keeps the enemies its scripted play wins with: no margin there.
      const double margin = w == 1 && s == 1 ? 1.0 : kMargin;
      const HelloWorld::StageMissionRow row = HelloWorld::stageMissionRow(w, s);
      for (const auto& [kind, target] : {std::pair{row.kind1, row.target1}, std::pair{row.kind2, row.target2}}) {
        SCOPED_TRACE("mission kind " + std::to_string(kind) + " target " + std::to_string(target));
        if (data.countsKills(kind)) {
          int kills = 0;
          for (const Spawn& sp : st.spawns) kills += isEnemy(sp.type) && killCounts(kind, sp.type) ? 1 : 0;
          // Kills of one type need their margin only past a handful.
          const bool anyKill = killCounts(kind, 1);
          EXPECT_GE(kills, anyKill || target > 3 ? atLeast(margin * target) : target);
          continue;
        }
        switch (kind) {
          case 7:
          case 11: {
            const std::set<size_t> splash = SampleData::splashed(st);
            int escorts = 0;
            for (size_t i = 0; i < st.spawns.size(); ++i)
              escorts += st.spawns[i].type == (kind == 7 ? MonsterKind::Dona : MonsterKind::Ray) && !splash.count(i);
            EXPECT_GE(escorts, std::max(target + 1, atLeast(kMargin * target))) << "escorts clear of gas splashes";
            break;
          }
          case 12: {
            int victims = 0;
            for (size_t i : SampleData::splashed(st)) victims += isEnemy(st.spawns[i].type) ? 1 : 0;
            EXPECT_GE(victims, atLeast(kMargin * target));
            break;
          }
          case 29: EXPECT_GE(data.expectedGold(st, stars->nStageValue), kMargin * target); break;
          case 4:
          case 5:
          case 6: EXPECT_GE(data.bestComboHits(st), atLeast(kMargin * target)); break;
          case 3:
          case 10: break;  // cleared at the final sack
          case 28: EXPECT_EQ(data.oneLifeFault(st), ""); break;
          default: ADD_FAILURE() << "a mission of this kind never progresses";
        }
      }
      const int best = data.plainBest(st);
      int score[6];
      for (int k = 0; k < 6; ++k) score[k] = stars->nStarScore[k];
      EXPECT_LE(score[0], best * 6 / 10) << "a fair play earns the first star";
      EXPECT_LE(score[2], best) << "a near-perfect plain play earns three";
      EXPECT_GT(score[3], best) << "more takes weapon bonuses";
      for (int k = 1; k < 6; ++k) EXPECT_GT(score[k], score[k - 1]) << "star " << k + 1;
    }
  }
}

}  // namespace
