// Ranking and play-result answers at their limits: full lists, empty names, overlong texts.
#include <gtest/gtest.h>

#include <string>

#include "NetFixture.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"

namespace {

using nettest::makeFrame;

// Builds answers byte by byte, hands them over with toGame and checks what the client keeps. Frame
// 3/0 fills one of the g_vtRanker lists, with entry laying out each ranked player; frames 4/0 and
// 4/3 end in a ScorePost call on the battle that placeAll must have set up first. Malformed frames
// have to leave both the lists and the battle untouched.
class RankingAnswersTest : public NetFixture {
 protected:
  // Each text follows its own length, one byte for name and face, two for the URL. A name or face
  // above 255 bytes would wrap its length while all its bytes were still written, shifting every
  // later field.
  static void entry(CPacket& p, uint8_t rank, const std::string& name, int32_t score, const std::string& url,
                    const std::string& face) {
    p.SPacket(rank);
    p.SPacket(static_cast<uint8_t>(name.size()));
    p.SPPacket(name.data(), static_cast<int>(name.size()));
    p.SPacket(score);
    p.SPacket(static_cast<uint16_t>(url.size()));
    p.SPPacket(url.data(), static_cast<int>(url.size()));
    p.SPacket(static_cast<uint8_t>(face.size()));
    p.SPPacket(face.data(), static_cast<int>(face.size()));
  }
};

TEST_F(RankingAnswersTest, WeeklyListsTable) {
  g_pGameSock->ConnectionOK();  // after the login: lists only
  const std::string longName(255, 'n'), longUrl(2000, 'u'), longFace(255, 'f');
  struct Row {
    const char* what;
    uint8_t list;
    int n;
    std::string name, url, face;
    size_t expectSize;  // with the player's own entry when absent
    size_t nameLen, urlLen, faceLen;
  };
  const Row rows[] = {
      {"255 entries", 0, 255, "P", "", "id", 256, 1, 0, 2},
      {"empty names", 1, 3, "", "https://127.0.0.1/p.jpg", "x", 4, 0, 23, 1},
      {"overlong texts", 1, 2, longName, longUrl, longFace, 3, 255, 1023, 255},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    toGame(makeFrame(3, 0, [&](CPacket& p) {
      p.SPacket(r.list);
      p.SPacket(static_cast<uint8_t>(r.n));
      for (int i = 0; i < r.n; ++i) entry(p, static_cast<uint8_t>(i + 1), r.name, 1000 - i, r.url, r.face);
      // The player's own rank is two bytes wide, unlike an entry's. No entry can hold 300, so the
      // player is appended: 255 entries give a list of 256.
      p.SPacket<uint16_t>(300);
      p.SPacket<int32_t>(7);
      if (r.list == 0) p.SPacket<int32_t>(3600);
    }));
    const auto& list = g_vtRanker[r.list];
    ASSERT_EQ(list.size(), r.expectSize);
    // Bounding by the array size keeps a text without a terminator from being read past its field;
    // the 2000-byte URL must come out as 1023.
    EXPECT_EQ(strnlen(list[0].name, sizeof list[0].name), r.nameLen);
    EXPECT_EQ(strnlen(list[0].url, sizeof list[0].url), r.urlLen);
    EXPECT_EQ(strnlen(list[0].faceId, sizeof list[0].faceId), r.faceLen);
    EXPECT_EQ(list.back().rank, 300);
    EXPECT_STREQ(list.back().name, "Me");
    EXPECT_EQ(list.back().score, 7);
  }
  EXPECT_TRUE(sentToGame().empty());
}

TEST_F(RankingAnswersTest, AListAboveTwoAndACutAnswerChangeNothing) {
  // A sentinel with rank 0: had either frame below been stored, the size or the rank would differ.
  g_vtRanker[0] = {RANKER_DATA{}};
  toGame(makeFrame(3, 0, [&](CPacket& p) {
    p.SPacket<uint8_t>(3), p.SPacket<uint8_t>(0), p.SPacket<uint16_t>(1), p.SPacket<int32_t>(1);
  }));
  toGame(makeFrame(3, 0, [&](CPacket& p) {
    // Announces two entries but carries one and no own rank, so even the complete first entry must
    // not be kept.
    p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(2);
    entry(p, 1, "Zed", 5, "", "f-zed");
  }));
  EXPECT_EQ(g_vtRanker[0].size(), 1u);
  EXPECT_EQ(g_vtRanker[0][0].rank, 0);
}

TEST_F(RankingAnswersTest, ScorePostAnswersReachTheBattleWhateverTheirResult) {
  placeAll();
  struct Row {
    bool stageMode;
    uint8_t sub;
    std::string body;
    ScoreAnswer want;
  };
  // ok, unused, unused x4, gold x4, medal flag, medals x4, item flag, type, count
  const std::string stage("\1\0\0\0\0\0\x10\x27\0\0\1\x15\0\0\0\1\x09\2", 18);
  const Row rows[] = {
      {true, 0, std::string(1, '\0'), {}},                         // the server says it failed
      {true, 0, stage, {1, 0, 10000, 1, 21, 1, 9, 2}},             // a full stage answer
      {false, 3, std::string("\1\0\0\0\0\x32\0\0\0", 9), {0, 1, 50}},  // an endless answer with a gift
  };
  for (const Row& r : rows) {
    // Clearing both per row keeps an earlier answer from passing for this one, as the failed row
    // expects all zeros.
    battle->calls.clear();
    battle->score = ScoreAnswer{};
    app->m_bStageMode = r.stageMode;
    toGame(makeFrame(4, r.sub, [&](CPacket& p) { p.SPPacket(r.body.data(), static_cast<int>(r.body.size())); }));
    EXPECT_EQ(battle->calls, nettest::CallLog{"ScorePost"}) << int(r.sub);
    const ScoreAnswer& got = battle->score;
    EXPECT_EQ(std::vector<int>({got.ok, got.gift, got.gold, got.medalFlag, got.medals, got.itemFlag, got.itemType,
                                got.itemCount}),
              std::vector<int>({r.want.ok, r.want.gift, r.want.gold, r.want.medalFlag, r.want.medals, r.want.itemFlag,
                                r.want.itemType, r.want.itemCount}))
        << int(r.sub);
  }
}

// A score answer cut short reaches no battle: its request fails as a bad answer.
TEST_F(RankingAnswersTest, ShortScoreAnswersNeverReachTheBattle) {
  placeAll();
  const struct {
    bool stageMode;
    uint8_t sub;
    // One byte short of the full 18 and 9, plus an empty body.
    size_t size;
  } rows[] = {{true, 0, 0}, {true, 0, 17}, {false, 3, 8}};
  for (const auto& r : rows) {
    battle->calls.clear();
    app->m_bStageMode = r.stageMode;
    // The leading 1 reports success, since a lone 0 is a complete failure answer. The size check
    // stops 0 - 1 from wrapping.
    const std::string body = std::string(1, '\1') + std::string(r.size ? r.size - 1 : 0, '\0');
    toGame(makeFrame(4, r.sub, [&](CPacket& p) { p.SPPacket(body.data(), static_cast<int>(r.size)); }));
    EXPECT_TRUE(battle->calls.empty()) << r.size;
  }
}

}  // namespace
