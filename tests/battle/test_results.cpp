// The end of a play: score rules, the score post on the wire, the stage and endless
// answers, the count-up and stars, the review offer and the result menu's release.
#include <algorithm>
#include <climits>
#include <memory>

#include "core/Popup.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "support/BattleFixture.h"

namespace {

// addResultMenu() and menuEnabled() share this tag. The battle must look for its result menu under
// the same number, or the release checks below would fail.
constexpr int kResultMenu = 1655;

// The defaults describe an accepted answer with 5000 gold and no reward, so a test sets only the
// fields it is about. StageAnswer{0} is a refusal, since `ok` comes first.
struct StageAnswer {
  uint8_t ok = 1;
  int32_t gold = 5000;
  uint8_t medalFlag = 0;
  int32_t medals = 0;
  uint8_t itemFlag = 0, itemType = 0, itemCount = 0;
};

// A received frame, read up to just after its sub-id.
std::unique_ptr<CPacket> incoming(const std::string& frame) {
  // The 16-bit id and the 8-bit sub-id are read off here, so the caller's next read is the first
  // byte of the body.
  auto p = std::make_unique<CPacket>();
  p->Set(frame.data(), frame.size());
  uint16_t id = 0;
  uint8_t sub = 0;
  p->RPacket(id);
  p->RPacket(sub);
  return p;
}

// The score answer in `frame` as the dispatcher reads it for the play's mode.
ScoreAnswer scoreAnswerOf(const std::string& frame) {
  auto p = incoming(frame);
  ScoreAnswer a;
  // The mode decides which body is expected, so the play must be set up before this is called.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a failed
  // read the test goes on with what was filled in.
  EXPECT_TRUE(ReadScoreAnswer(p.get(), GameApp::shared()->m_bStageMode, a));
  return a;
}

ST_STAGE_INFO stageEntry(int stage, int score, int stars) {
  // The braces set the remaining fields to zero, so an entry made here has nStarValue 0. The 77
  // found later in a new entry can therefore only come from the star table.
  ST_STAGE_INFO e{};
  e.nScore = score;
  e.nOpen = 1;
  e.nStar = stars;
  e.nStage = stage;
  return e;
}

}  // namespace

// The helpers build a running play and the server's frames, and the tests enter at different
// depths. Some run the whole end of the play against a connected server, others hand a parsed
// answer straight to the layer, and the rule tests call the static functions alone. menuEnabled()
// is the common last check: however the result ends, the player must get the menu back.
class ResultsTest : public BattleFixture {
 protected:
  static std::string stageAnswerFrame(const StageAnswer& a, bool shortBody = false) {
  return frame(4, 0, [&](CPacket& p) {
    p.SPacket<uint8_t>(a.ok);
    // A refusal is this one byte; nothing follows it.
    if (!a.ok) return;
    p.SPacket<uint8_t>(0);
    p.SPacket<int32_t>(0);
    p.SPacket<int32_t>(a.gold);
    // Stopping after the gold leaves 10 bytes of the 18 in a full body, which the reader has to
    // notice.
    if (shortBody) return;
    p.SPacket<uint8_t>(a.medalFlag);
    p.SPacket<int32_t>(a.medals);
    p.SPacket<uint8_t>(a.itemFlag);
    p.SPacket<uint8_t>(a.itemType);
    p.SPacket<uint8_t>(a.itemCount);
  });
}

  // The endless body has no ok byte: it opens with the gift flag, followed by an unused number and
  // the gold.
  static std::string endlessAnswerFrame(uint8_t gift, int32_t gold) {
  return frame(4, 3, [&](CPacket& p) {
    p.SPacket<uint8_t>(gift);
    p.SPacket<int32_t>(0);
    p.SPacket<int32_t>(gold);
  });
}

  // A stage play of world `world`, stage `stage`, set up and running, with both missions
  // as given and the thresholds 1000 ... 6000 for its stars.
  HelloWorld* stagePlay(int world, int stage, bool missionsCleared = true) {
    Play play;
    play.world = world;
    play.stage = stage;
    HelloWorld* layer = enterAndSetUp(play);
    GameApp& a = app();
    // The selected stage is a number running through the worlds, ten to a world: world 2, stage 3
    // gives 13.
    a.m_nStageSel[StageSel::worldStage(world)] = 10 * (world - 1) + stage;
    ST_STAR_INFO star{};
    star.nStage = static_cast<uint8_t>(stage);
    for (int k = 0; k < 6; ++k) star.nStarScore[k] = 1000 * (k + 1);
    // A marker value: when a new stage entry is added from this table, 77 must turn up in its
    // nStarValue.
    star.nStageValue = 77;
    a.m_vtStarInfo[world - 1].assign(9, star);
    // assign() made nine copies bearing the played stage's number, so they are numbered 1 to 9
    // here. The thresholds stay the same in all nine.
    for (int i = 0; i < 9; ++i) a.m_vtStarInfo[world - 1][i].nStage = static_cast<uint8_t>(i + 1);
    a.m_nUserData[UserData::kReviewed] = 1;  // reviewed: no review popup unless a test asks for it
    layer->m_stageMission[0].m_nCleared = missionsCleared ? 1 : 0;
    layer->m_stageMission[1].m_nCleared = missionsCleared ? 1 : 0;
    addResultMenu(layer);
    return layer;
  }
  HelloWorld* endlessPlay() {
    Play play;
    play.stageMode = false;
    play.draws = {0, 0, 5};               // tip, background, a plain start: no guide mission
    putEndlessScript({{{0, 30000, 1}}});  // a far record: the play runs until a test ends it
    HelloWorld* layer = enterAndSetUp(play);
    app().m_nUserData[UserData::kReviewed] = 1;
    addResultMenu(layer);
    return layer;
  }
  // The shop builds the real result menu; a plain menu under its tag stands for it here.
  static void addResultMenu(HelloWorld* layer) { layer->addChild(eng::Menu::create(), 20, kResultMenu); }
  // Reads the menu of the running battle, not of a layer passed in, so it can only be asked while
  // the battle is on screen.
  bool menuEnabled() {
    auto* menu = dynamic_cast<eng::Menu*>(battle()->getChildByTag(kResultMenu));
    return menu && menu->isEnabled();
  }
  // Keeps the messages with one id. Tests that count posts first call sentMessages() once, so that
  // traffic from the set-up is left out.
  std::vector<Message> sentOf(uint16_t id) {
    std::vector<Message> out;
    for (auto& m : sentMessages(20))
      if (m.id == id) out.push_back(m);
    return out;
  }
};

TEST(ResultRules, ScoreFormulas) {
  // A cleared mission adds a tenth: 2200 becomes 2420 and 4650 becomes 5115. The play with nothing
  // earned still scores 1, and a total too large for an int stays at INT_MAX instead of turning
  // negative.
  struct Case {
    int seconds, wave, combo, points;
    bool mission;
    int expected;
  } cases[] = {
      {125, 8, 12, -50, false, 2200}, {125, 8, 12, -50, true, 2420}, {75, 6, 12, 3000, false, 4650},
      {75, 6, 12, 3000, true, 5115},  {0, 1, 0, -10, false, 1},      {0, 0, 0, 0, true, 1},
      {INT_MAX, 255, 0, 0, false, INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HelloWorld::endlessScore(c.seconds, c.wave, c.combo, c.points, c.mission), c.expected)
        << c.seconds << "s wave " << c.wave;
  // A stage score counts negative points as 0 and is never raised to 1.
  EXPECT_EQ(HelloWorld::stageScore(-500, 3, 4), 7);
  EXPECT_EQ(HelloWorld::stageScore(-500, 0, 0), 0);
  // Kills, headshots and best combo are simply added: 4990 + 5 + 4 = 4999. The won-stage test uses
  // the same numbers.
  EXPECT_EQ(HelloWorld::stageScore(4990, 5, 4), 4999);
  // The count-up multiplies in 64 bits.
  EXPECT_EQ(HelloWorld::countUpValue(30000000, 99), 29700000);
  // The line above multiplies 30,000,000 by 99, which makes 2,970,000,000, past INT_MAX
  // (2,147,483,647), before the division by 100. Here a full 100 percent must give back the score
  // exactly.
  EXPECT_EQ(HelloWorld::countUpValue(INT_MAX, 100), INT_MAX);
  EXPECT_EQ(HelloWorld::countUpValue(4650, 50), 2325);
}

TEST(ResultRules, StarThresholds) {
  ST_STAR_INFO r{};
  for (int k = 0; k < 6; ++k) r.nStarScore[k] = 1000 * (k + 1);
  // A threshold counts as reached when the score equals it: 999 earns nothing, 1000 one star. Past
  // the sixth threshold the count stays at 6.
  const struct {
    int score, stars;
  } cases[] = {{999, 0}, {1000, 1}, {4999, 4}, {5000, 5}, {6000, 6}, {99999, 6}};
  for (auto c : cases) EXPECT_EQ(HelloWorld::starsFor(&r, c.score), c.stars) << c.score;
  EXPECT_EQ(HelloWorld::starsFor(nullptr, 99999), 0);  // no record past the table
}

TEST_F(ResultsTest, ScorePostBytesAreFixedAndClamped) {
  // The body is seven bytes, low byte first: stage or wave in one, score in four, gold in two.
  // 1234 is 0x04d2 and goes out as d2 04 0 0. Wave 300 does not fit one byte and becomes 0xff;
  // 40000 gold becomes 0x7fff, which is 32767. Both leave a line in the log.
  struct Case {
    bool stage;
    int first, score, gold;
    std::vector<uint8_t> body;
    bool logged;
  } cases[] = {
      {true, 12, 1234, 50, {0x0c, 0xd2, 0x04, 0, 0, 0x32, 0}, false},
      {false, 8, 2200, 0x1234, {0x08, 0x98, 0x08, 0, 0, 0x34, 0x12}, false},
      {false, 300, 1, 0, {0xff, 1, 0, 0, 0, 0, 0}, true},
      {true, 5, 7, 40000, {0x05, 7, 0, 0, 0, 0xff, 0x7f}, true},
  };
  for (const Case& c : cases) {
    clearLog();
    CPacket p;
    HelloWorld::writeScorePost(p, c.stage, c.first, c.score, c.gold);
    // End() completes the packet, so it has to come before the bytes and the size are taken.
    p.End();
    auto in = incoming(std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize()));
    std::vector<uint8_t> body;
    for (size_t i = 0; i < c.body.size(); ++i) {
      uint8_t b = 0;
      in->RPacket(b);
      body.push_back(b);
    }
    // Not short and nothing remaining together prove that the body has exactly the expected
    // length.
    EXPECT_FALSE(in->IsShort());
    EXPECT_EQ(in->Remaining(), 0u);
    EXPECT_EQ(body, c.body) << c.first;
    EXPECT_EQ(logContains("clamped"), c.logged) << c.first;
  }
}

TEST_F(ResultsTest, StageEndLetsGoOfPicturesNothingHolds) {
  HelloWorld* layer = stagePlay(1, 2);
  auto& frames = eng::SpriteFrameCache::shared();
  frames.addFrameFromSheet("left_over.png", "zom5/sheet.png", eng::Rect(0, 0, 10, 10));
  auto* held = frames.addFrameFromSheet("held.png", "zom5/sheet.png", eng::Rect(10, 0, 10, 10));
  // This extra hold is the only difference between the two frames, so it alone must decide which
  // one survives the end of the stage.
  held->retain();
  step();  // the new frames' own hold lapses with the frame
  // Remembers where the event list ends, so that a clean-up made during the set-up is not taken
  // for the one endStage() must make.
  const size_t textureEvents = eng::TextureCache::shared().events().size();
  layer->endStage();
  EXPECT_EQ(frames.spriteFrameByName("left_over.png"), nullptr);
  EXPECT_EQ(frames.spriteFrameByName("held.png"), held);
  const auto& events = eng::TextureCache::shared().events();
  EXPECT_NE(std::find(events.begin() + static_cast<long>(textureEvents), events.end(), "removeUnused"), events.end());
  EXPECT_TRUE(layer->m_bHalted);
  EXPECT_NE(layer->getChildByTag(1458), nullptr) << "the result screen follows";
  // Gives back the hold taken above.
  held->release();
}

// The stage play a player wins: stars one by one, the post a second after the last,
// the answer with a first-clear medal, the follow-up ranking request and the menu.
TEST_F(ResultsTest, WonStageRevealsStarsThenPostsAndTheAnswerReleasesTheMenu) {
  connectGameServer();
  HelloWorld* layer = stagePlay(1, 2);
  GameApp& a = app();
  // Stage 2 is open but has no score yet, which makes this play its first clear.
  a.m_vtStage[0] = {stageEntry(1, 800, 1), stageEntry(2, 0, 0)};
  layer->m_nKillScore = 4990;
  layer->m_nHeadshotCount = 5;
  layer->m_nBestCombo = 4;
  layer->m_nPlayGold = 50;
  sentMessages(20);
  layer->endStage();
  EXPECT_EQ(layer->m_nFinalScore, 4999);
  // 4999 reaches the threshold of 4000 but not 5000, hence four stars.
  EXPECT_EQ(layer->m_nStars, 4);
  EXPECT_FALSE(menuEnabled());
  runFor(0.56f);
  EXPECT_EQ(layer->m_nStarsShown, 1);
  // Stars come 0.55 s apart, so the fourth is due at 2.2 s and the post a second later, at 3.2 s.
  // This wait ends at 3.1 s with nothing sent, the next at 3.3 s with the post out.
  runFor(4 * 0.55f - 0.56f + 0.9f);  // the last star, then almost a second
  EXPECT_EQ(layer->m_nStarsShown, 4);
  EXPECT_TRUE(sentOf(4).empty());
  runFor(0.2f);
  auto posts = sentOf(4);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].sub, 0);
  // Stage 2, then 0x1387 = 4999, then 0x32 = 50 gold. The length is given because the text holds
  // zero bytes and would otherwise end at the first of them.
  EXPECT_EQ(posts[0].body, std::string("\x02\x87\x13\x00\x00\x32\x00", 7));
  EXPECT_EQ(layer->m_nPostScore, 4999);

  StageAnswer ans;
  ans.medalFlag = 1;
  // The answer carries the new medal total, not a gain: the player's count becomes 21 itself.
  ans.medals = 21;
  answer(stageAnswerFrame(ans));
  runFor(0.3f);
  EXPECT_EQ(a.m_nUserData[UserData::kGold], 5000);
  EXPECT_EQ(a.m_nUserData[UserData::kMedals], 21);
  auto follow = sentOf(3);
  ASSERT_EQ(follow.size(), 1u);
  EXPECT_EQ(follow[0].sub, 0);
  // The ranking request carries 1 after a stage play; the endless test further down expects 0.
  EXPECT_EQ(follow[0].body, std::string("\x01", 1));
  // The first clear wrote its record into entry 2 and added stage 3, so the list grew from two to
  // three.
  ASSERT_EQ(a.m_vtStage[0].size(), 3u);
  EXPECT_EQ(a.m_vtStage[0][1].nScore, 4999);
  EXPECT_EQ(a.m_vtStage[0][1].nStar, 4);
  EXPECT_EQ(a.m_vtStage[0][2].nStage, 3);
  EXPECT_EQ(a.m_vtStage[0][2].nStarValue, 77);
  EXPECT_TRUE(layer->m_bRewardMedal);
  runFor(2.0f);
  EXPECT_TRUE(menuEnabled());
  EXPECT_EQ(effectCount("play/EFF_Play_Mission_Clear"), 1u);
  auto* digits = dynamic_cast<eng::LabelAtlas*>(layer->getChildByTag(1458));
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->getString(), "4.999");
}

struct AnswerCase {
  const char* name;
  int mapWorld, stage;               // the played stage
  std::vector<ST_STAGE_INFO> played;  // the list of the played world before
  std::vector<ST_STAGE_INFO> next;    // the list of the world after it before
  StageAnswer answer;
  bool shortBody;
  int total;                   // the play's score
  size_t playedAfter, nextAfter;
  int entryScore, entryStars;  // the played entry afterwards
  bool medal, goldStored;
};

class StageAnswerTest : public ResultsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StageAnswerTest, UpdatesRecordsAndRewards) {
  const AnswerCase& c = GetParam();
  HelloWorld* layer = stagePlay(c.mapWorld, c.stage);
  GameApp& a = app();
  a.m_nUserData[UserData::kGold] = 123;
  a.m_vtStage[c.mapWorld - 1] = c.played;
  // The lists count worlds from 0, so index mapWorld is the world after the played one. World 7
  // has none after it, hence the condition here and below.
  if (c.mapWorld < 7) a.m_vtStage[c.mapWorld] = c.next;
  layer->m_nFinalScore = c.total;
  // endStage() does not run in this test, so the posted score and the stars it would have worked
  // out are set by hand. The record is taken from the posted score.
  layer->m_nPostScore = c.total;
  // Record 0 serves for any stage here, as the nine records share their thresholds: 3500 gives 3
  // stars.
  layer->m_nStars = HelloWorld::starsFor(&a.m_vtStarInfo[c.mapWorld - 1][0], c.total);
  clearLog();
  if (c.shortBody) {
    // Cut short, it never reaches the battle.
    auto packet = incoming(stageAnswerFrame(c.answer, true));
    ScoreAnswer unread;
    EXPECT_FALSE(ReadScoreAnswer(packet.get(), true, unread));
  } else {
    layer->onNewHttpRequestCompleted(scoreAnswerOf(stageAnswerFrame(c.answer)));
  }
  EXPECT_EQ(a.m_vtStage[c.mapWorld - 1].size(), c.playedAfter);
  if (c.mapWorld < 7) {
    EXPECT_EQ(a.m_vtStage[c.mapWorld].size(), c.nextAfter);
  }
  const ST_STAGE_INFO& e = a.m_vtStage[c.mapWorld - 1][c.stage - 1];
  EXPECT_EQ(e.nScore, c.entryScore);
  EXPECT_EQ(e.nStar, c.entryStars);
  EXPECT_EQ(layer->m_bRewardMedal, c.medal);
  // 123 was put in beforehand, so a refused or shortened answer must leave exactly that, and an
  // accepted one must replace it, even after a worse replay.
  EXPECT_EQ(a.m_nUserData[UserData::kGold], c.goldStored ? c.answer.gold : 123);
  if (!c.answer.ok) {
    EXPECT_TRUE(logContains("ERROR 4 - 0 FAIL"));
    EXPECT_TRUE(menuEnabled());  // the player is never trapped on the result
    EXPECT_NE(layer->getChildByTag(popup_ids::kServerError.frameTag), nullptr);
    EXPECT_FALSE(layer->m_bResultReady);
  }
}

// Gives stages 1 to n the same score and stars. A score of 0 makes them open but not yet cleared,
// which the world-six row needs for its ninth stage to be a first clear.
std::vector<ST_STAGE_INFO> cleared(int n, int score = 5000, int stars = 5) {
  std::vector<ST_STAGE_INFO> out;
  for (int i = 1; i <= n; ++i) out.push_back(stageEntry(i, score, stars));
  return out;
}

// The row's name becomes the end of the test's name, so names must differ and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StageAnswerTest,
    ::testing::Values(
        // world 2 stage 3, first clear with both missions: entry, medal, stage 4 appended
        AnswerCase{"first_clear", 2, 3, {stageEntry(1, 10, 1), stageEntry(2, 10, 1), stageEntry(3, 0, 0)}, {}, {},
                   false, 3500, 4, 0, 3500, 3, true, true},
        // the ninth stage of world 6 opens world 7's first stage
        AnswerCase{"world_six_done", 6, 9, cleared(9, 0, 0), {}, {}, false, 2500, 9, 1, 2500, 2, true, true},
        // a worse replay changes nothing and gives nothing
        AnswerCase{"worse_replay", 1, 2, cleared(3, 9000, 6), {}, {}, false, 2000, 3, 0, 9000, 6, false, true},
        // the server refuses: nothing changes
        AnswerCase{"refused", 1, 2, {stageEntry(1, 0, 0), stageEntry(2, 0, 0)}, {}, StageAnswer{0}, false, 2000, 2, 0,
                   0, 0, false, false},
        // a body cut short is dropped
        AnswerCase{"short", 1, 2, {stageEntry(1, 0, 0), stageEntry(2, 0, 0)}, {}, {}, true, 2000, 2, 0, 0, 0, false,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ninth stage of world 7 is the last of all: its record is written, but the list stays at
// nine, with no tenth entry added.
TEST_F(ResultsTest, WorldSevenGetsNoEntryFromAPlay) {
  HelloWorld* layer = stagePlay(7, 9);
  GameApp& a = app();
  a.m_vtStage[6] = cleared(9, 0, 0);
  layer->m_nPostScore = 1500;
  layer->m_nStars = 1;
  layer->onNewHttpRequestCompleted(scoreAnswerOf(stageAnswerFrame({})));
  EXPECT_EQ(a.m_vtStage[6].size(), 9u);
  EXPECT_EQ(a.m_vtStage[6][8].nScore, 1500);
}

TEST_F(ResultsTest, AnswerForALayerThatIsNotTheRunningBattleIsDropped) {
  HelloWorld* layer = stagePlay(1, 2);
  app().m_nUserData[UserData::kGold] = 123;
  // Replacing the scene lets go of the layer, and the late answer is delivered to it afterwards.
  // This hold keeps it alive until the release() at the end.
  layer->retain();
  setScene(newScene());
  layer->onNewHttpRequestCompleted(scoreAnswerOf(stageAnswerFrame({})));
  EXPECT_EQ(app().m_nUserData[UserData::kGold], 123);
  EXPECT_TRUE(logContains("not the running battle"));
  layer->release();
}

TEST_F(ResultsTest, ItemRewardIsRangeChecked) {
  // Types 3 and 9 pass, while 5 and 200 are refused and so is a count of 0. A refusal must show in
  // the log and leave the reward flag off.
  const struct {
    uint8_t type, count;
    bool accepted;
  } cases[] = {{9, 2, true}, {3, 1, true}, {5, 1, false}, {200, 1, false}, {1, 0, false}};
  for (auto c : cases) {
    HelloWorld* layer = stagePlay(1, 2);
    layer->m_bStageFailed = true;  // no reward animation: only the flags
    StageAnswer ans;
    ans.itemFlag = 1;
    ans.itemType = c.type;
    ans.itemCount = c.count;
    clearLog();
    layer->onNewHttpRequestCompleted(scoreAnswerOf(stageAnswerFrame(ans)));
    EXPECT_EQ(layer->m_bRewardItem, c.accepted) << int(c.type);
    EXPECT_EQ(logContains("refused"), !c.accepted) << int(c.type);
  }
}

TEST_F(ResultsTest, ItemRewardBoxAddsTheCount) {
  HelloWorld* layer = stagePlay(1, 2);
  GameApp& a = app();
  a.m_nUserData[UserData::kItem9Count] = 1;  // item type 9
  StageAnswer ans;
  ans.itemFlag = 1;
  ans.itemType = 9;
  ans.itemCount = 2;
  layer->onNewHttpRequestCompleted(scoreAnswerOf(stageAnswerFrame(ans)));
  auto* box = dynamic_cast<eng::Menu*>(layer->getChildByTag(500000004));
  ASSERT_NE(box, nullptr);
  // The menu stays disabled while the box waits to be tapped, and is freed only when the notice
  // under tag 500000006 has gone.
  EXPECT_FALSE(menuEnabled());
  tapItem(box->getChildren().front());
  runFor(1.0f);
  // The answer carries a number to add, unlike gold and medals: 1 held + 2 given = 3.
  EXPECT_EQ(a.m_nUserData[UserData::kItem9Count], 3);
  EXPECT_NE(layer->getChildByTag(500000006), nullptr);
  runFor(3.1f);
  EXPECT_EQ(layer->getChildByTag(500000006), nullptr);
  EXPECT_TRUE(menuEnabled());
}

TEST_F(ResultsTest, NoPostForALostStageOrAWeaponTest) {
  const struct {
    bool missions, weaponTest;
  } cases[] = {{false, false}, {true, true}};
  connectGameServer();
  for (auto c : cases) {
    HelloWorld* layer = stagePlay(1, 2, c.missions);
    app().m_bWeaponTest = c.weaponTest;
    // 2500 points would earn stars in a cleared stage, so in the weapon-test row the missing post
    // is due to the test flag and not to a low score.
    layer->m_nKillScore = 2500;
    sentMessages(20);
    layer->endStage();
    runFor(4.0f);
    EXPECT_TRUE(sentOf(4).empty()) << c.weaponTest;
    EXPECT_TRUE(layer->m_bResultReady);
    EXPECT_TRUE(menuEnabled());
    if (!c.missions) {
      auto* gold = dynamic_cast<eng::Label*>(layer->getChildByTag(1455));
      ASSERT_NE(gold, nullptr);
      EXPECT_EQ(gold->getString(), "0");
    }
  }
}

TEST_F(ResultsTest, ReviewOfferOnEveryFifthPlay) {
  // The counter holds the plays before this one: 4 makes this the fifth and 9 the tenth, so both
  // offer. With 3 it is only the fourth, and a player who has reviewed is not asked again.
  const struct {
    int reviewed, plays;
    bool popup;
  } cases[] = {{0, 4, true}, {0, 3, false}, {1, 4, false}, {0, 9, true}};
  for (auto c : cases) {
    // Lost on purpose: a lost stage posts nothing, so the offer comes without a server answer.
    HelloWorld* layer = stagePlay(1, 2, false);
    app().m_nUserData[UserData::kReviewed] = c.reviewed;
    app().m_nUserData[UserData::kPlaysSinceOffer] = c.plays;
    layer->endStage();
    runFor(2.0f);
    EXPECT_EQ(layer->getChildByTag(500000002) != nullptr, c.popup) << c.plays;
    if (c.popup) {
      auto* text = dynamic_cast<eng::Label*>(layer->getChildByTag(500000003));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->getString(), app().GetTextData(139));
    }
  }
}

TEST_F(ResultsTest, EndlessPostFollowUpAndLastTickKeepsPolling) {
  connectGameServer();
  HelloWorld* layer = endlessPlay();
  // These are the numbers of the 4650 row in ScoreFormulas: 75 s, wave 6, combo 12 and 3000
  // points. 4650 is 0x122a, seen as 2a 12 in the post.
  layer->m_nPlaySeconds = 75;
  layer->m_nWave = 6;
  layer->m_nBestCombo = 12;
  layer->m_nKillScore = 3000;
  layer->m_nPlayGold = 7;
  sentMessages(20);
  layer->runBTGdie_EndBack2(nullptr);
  auto posts = sentOf(4);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].sub, 3);
  EXPECT_EQ(posts[0].body, std::string("\x06\x2a\x12\x00\x00\x07\x00", 7));  // wave 6, 4650, 7 gold
  EXPECT_NE(layer->getChildByTag(kLoadingIconTag), nullptr);
  answer(endlessAnswerFrame(0, 900));
  runFor(2.0f);
  EXPECT_EQ(app().m_nUserData[UserData::kGold], 900);
  auto follow = sentOf(3);
  ASSERT_EQ(follow.size(), 1u);
  EXPECT_EQ(follow[0].body, std::string("\x00", 1));
  EXPECT_TRUE(menuEnabled());
  // The icon is only hidden after the answer, not removed, so it can still be found by its tag.
  EXPECT_FALSE(layer->getChildByTag(kLoadingIconTag)->isVisible());
  // Kept: with no review cancel, the last tick waits for the whole result scene.
  runFor(5.0f);
  EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::runLastTick)));
  EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::runLastTick)), 0.01f);
}

TEST_F(ResultsTest, EndlessGiftNotice) {
  HelloWorld* layer = endlessPlay();
  // The play was not ended here, so the menu is still enabled; without this line its release at
  // the end would prove nothing.
  layer->setResultMenuEnabled(false);  // as the result screen leaves it
  layer->onNewHttpRequestCompleted(scoreAnswerOf(endlessAnswerFrame(1, 50)));
  eng::Node* frame = layer->getChildByTag(42);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(layer->getChildByTag(500000001), nullptr);  // no dim picture
  auto* menu = dynamic_cast<eng::Menu*>(frame->getChildByTag(44));
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menuEnabled());
  tapItem(menu->getChildren().front());
  EXPECT_EQ(layer->getChildByTag(42), nullptr);
  EXPECT_TRUE(menuEnabled());
}

TEST_F(ResultsTest, MissingAnswerReleasesTheMenuAfterTenSeconds) {
  connectGameServer();
  HelloWorld* layer = endlessPlay();
  layer->runBTGdie_EndBack2(nullptr);
  // The limit is ten seconds: 9.5 s must still be waiting, and 10.2 s must have given up.
  runFor(9.5f);
  EXPECT_FALSE(menuEnabled());
  runFor(0.7f);
  EXPECT_TRUE(menuEnabled());
  EXPECT_NE(layer->getChildByTag(popup_ids::kServerError.frameTag), nullptr);
  EXPECT_TRUE(logContains("no score answer"));
}

// Against a server that stays silent, closes, cuts the answer short or answers under a
// sub-id nobody asked for, the score post and the review reward end in the server-error
// popup, the result menu is released, and OK closes the popup.
TEST_F(ResultsTest, ScorePostAndReviewWithNoUsableAnswerReleaseTheResult) {
  const PopupIds& popup = popup_ids::kServerError;
  for (bool review : {false, true}) {
    for (nettest::Spoil s : nettest::kEverySpoil) {
      SCOPED_TRACE(std::string(review ? "review / " : "score post / ") + nettest::spoilName(s));
      connectGameServer();
      g_pGameSock->m_nWaitCnt = 0;  // logged in: the link's own no-answer watch is off
      HelloWorld* layer = endlessPlay();
      if (review) {
        app().m_nUserData[UserData::kReviewed] = 0;
        layer->showReviewPopup();
        // The review popup uses the same menu tag as the server-error popup, so this is its OK
        // button; the tap near the end of the loop closes the error.
        tapItem(dynamic_cast<eng::Menu*>(layer->getChildByTag(popup.menuTag))->getChildren().front());  // OK
      } else {
        layer->runBTGdie_EndBack2(nullptr);
      }
      step();
      const auto asked = sentOf(4);
      ASSERT_EQ(asked.size(), 1u);
      clearLog();
      spoilAnswer(s, 4, asked[0].sub);
      // The sub-id is 3 for the score and 4 for the review, so the expected log text is built from
      // the request that was really sent.
      const std::string failed = "request 4/" + std::to_string(asked[0].sub) + " failed";
      // Longer than the ten-second limit, so the silent server, which only ends by running out of
      // time, is covered too.
      ASSERT_TRUE(runUntil([&] { return logContains(failed); }, 11.0f));
      ASSERT_NE(layer->getChildByTag(popup.frameTag), nullptr);
      EXPECT_TRUE(menuEnabled());
      EXPECT_EQ(layer->getChildByTag(255122), nullptr);
      const eng::Node* icon = layer->getChildByTag(kLoadingIconTag);
      // Either ending is fine, since one path hides the icon and the review path need not have
      // one.
      EXPECT_TRUE(!icon || !icon->isVisible());
      tapItem(dynamic_cast<eng::Menu*>(layer->getChildByTag(popup.menuTag))->getChildren().front());
      EXPECT_EQ(layer->getChildByTag(popup.frameTag), nullptr);
      EXPECT_TRUE(menuEnabled());
      newScene();
      step();
    }
  }
}

TEST_F(ResultsTest, ReviewAnswer) {
  connectGameServer();
  for (uint8_t ok : {1, 0}) {
    HelloWorld* layer = endlessPlay();
    GameApp& a = app();
    a.m_nUserData[UserData::kGold] = 10;
    a.m_nUserData[UserData::kReviewed] = 0;
    a.m_nUserData[UserData::kPlaysSinceOffer] = 5;
    layer->showReviewPopup();
    auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(500000004));
    ASSERT_NE(menu, nullptr);
    sentMessages(20);
    tapItem(menu->getChildren().front());  // OK
    auto sent = sentOf(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].sub, 4);
    EXPECT_TRUE(sent[0].body.empty());
    EXPECT_NE(layer->getChildByTag(255122), nullptr);
    auto packet = incoming(frame(4, 4, [&](CPacket& p) {
      p.SPacket<uint8_t>(ok);
      p.SPacket<int32_t>(1010);
    }));
    ReviewAnswer review;
    ASSERT_TRUE(ReadReviewAnswer(packet.get(), review));
    layer->ReviewonNewHttpRequestCompleted(review);
    EXPECT_EQ(layer->getChildByTag(255122), nullptr);
    EXPECT_TRUE(menuEnabled());
    // The answer holds the new gold total, so 1010 replaces 10 rather than being added. A refusal
    // leaves gold, review flag and play counter as they were, so the offer can come again.
    EXPECT_EQ(a.m_nUserData[UserData::kGold], ok ? 1010 : 10);
    EXPECT_EQ(a.m_nUserData[UserData::kReviewed], ok ? 1 : 0);
    EXPECT_EQ(a.m_nUserData[UserData::kPlaysSinceOffer], ok ? 0 : 5);
    EXPECT_EQ(layer->m_bReviewPending, ok == 1);
    // Kept: the review tick runs after a refused answer too.
    EXPECT_TRUE(scheduled(ENG_TIMER(HelloWorld::reviewTick)));
    if (ok) {
      layer->m_bReviewReturned = true;  // as the resume notice sets it
      runFor(0.6f);
      EXPECT_NE(layer->getChildByTag(500000002), nullptr);
      // The tick has done its work once the player is back, and must stop, or it would go on while
      // the thank-you notice is open.
      EXPECT_FALSE(scheduled(ENG_TIMER(HelloWorld::reviewTick)));
      auto* notice = dynamic_cast<eng::Menu*>(layer->getChildByTag(500000004));
      ASSERT_NE(notice, nullptr);
      tapItem(notice->getChildren().front());
      EXPECT_EQ(layer->getChildByTag(500000002), nullptr);
      EXPECT_TRUE(layer->m_bResultReady);
    }
  }
}

TEST_F(ResultsTest, ResultButtonsLeaveThroughTheSceneFactories) {
  const struct {
    // Pointers to members let one loop press three different buttons. Each round needs a new play,
    // since the button ends the battle.
    void (HelloWorld::*button)(eng::Ref*);
    int tag;
  } cases[] = {{&HelloWorld::rankingMenuCallback, kTagLobbyLayer},
               {&HelloWorld::replaceStageMenuCallback, kTagLobbyLayer},
               {&HelloWorld::resultRivalOKMenuCallback, kTagMailBoxLayer}};
  for (auto c : cases) {
    HelloWorld* layer = endlessPlay();
    // Set so that each way out has to clear it; left on, it would carry over into the next play.
    app().m_bWeaponTest = true;
    (layer->*c.button)(nullptr);
    step(2);
    EXPECT_EQ(battle(), nullptr);
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_NE(director().getRunningScene()->getChildByTag(c.tag), nullptr);
    EXPECT_FALSE(app().m_bWeaponTest);
    const auto& calls = audioCalls();
    // Whichever scene the button leads to, the battle's music has to give way to this looping
    // track.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "playMusic(loop) sound/BGM_Ready_00.ogg"), calls.end());
  }
}
