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
    // makeFrame puts an id and a sub-id in front of the bytes. Both are read off below, so the
    // reader under test starts at the first byte of the body and finds the packet's end where the
    // body ends.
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

// One row of the table that both table tests walk. The reader returns whether the answer was whole
// and also gives its values as text, so answers of different types can be compared in one loop.
struct Layout {
  const char* name;
  std::string body;  // a whole answer
  std::function<bool(CPacket*, std::string&)> read;  // the values read, as text
};

std::string le32(int32_t v) {
  std::string s(4, '\0');
  // The shift is done on the unsigned value, so negative numbers work too: -1 gives four FF bytes.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return s;
}

std::string show(std::initializer_list<long> values) {
  std::string s;
  for (long v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
  return s;
}

// Reads an answer of type A with `read` and shows the values `pick` chooses.
template <class A, class Read, class Show>
std::function<bool(CPacket*, std::string&)> reader(Read read, Show pick) {
  // Copies read and pick, because the returned function outlives this call. The text is filled in
  // even when the read fails, so only the result tells whether it means anything.
  return [=](CPacket* p, std::string& got) {
    A a;
    const bool whole = read(p, a);
    got = pick(a);
    return whole;
  };
}

// These two fix the flag that chooses the layout, so that both forms fit the two-argument call
// made by reader.
bool readStageScore(CPacket* p, ScoreAnswer& a) { return ReadScoreAnswer(p, true, a); }
bool readEndlessScore(CPacket* p, ScoreAnswer& a) { return ReadScoreAnswer(p, false, a); }

// The explicit lengths keep zero bytes that would otherwise end the literal, as in the equip
// answer. Some fields, such as the 7 in the purchase and the -1 in the scores, are read past but
// not shown. The stage score must start with a nonzero byte, because a lone zero is a whole
// answer.
const Layout kLayouts[] = {
    {"weapon purchase", std::string("\1\7", 2) + le32(900) + le32(12),
     reader<WeaponBuyAnswer>(ReadWeaponBuyAnswer, [](const auto& a) { return show({a.result, a.gold, a.medals}); })},
    {"equip", std::string("\1\0", 2),
     reader<EquipAnswer>(ReadEquipAnswer, [](const auto& a) { return show({a.result}); })},
    {"stage opening", std::string("\2\5", 2) + le32(3),
     reader<StageOpenAnswer>(ReadStageOpenAnswer, [](const auto& a) { return show({a.result, a.medals}); })},
    {"stage score", std::string("\1\0", 2) + le32(-1) + le32(5000) + "\1" + le32(21) + "\1\x09\2",
     reader<ScoreAnswer>(readStageScore,
                         [](const auto& a) {
                           return show({a.ok, a.gold, a.medalFlag, a.medals, a.itemFlag, a.itemType, a.itemCount});
                         })},
    {"endless score", std::string("\1", 1) + le32(-1) + le32(700),
     reader<ScoreAnswer>(readEndlessScore, [](const auto& a) { return show({a.gift, a.gold}); })},
    {"review reward", std::string("\1", 1) + le32(1010),
     reader<ReviewAnswer>(ReadReviewAnswer, [](const auto& a) { return show({a.ok, a.gold}); })},
    {"gift collection", std::string("\1", 1) + le32(77),
     reader<GiftCollectAnswer>(ReadGiftCollectAnswer, [](const auto& a) { return show({a.result, a.mailId}); })},
};

TEST(SceneAnswersTest, WholeAnswersReadTheirValues) {
  // In the order of kLayouts, since the two are matched by index.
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
    // Stops one byte short of the whole answer. The ten-byte purchase is tried with 0 to 9 bytes,
    // so a reader that forgets to check its last field is caught as well.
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
  // A value no refusal carries, so that any write to gold would show.
  a.gold = 5;
  EXPECT_TRUE(ReadScoreAnswer(&b.p, true, a));
  EXPECT_EQ(a.ok, 0);
  EXPECT_EQ(a.gold, 5) << "nothing after the refusal is read";
}

}  // namespace
