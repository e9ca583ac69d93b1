// The answers the dispatcher reads for the scenes: each layout whole, and every cut of it refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "NetTestUtil.h"
#include "net/CPacket.h"
#include "net/SceneHandlers.h"

namespace {

// A packet holding `body` alone, read from its start.
struct Body {
  explicit Body(const std::string& bytes) {
    const std::string frame =
        nettest::makeFrame(0, 0, [&](CPacket& out) { out.SPPacket(bytes.data(), static_cast<int>(bytes.size())); });
    EXPECT_EQ(p.Set(frame.data(), frame.size()), 1);
    uint16_t id = 0;
    uint8_t sub = 0;
    p.RPacket(id);
    p.RPacket(sub);
  }
  CPacket p;
};

struct Layout {
  const char* name;
  std::string body;  // a whole answer
  std::function<bool(CPacket*, std::string&)> read;  // the values read, as text
};

std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return s;
}

std::string show(std::initializer_list<long> values) {
  std::string s;
  for (long v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
  return s;
}

const Layout kLayouts[] = {
    {"weapon purchase", std::string("\1\7", 2) + le32(900) + le32(12),
     [](CPacket* p, std::string& got) {
       WeaponBuyAnswer a;
       const bool ok = ReadWeaponBuyAnswer(p, a);
       got = show({a.result, a.gold, a.medals});
       return ok;
     }},
    {"equip", std::string("\1\0", 2),
     [](CPacket* p, std::string& got) {
       EquipAnswer a;
       const bool ok = ReadEquipAnswer(p, a);
       got = show({a.result});
       return ok;
     }},
    {"stage opening", std::string("\2\5", 2) + le32(3),
     [](CPacket* p, std::string& got) {
       StageOpenAnswer a;
       const bool ok = ReadStageOpenAnswer(p, a);
       got = show({a.result, a.medals});
       return ok;
     }},
    {"stage score", std::string("\1\0", 2) + le32(-1) + le32(5000) + "\1" + le32(21) + "\1\x09\2",
     [](CPacket* p, std::string& got) {
       ScoreAnswer a;
       const bool ok = ReadScoreAnswer(p, true, a);
       got = show({a.ok, a.gold, a.medalFlag, a.medals, a.itemFlag, a.itemType, a.itemCount});
       return ok;
     }},
    {"endless score", std::string("\1", 1) + le32(-1) + le32(700),
     [](CPacket* p, std::string& got) {
       ScoreAnswer a;
       const bool ok = ReadScoreAnswer(p, false, a);
       got = show({a.gift, a.gold});
       return ok;
     }},
    {"review reward", std::string("\1", 1) + le32(1010),
     [](CPacket* p, std::string& got) {
       ReviewAnswer a;
       const bool ok = ReadReviewAnswer(p, a);
       got = show({a.ok, a.gold});
       return ok;
     }},
    {"gift collection", std::string("\1", 1) + le32(77),
     [](CPacket* p, std::string& got) {
       GiftCollectAnswer a;
       const bool ok = ReadGiftCollectAnswer(p, a);
       got = show({a.result, a.mailId});
       return ok;
     }},
};

TEST(SceneAnswersTest, WholeAnswersReadTheirValues) {
  const char* want[] = {"1 900 12", "1", "2 3", "1 5000 1 21 1 9 2", "1 700", "1 1010", "1 77"};
  for (size_t i = 0; i < std::size(kLayouts); ++i) {
    Body b(kLayouts[i].body);
    std::string got;
    EXPECT_TRUE(kLayouts[i].read(&b.p, got)) << kLayouts[i].name;
    EXPECT_EQ(got, want[i]) << kLayouts[i].name;
  }
}

TEST(SceneAnswersTest, EveryCutOfAnAnswerIsRefused) {
  for (const Layout& l : kLayouts) {
    for (size_t n = 0; n < l.body.size(); ++n) {
      Body b(l.body.substr(0, n));
      std::string got;
      EXPECT_FALSE(l.read(&b.p, got)) << l.name << " cut to " << n;
    }
  }
}

TEST(SceneAnswersTest, AStageScoreRefusalIsOneByte) {
  Body b(std::string(1, '\0'));
  ScoreAnswer a;
  a.gold = 5;
  EXPECT_TRUE(ReadScoreAnswer(&b.p, true, a));
  EXPECT_EQ(a.ok, 0);
  EXPECT_EQ(a.gold, 5) << "nothing after the refusal is read";
}

}  // namespace
