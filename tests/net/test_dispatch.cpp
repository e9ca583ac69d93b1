/*
 * Feeds hand-built server messages to the client's login and game handlers and checks everything
 * they leave behind: stored app data and globals, requests sent back, calls noted by fake scenes,
 * and log lines. The tests build frames with makeFrame and push them in through toLogin or toGame,
 * while sentToLogin and sentToGame return what the client has sent since they were last asked.
 * Because handlers share global state, the steps inside a test depend on their order, and call
 * lists are cleared where a loop reuses a scene. One catalogue of messages drives the check on
 * truncated input; the other tests each follow one kind of message or a chain of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/SceneRoad.h"
#include "NetFixture.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/CRequestTracker.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

using nettest::makeFrame;

// Writes one ranking entry in wire order: rank, name, score, picture address, face id. The integer
// types of the parameters set the field widths, one byte for the rank and four for the score.
void ranker(CPacket& p, uint8_t rank, const char* name, int32_t score, const char* face) {
  p.SPacket(rank);
  p.SPText8(name);
  p.SPacket(score);
  p.SPText16("http://127.0.0.1/p.jpg");
  p.SPText8(face);
}

// One catalogue entry; `login` picks the socket that receives the frame and `what` names it in
// failure output.
struct Msg {
  const char* what;
  bool login;
  std::string frame;
  bool stagePlay = false;  // score posts are read by the play mode
};

// One whole message of every kind the servers send.
std::vector<Msg> catalogue(int gamePort) {
  // The port has to be that of a listening peer, because the whole "login 2/0" message makes the
  // client really connect to it.
  return {
      {"login 0/0", true, makeFrame(0, 0)},
      {"login 0/1", true, makeFrame(0, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(5); })},
      {"login 1/0", true, makeFrame(1, 0, [](CPacket& p) { p.SPText16("news"), p.SPText16("http://n"); })},
      {"login 1/1", true, makeFrame(1, 1, [](CPacket& p) { p.SPText8("acc-9"), p.SPText8("Nine"); })},
      {"login 2/0", true, makeFrame(2, 0, [=](CPacket& p) {
         // The address is a fixed field of 15 bytes: nine characters here, with the rest of the
         // array zero.
         char a[15] = "127.0.0.1";
         p.SPPacket(a, 15);
         p.SPacket<int32_t>(gamePort);
       })},
      {"game 0/0", false, makeFrame(0, 0)},
      {"game 0/1", false, makeFrame(0, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(5); })},
      {"game 1/0", false, makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint8_t>(1); })},
      {"game 2/0", false, makeFrame(2, 0, [](CPacket& p) {
         p.SPacket<int32_t>(12), p.SPacket<int32_t>(3400);
         // Nine different values, 1 to 9, follow the two totals.
         for (int i = 0; i < 9; ++i) p.SPacket<uint8_t>(static_cast<uint8_t>(i + 1));
       })},
      {"game 2/1", false, makeFrame(2, 1, [](CPacket& p) { p.SPacket<uint8_t>(3), p.SPacket<uint16_t>(999); })},
      {"game 2/2", false, makeFrame(2, 2, [](CPacket& p) {
         p.SPacket<uint8_t>(1);
         // Weapon 4 followed by its five state bytes; each weapon takes six bytes in this message.
         for (uint8_t v : {4, 1, 2, 3, 4, 5}) p.SPacket(v);
       })},
      {"game 2/3", false, makeFrame(2, 3, [](CPacket& p) {
         // One world, number 0, with two stages; the next line gives each stage number with its
         // score.
         p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(2);
         p.SPacket<uint8_t>(1), p.SPacket<int32_t>(500), p.SPacket<uint8_t>(2), p.SPacket<int32_t>(900);
       })},
      {"game 2/4", false, makeFrame(2, 4, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(2), p.SPacket<uint16_t>(60); })},
      {"game 2/5", false, makeFrame(2, 5, [](CPacket& p) { p.SPacket<uint8_t>(255), p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(1), p.SPacket<int32_t>(77); })},
      {"game 2/6", false, makeFrame(2, 6, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(5), p.SPacket<int32_t>(6); })},
      {"game 2/7", false, makeFrame(2, 7, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0); })},
      {"game 3/0 list 0", false, makeFrame(3, 0, [](CPacket& p) {
         p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(1);
         ranker(p, 1, "Zed", 900, "f-zed");
         // After the entries come the player's own rank and score, and for list 0 also the seconds
         // until the ranking resets. List 1 below ends without that last field.
         p.SPacket<uint16_t>(2), p.SPacket<int32_t>(100), p.SPacket<int32_t>(3600);
       })},
      {"game 3/0 list 1", false, makeFrame(3, 0, [](CPacket& p) {
         p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(1);
         ranker(p, 1, "Zed", 900, "f-zed");
         p.SPacket<uint16_t>(2), p.SPacket<int32_t>(100);
       })},
      {"game 3/1", false, makeFrame(3, 1, [](CPacket& p) {
         p.SPacket<uint8_t>(2);
         ranker(p, 1, "Zed", 900, "f-zed");
         ranker(p, 2, "Me", 800, "me-1");
       })},
      {"game 3/2", false, makeFrame(3, 2, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(4); })},
      {"game 4/0", false, makeFrame(4, 0, [](CPacket& p) {
         p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(0), p.SPacket<int32_t>(10);
         p.SPacket<uint8_t>(0), p.SPacket<int32_t>(1), p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(0);
       }), true},
      {"game 4/3", false, makeFrame(4, 3, [](CPacket& p) { p.SPacket<uint8_t>(0), p.SPacket<int32_t>(0), p.SPacket<int32_t>(10); })},
      {"game 4/1", false, makeFrame(4, 1, [](CPacket& p) { p.SPacket<uint8_t>(2); })},
      {"game 4/2", false, makeFrame(4, 2, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(55); })},
      {"game 4/4", false, makeFrame(4, 4, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<int32_t>(1000); })},
      {"game 5/0", false, makeFrame(5, 0, [](CPacket& p) {
         p.SPacket<uint8_t>(1), p.SPacket<int32_t>(7), p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(5);
         p.SPText8("Zed"), p.SPText16("gift");
       })},
      {"game 5/1", false, makeFrame(5, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<int32_t>(7); })},
      {"game 6/0", false, makeFrame(6, 0, [](CPacket& p) {
         // Three groups, each with its list number, a count of one and a single item with code 10,
         // 11 or 12.
         for (uint8_t list = 0; list < 3; ++list) {
           p.SPacket(list), p.SPacket<uint8_t>(1);
           p.SPacket<uint8_t>(static_cast<uint8_t>(10 + list)), p.SPacket<uint8_t>(0), p.SPText8("thing");
           p.SPacket<int32_t>(1), p.SPacket<int32_t>(2);
         }
       })},
      {"game 6/1", false, makeFrame(6, 1, [](CPacket& p) { p.SPacket<uint8_t>(1); })},
  };
}

// Adds to the fixture the delivery of catalogue entries and a way to shorten a frame while its
// header stays consistent.
class DispatchTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    placeAll();
    ST_ITEM_INFO item{};
    // Records exist for item types 0 to 9 and no others, which is what lets ItemMessages use type
    // 200 as an unknown item.
    for (uint8_t t = 0; t < 10; ++t) item.nType = t, app->m_vtItemInfo.push_back(item);
  }
  void deliver(const Msg& m) {
    // Set on every delivery, so a score post's stage mode does not carry over to the next message.
    app->m_bStageMode = m.stagePlay;
    m.login ? toLogin(m.frame) : toGame(m.frame);
  }
  // The frame without its last byte, its header length mended.
  static std::string cut(const std::string& frame) {
    // The frame is decoded first, because the missing byte has to come off the plain payload
    // before it is encoded again. Dropping a byte from the raw frame would leave the header's
    // length too large, and the handler would not see a complete message.
    CPacket in;
    in.Set(frame.data(), frame.size());
    return reframe(std::string(reinterpret_cast<const char*>(in.GetPacket()), in.GetPacketSize() - 1));
  }
  // Builds a frame from a plain payload: a five-byte header, then the encoded bytes. The length
  // counts the header too, low byte first, so a payload of 300 gives 305 and the bytes 0x31, 0x01.
  static std::string reframe(const std::string& payload) {
    std::string f = {static_cast<char>((payload.size() + 5) & 0xFF), static_cast<char>((payload.size() + 5) >> 8), 0x70, 2, 6};
    std::string scrambled = payload;
    CPacket codec;
    // The codec is loaded with a bare header whose last three bytes equal those of the frame being
    // built, so the payload is encoded under the same header values the receiver will find.
    const char counts[5] = {5, 0, 0x70, 2, 6};
    codec.Set(counts, 5);
    // Encode works in place, hence the copy of the payload.
    codec.Encode(reinterpret_cast<uint8_t*>(scrambled.data()), static_cast<int>(scrambled.size()));
    return f + scrambled;
  }
};

// Delivers each message twice, first one byte short and then whole. The short one must be logged
// and leave the digest as it was; the whole one proves that the digest would have noticed a
// change.
TEST_F(DispatchTest, EveryMessageCutByOneByteChangesNothing) {
  for (const Msg& m : catalogue(gamePeer.port())) {
    // Taken anew for each entry, since the whole messages before it have already altered the
    // state.
    const std::string before = digest();
    clearLog();
    deliver(Msg{m.what, m.login, cut(m.frame), m.stagePlay});
    EXPECT_TRUE(logContains("Header = ")) << m.what;
    EXPECT_EQ(digest(), before) << m.what;
    deliver(m);  // the whole message does change something
    if (std::string(m.what) == "login 2/0") {
      // The peer has to take up the new connection here so that later game messages travel over
      // it.
      ASSERT_TRUE(gamePeer.accept());  // connected anew
    }
    EXPECT_NE(digest(), before) << m.what;
  }
}

// The counter falls to 0 for a message with an id, even one without a handler, and keeps its value
// for a frame that is nothing but a header.
TEST_F(DispatchTest, WaitCountIsClearedByEveryGameMessage) {
  g_pGameSock->m_nWaitCnt = 120;
  toGame(makeFrame(99, 0));  // no handler, still a message
  EXPECT_EQ(g_pGameSock->m_nWaitCnt, 0u);
  g_pGameSock->m_nWaitCnt = 5;
  // A length of 5 covers exactly the header, leaving no room for an id.
  const char empty[5] = {5, 0, 0x70, 0, 0};
  toGame(std::string(empty, 5));  // no id: not a message
  EXPECT_EQ(g_pGameSock->m_nWaitCnt, 5u);
  // An id above 255 shows that both bytes are read; one byte alone would give 44.
  toGame(makeFrame(300, 0));
  EXPECT_TRUE(logContains(">>> CGameData : Header = 300"));
}

// With version 1.5 the guest request 1/1 goes out just when a guest was chosen and Facebook is
// neither requested nor linked; the other rows for that version send 1/0. Any different version in
// the table, older or newer, sends nothing and asks for an upgrade.
TEST_F(DispatchTest, VersionCheckChoosesTheLoginRequest) {
  struct Case {
    uint8_t major, minor;
    bool requested, guestChosen, linked, mode;
    std::vector<std::string> sent;
    bool upgrade;
  };
  const std::vector<Case> cases = {
      {1, 5, false, true, false, false, {"1/1"}, false},
      {1, 5, false, true, true, false, {"1/0"}, false},
      {1, 5, true, true, false, false, {"1/0"}, false},
      {1, 5, false, false, false, false, {"1/0"}, false},
      {1, 4, false, true, false, false, {}, true},
      {2, 0, false, true, false, false, {}, true},
  };
  for (const Case& c : cases) {
    // The scene lives through all rows, so a call left from an earlier row would be taken for this
    // one's.
    intro->calls.clear();
    app->m_bFacebookRequested = c.requested;
    app->m_bGuestChosen = c.guestChosen;
    app->m_bFacebookLinked = c.linked;
    app->m_bFacebookMode = c.mode;
    toLogin(makeFrame(0, 1, [&](CPacket& p) { p.SPacket(c.major), p.SPacket(c.minor); }));
    EXPECT_EQ(ids(sentToLogin()), c.sent) << int(c.major) << "." << int(c.minor);
    EXPECT_EQ(!intro->calls.empty() && intro->calls[0] == "upgrade_this_app", c.upgrade);
  }
}

// An empty notice has nothing to show, so the client confirms it at once with 2/0 and the single
// byte 1. A notice with text goes to the scene, and no confirmation is sent while it is on
// display.
TEST_F(DispatchTest, EmptyNoticeSendsNoticeSeenAtOnce) {
  // A zero 16-bit length is a complete empty text; no link follows it.
  toLogin(makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint16_t>(0); }));
  const auto sent = sentToLogin();
  ASSERT_EQ(ids(sent), std::vector<std::string>{"2/0"});
  EXPECT_EQ(sent[0].body, std::string("\x01", 1));
  EXPECT_TRUE(intro->calls.empty());
  toLogin(makeFrame(1, 0, [](CPacket& p) { p.SPText16("Hello"), p.SPText16("http://x"); }));
  EXPECT_EQ(intro->calls, nettest::CallLog{"NewshowNotice Hello | http://x"});
  EXPECT_TRUE(sentToLogin().empty());
}

// An empty account id is a refusal: the identity stays "me-1", the popup appears and nothing is
// sent. A filled id replaces the face id and name, marks the account as linked and goes on to the
// login request 1/0.
TEST_F(DispatchTest, AccountLinkSetsTheIdentityOrShowsTheDisconnectPopup) {
  // The single zero is the length of an empty id, and the message ends there without a name.
  toLogin(makeFrame(1, 1, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_STREQ(g_pFaceID, "me-1");
  EXPECT_NE(intro->getChildByTag(500000001), nullptr);
  EXPECT_TRUE(sentToLogin().empty());

  toLogin(makeFrame(1, 1, [](CPacket& p) { p.SPText8("guest-7"), p.SPText8("Guest7"); }));
  EXPECT_STREQ(g_pFaceID, "guest-7");
  EXPECT_STREQ(g_pFaceName, "Guest7");
  EXPECT_TRUE(app->m_bFacebookLinked);
  EXPECT_EQ(ids(sentToLogin()), std::vector<std::string>{"1/0"});
}

// Bad ports and addresses must end in the popup with the game connection inactive. A good address
// must reuse the existing socket object, since other code reaches it through the global pointer.
TEST_F(DispatchTest, HandOverConnectsTheGameSocketOrRefusesBadAddresses) {
  auto handOver = [&](const char* addr, int32_t port) {
    toLogin(makeFrame(2, 0, [&](CPacket& p) {
      char a[15] = {};
      std::strncpy(a, addr, sizeof a);
      p.SPPacket(a, 15);
      p.SPacket(port);
    }));
  };
  CMobileSocket* sock = g_pGameSock;
  // Ports below, at and above the limits (-5, 0 and 70000, where 65535 is the highest), then a
  // text that is no address and one with an octet above 255.
  for (auto [addr, port] : std::vector<std::pair<const char*, int32_t>>{
           {"127.0.0.1", 0}, {"127.0.0.1", 70000}, {"127.0.0.1", -5}, {"not-an-ip", 20202}, {"999.0.0.1", 2}}) {
    // Removes the popup of the previous row, which would otherwise satisfy the check below.
    intro->removeAllChildren();
    handOver(addr, port);
    EXPECT_NE(intro->getChildByTag(500000001), nullptr) << addr << ":" << port;
    EXPECT_FALSE(g_pGameData->IsActive());
  }
  // A second listener, so the port check can tell a new connection from the fixture's own.
  nettest::TestPeer other;
  handOver("127.0.0.1", other.port());
  EXPECT_EQ(g_pGameSock, sock);  // the same socket connects again
  EXPECT_EQ(g_pGameSock->GetPort(), other.port());
  EXPECT_TRUE(g_pGameData->IsActive());
  EXPECT_TRUE(other.accept());
}

// After the hand-over the client has asked nothing, yet the tracker lists 0/1 as outstanding, so a
// silent server is noticed. A greeting with another version ends that wait as failed and sends
// nothing; version 1.5 ends it normally, and the wait moves on to the login request 1/0.
TEST_F(DispatchTest, TheFirstLoginWaitsOnTheGameServersGreeting) {
  CRequestTracker& tracker = CRequestTracker::shared();
  const auto greeting = [](uint8_t major, uint8_t minor) {
    return makeFrame(0, 1, [&](CPacket& p) { p.SPacket(major), p.SPacket(minor); });
  };
  const auto handOver = [&] {
    toLogin(makeFrame(2, 0, [&](CPacket& p) {
      char a[15] = "127.0.0.1";
      p.SPPacket(a, 15);
      p.SPacket<int32_t>(gamePeer.port());
    }));
    ASSERT_TRUE(gamePeer.accept());
  };
  // Starts the wait; the second hand-over further down starts a fresh one after the failure.
  handOver();
  EXPECT_TRUE(tracker.isOutstanding(0, 1));
  toGame(greeting(9, 9));  // nothing follows another version
  EXPECT_FALSE(tracker.isOutstanding(0, 1));
  EXPECT_TRUE(logContains("request 0/1 failed: bad answer"));
  EXPECT_TRUE(sentToGame().empty());

  handOver();
  toGame(greeting(1, 5));
  EXPECT_FALSE(tracker.isOutstanding(0, 1));
  EXPECT_EQ(ids(sentToGame()), std::vector<std::string>{"1/0"});
  EXPECT_TRUE(tracker.isOutstanding(1, 0));
}

// Result 78 is neither the 1 of a successful login nor the 0 of a duplicate one. It must still end
// the wait, as a failure, or the request would stay outstanding although an answer came.
TEST_F(DispatchTest, ALoginResultOfNoKnownKindEndsTheLoginWait) {
  CGameData::SendGameLogin();
  ASSERT_EQ(ids(sentToGame()), std::vector<std::string>{"1/0"});
  EXPECT_TRUE(CRequestTracker::shared().isOutstanding(1, 0));
  toGame(makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint8_t>(78); }));
  EXPECT_FALSE(CRequestTracker::shared().outstanding());
  EXPECT_TRUE(logContains("request 1/0 failed: bad answer"));
  EXPECT_TRUE(sentToGame().empty());
}

// The same counters message is sent twice. During the first login it triggers the next requests,
// 2/1 and 2/2; after ConnectionOK it just updates the data, so a later refresh does not restart
// the chain.
TEST_F(DispatchTest, LoginChainRequestsFollowOnlyDuringTheFirstLogin) {
  const std::string counters = makeFrame(2, 0, [](CPacket& p) {
    p.SPacket<int32_t>(12), p.SPacket<int32_t>(3400);
    // Position decides the meaning: the first four bytes are items 0 to 3, so item 3 gets 4, the
    // next three are items 7 to 9, then come the HP level 20 and the reviewed flag 1.
    for (uint8_t v : {1, 2, 3, 4, 7, 8, 9, 20, 1}) p.SPacket(v);
  });
  toGame(counters);
  EXPECT_EQ(ids(sentToGame()), (std::vector<std::string>{"2/1", "2/2"}));
  EXPECT_EQ(app->m_nUserData[UserData::kMedals], 12);
  EXPECT_EQ(app->m_nUserData[UserData::kGold], 3400);
  EXPECT_EQ(app->m_nUserData[UserData::kItem3Count], 4);
  EXPECT_EQ(app->m_nUserData[UserData::kItem7Count], 7);
  EXPECT_EQ(app->m_nUserData[UserData::kItem9Count], 9);
  EXPECT_EQ(app->m_nHpLevel, 20);
  EXPECT_EQ(app->m_nUserData[UserData::kReviewed], 1);

  // Marks the first login as finished, which is what silences the follow-up requests from here on.
  g_pGameSock->ConnectionOK();
  toGame(counters);
  EXPECT_TRUE(sentToGame().empty());

  toGame(makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint8_t>(1); }));
  EXPECT_TRUE(sentToGame().empty());
  // A greeting after that point means the connection was made again, so the client logs in once
  // more with the last body byte set to 1.
  toGame(makeFrame(0, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(5); }));
  const auto relogin = sentToGame();
  ASSERT_EQ(ids(relogin), std::vector<std::string>{"1/0"});
  EXPECT_EQ(relogin[0].body.back(), 1);  // the relogin flag
}

// Result 0 means the account is already in use. In the plain case the identity stays and the popup
// is shown; when a guest was switching to Facebook, the saved guest id and name come back.
TEST_F(DispatchTest, DuplicateLoginRestoresASwitchingGuest) {
  toGame(makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_STREQ(g_pFaceID, "me-1");
  EXPECT_EQ(intro->calls, nettest::CallLog{"ShowOverlappingPopup"});
  // The saved account and the Facebook mode flag together make up the state of a guest in the
  // middle of switching.
  std::strcpy(g_pAccount, "guest-3");
  std::strcpy(g_pAccountName, "Guest3");
  app->m_bFacebookMode = true;
  toGame(makeFrame(1, 0, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_STREQ(g_pFaceID, "guest-3");
  EXPECT_STREQ(g_pFaceName, "Guest3");
  // The saved id is used up by the restore, so a later duplicate login would not apply it again.
  EXPECT_STREQ(g_pAccount, "");
  EXPECT_TRUE(app->m_bFacebookLinked);
  EXPECT_FALSE(app->m_bFacebookMode);
}

// An empty list leaves the grid alone, while a list with entries replaces it: all 13 weapons start
// as owned, and afterwards weapon 5 is the one left.
TEST_F(DispatchTest, WeaponGrid) {
  for (int w = 0; w < 13; ++w) app->m_nWeaponState[WeaponState::kOwned][w] = 1;
  toGame(makeFrame(2, 2, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  for (int w = 0; w < 13; ++w) EXPECT_EQ(app->m_nWeaponState[WeaponState::kOwned][w], 1);
  toGame(makeFrame(2, 2, [](CPacket& p) {
    p.SPacket<uint8_t>(2);
    // The values 1 to 5 match the row numbers, so the loop at the end would show any two rows that
    // were swapped.
    for (uint8_t v : {5, 1, 2, 3, 4, 5}) p.SPacket(v);
    for (uint8_t v : {40, 1, 1, 1, 1, 1}) p.SPacket(v);  // no such weapon: skipped
  }));
  for (int w = 0; w < 13; ++w) EXPECT_EQ(app->m_nWeaponState[WeaponState::kOwned][w], w == 5 ? 1 : 0) << w;
  for (int k = WeaponState::kEquipped; k < WeaponState::kRows; ++k) EXPECT_EQ(app->m_nWeaponState[k][5], k);
}

// An empty list still yields a playable start, one entry for the first stage. A filled one is
// checked for stars, for the values copied from the star records and for the entry added after the
// last played stage.
TEST_F(DispatchTest, StageLists) {
  ST_STAR_INFO star{};
  star.nStage = 1;
  // Thresholds 100, 200 and so on up to 600. A score of 300 reaches three of them and 299 reaches
  // two.
  for (int k = 0; k < 6; ++k) star.nStarScore[k] = 100 * (k + 1);
  star.nStageValue = 77;
  app->m_vtStarInfo[0].push_back(star);
  star.nStage = 2;
  star.nStageValue = 78;
  app->m_vtStarInfo[0].push_back(star);

  toGame(makeFrame(2, 3, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  ASSERT_EQ(app->m_vtStage[0].size(), 1u);
  EXPECT_EQ(app->m_vtStage[0][0].nStage, 0);
  // Stage numbers count from 0 in the stage list but from 1 in the star records, so entry 0 takes
  // the 77 of record 1.
  EXPECT_EQ(app->m_vtStage[0][0].nStarValue, 77);
  for (int w = 1; w < 7; ++w) EXPECT_TRUE(app->m_vtStage[w].empty());
  EXPECT_EQ(ids(sentToGame()), std::vector<std::string>{"3/0"});
  EXPECT_EQ(intro->calls, nettest::CallLog{"SetStatus 2"});

  toGame(makeFrame(2, 3, [](CPacket& p) {
    p.SPacket<uint8_t>(2);
    p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(9);
    // World 0 gets nine stages: the first two scores sit on both sides of the third threshold, and
    // the rest are 0.
    for (uint8_t s = 1; s <= 9; ++s) p.SPacket(s), p.SPacket<int32_t>(s == 1 ? 300 : s == 2 ? 299 : 0);
    p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(3);
    for (uint8_t s = 1; s <= 3; ++s) p.SPacket(s), p.SPacket<int32_t>(1);
  }));
  ASSERT_EQ(app->m_vtStage[0].size(), 9u);
  EXPECT_EQ(app->m_vtStage[0][0].nStar, 3);  // equal to a threshold earns it
  EXPECT_EQ(app->m_vtStage[0][0].nStarValue, 77);
  EXPECT_EQ(app->m_vtStage[0][1].nStar, 2);
  EXPECT_EQ(app->m_vtStage[0][1].nStarValue, 78);
  // The third stage has no star record, so its value is 0.
  EXPECT_EQ(app->m_vtStage[0][2].nStarValue, 0);
  // Three stages were sent and a fourth entry follows as the next one to play. World 0 with its
  // nine stages gets no such addition.
  ASSERT_EQ(app->m_vtStage[1].size(), 4u);
  EXPECT_EQ(app->m_vtStage[1][3].nStage, 3);
  EXPECT_EQ(app->m_vtStage[1][3].nOpen, 1);
  EXPECT_EQ(app->m_vtStage[1][3].nCost, 1);
}

// Checks which shop call follows from each weapon and kind in a level-up answer. The gold is
// stored even where no call is made.
TEST_F(DispatchTest, LevelUpAnswers) {
  ST_WEAPON_INFO rec{};
  rec.nWeaponId = 2;
  // Power stands at 3, so the record for level 4 is the next level that kind 2 finds. Kind 1 finds
  // no matching record and reports -1.
  rec.nLevel = 4;
  app->m_vtWeaponInfo.push_back(rec);
  app->m_nWeaponState[WeaponState::kPower][2] = 3;  // power level of the weapon asked about
  store->selected = 2;
  auto answer = [&](uint8_t weapon, uint8_t kind) {
    // Cleared first so that each result holds the calls of one answer alone.
    store->calls.clear();
    toGame(makeFrame(2, 5, [&](CPacket& p) { p.SPacket(weapon), p.SPacket(kind), p.SPacket<uint8_t>(1), p.SPacket<int32_t>(900); }));
    return store->calls;
  };
  EXPECT_EQ(answer(255, 2), nettest::CallLog{"BuyItem 1 none"});
  EXPECT_EQ(answer(2, 2), nettest::CallLog{"upgrade 1 level 4"});
  // No next level: the shop still hears of it, so it can unlock.
  EXPECT_EQ(answer(2, 1), nettest::CallLog{"upgrade 1 level -1"});
  EXPECT_TRUE(logContains("pWeapon is NULL, nType: 1"));
  // An answer about another weapon than the one asked about is dropped.
  EXPECT_EQ(answer(1, 2), nettest::CallLog{});
  EXPECT_EQ(answer(2, 4), nettest::CallLog{"LevelUpWeapon"});
  EXPECT_EQ(answer(2, 0), nettest::CallLog{});
  EXPECT_EQ(app->m_nUserData[UserData::kGold], 900);
}

// Follows the two weekly lists that close the login: list 0 leads to the request for list 1, and
// list 1 finishes the login, closes the login socket and opens the lobby. When list 1 comes again
// later, it refreshes the ranking without changing the scene.
TEST_F(DispatchTest, WeeklyRankingsAndTheEndOfTheLogin) {
  // Static storage lets the factory lambda write to it without a capture.
  static eng::Scene* made = nullptr;
  road::registerScene(road::SceneId::Lobby, []() -> eng::Scene* { return made = eng::Scene::create(); });
  // No entries, but an own rank of 17 and a score of 420: the client then adds the player to the
  // list itself.
  toGame(makeFrame(3, 0, [](CPacket& p) {
    p.SPacket<uint8_t>(0), p.SPacket<uint8_t>(0), p.SPacket<uint16_t>(17), p.SPacket<int32_t>(420), p.SPacket<int32_t>(86000);
  }));
  ASSERT_EQ(g_vtRanker[0].size(), 1u);
  EXPECT_STREQ(g_vtRanker[0][0].name, "Me");
  EXPECT_EQ(g_vtRanker[0][0].rank, 17);
  EXPECT_EQ(g_vtRanker[0][0].score, 420);
  EXPECT_EQ(app->m_nRankResetTimer, 86000);
  EXPECT_EQ(ids(sentToGame()), std::vector<std::string>{"3/0"});
  EXPECT_EQ(intro->calls, nettest::CallLog{"SetStatus 3"});

  toGame(makeFrame(3, 0, [](CPacket& p) {
    p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(2);
    ranker(p, 1, "Zed", 900, "f-zed");
    ranker(p, 2, "Me", 800, "me-1");
    p.SPacket<uint16_t>(2), p.SPacket<int32_t>(800);
  }));
  EXPECT_EQ(g_vtRanker[1].size(), 2u);  // present: no extra entry
  EXPECT_TRUE(g_pGameSock->ConnectionCheck());
  EXPECT_TRUE(g_pLoginSock->m_bClosedByUser);
  // The scene change takes effect in a step of the director, not while the message is being
  // handled.
  step();
  EXPECT_EQ(director().getRunningScene(), made);

  eng::Scene* now = director().getRunningScene();
  toGame(makeFrame(3, 0, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<uint16_t>(4), p.SPacket<int32_t>(1); }));
  step();
  EXPECT_EQ(director().getRunningScene(), now);
  // The old two entries are gone and the player's own, absent from the message, was added.
  EXPECT_EQ(g_vtRanker[1].size(), 1u);
  EXPECT_TRUE(sentToGame().empty());
}

// The player's own entry is taken out of the friends list and kept as a rank alone, here 4. With
// no entry for the player, the rank falls back to 99.
TEST_F(DispatchTest, StageFriendsRanking) {
  toGame(makeFrame(3, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), ranker(p, 4, "Me", 800, "me-1"); }));
  EXPECT_TRUE(g_vtRanker[2].empty());
  EXPECT_EQ(app->m_nMyStageRank, 4);
  EXPECT_EQ(stage->calls, nettest::CallLog{"selectedStage1"});
  toGame(makeFrame(3, 1, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_EQ(app->m_nMyStageRank, 99);

  // Another class under tag 2: the list changes, no scene is called.
  stage->removeFromParent();
  place<nettest::FakeLobby>(kTagLobbyLayer);
  toGame(makeFrame(3, 1, [](CPacket& p) { p.SPacket<uint8_t>(1), ranker(p, 1, "Zed", 5, "f-zed"); }));
  EXPECT_EQ(g_vtRanker[2].size(), 1u);
}

TEST_F(DispatchTest, ItemMessages) {
  app->m_nUserData[UserData::kItem2Count] = 2;
  app->m_nUserData[UserData::kItem8Count] = 0;
  // Types 2 and 8 each lose one from their counter; type 5 must not touch the capsules.
  for (uint8_t t : {2, 8, 5}) toGame(makeFrame(4, 1, [&](CPacket& p) { p.SPacket(t); }));
  EXPECT_EQ(app->m_nUserData[UserData::kItem2Count], 1);
  EXPECT_EQ(app->m_nUserData[UserData::kItem8Count], -1);  // no lower limit
  EXPECT_EQ(app->m_nUserData[UserData::kCapsules], 0);

  struct Case {
    // Origin 1 is a purchase from the shop and 2 one from the battle; the last two columns are the
    // calls expected from each scene.
    uint8_t origin, result, type;
    bool capsule;
    nettest::CallLog shop, fight;
  };
  const std::vector<Case> cases = {
      {1, 0, 2, false, {"BuyItem 0 item 2"}, {}},
      {1, 1, 4, true, {"BuyCapsule 1 item 4"}, {}},
      {1, 1, 6, false, {}, {"Usedingameitem"}},
      {2, 1, 3, false, {}, {"BuyItem 1 item 3"}},
      {2, 0, 3, false, {}, {"BuyItem 0 item 3"}},  // the battle closes its purchase on a refusal
      {1, 1, 200, false, {"BuyItem 0 none"}, {}},  // no record: a refusal for the shop
      {2, 1, 200, false, {}, {}},
  };
  int32_t gold = 100;
  for (const Case& c : cases) {
    store->calls.clear();
    battle->calls.clear();
    // With the same origin and result, this flag makes the shop's call BuyCapsule instead of
    // BuyItem.
    store->capsule = c.capsule;
    // A new amount for each row, 101 to 107, proves that the gold is stored every time, refusals
    // and unknown types included.
    ++gold;
    toGame(makeFrame(4, 2, [&](CPacket& p) { p.SPacket(c.origin), p.SPacket(c.result), p.SPacket(c.type), p.SPacket(gold); }));
    EXPECT_EQ(app->m_nUserData[UserData::kGold], gold);
    EXPECT_EQ(store->calls, c.shop) << int(c.origin) << int(c.result) << int(c.type);
    EXPECT_EQ(battle->calls, c.fight) << int(c.origin) << int(c.result) << int(c.type);
  }
}

// The texts are read after the message has been handled, so the list must hold its own copies
// rather than pointers into the packet. An empty text is a valid empty string, not null, and a
// count of 0 empties the list.
TEST_F(DispatchTest, MailListOwnsItsTexts) {
  toGame(makeFrame(5, 0, [](CPacket& p) {
    p.SPacket<uint8_t>(2);
    for (int32_t id : {1, 2}) {
      p.SPacket(id), p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(0), p.SPacket<int32_t>(50);
      p.SPText8(id == 1 ? "Zed" : ""), p.SPText16(id == 1 ? "hello" : "");
    }
  }));
  ASSERT_EQ(app->m_vtMail.size(), 2u);
  EXPECT_STREQ(app->m_vtMail[0].pText1, "Zed");
  EXPECT_STREQ(app->m_vtMail[0].pText2, "hello");
  EXPECT_EQ(app->m_vtMail[1].pText1[0], 0);
  EXPECT_EQ(mailbox->calls, nettest::CallLog{"MailList"});
  toGame(makeFrame(5, 0, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_TRUE(app->m_vtMail.empty());
}

// The three groups name the same list, so their items must pile up in the gold list instead of
// replacing one another. The purchase result then goes to the call for the open tab, with the
// result as its argument.
TEST_F(DispatchTest, CatalogueAndPurchaseResult) {
  toGame(makeFrame(6, 0, [](CPacket& p) {
    for (uint8_t g = 0; g < 3; ++g) {
      p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(1);
      // The second byte is 2 for the last item while its nSpare is expected to be 0, so that byte
      // must not end up there.
      p.SPacket<uint8_t>(static_cast<uint8_t>(g + 1)), p.SPacket<uint8_t>(g), p.SPText8("gold"), p.SPacket<int32_t>(1000), p.SPacket<int32_t>(3);
    }
  }));
  EXPECT_TRUE(app->m_vtCharge[ChargeList::kEnergy].empty());
  ASSERT_EQ(app->m_vtCharge[ChargeList::kGold].size(), 3u);
  EXPECT_EQ(app->m_vtCharge[ChargeList::kGold][2].nCode, 3);
  EXPECT_EQ(app->m_vtCharge[ChargeList::kGold][2].nSpare, 0);
  EXPECT_TRUE(app->m_vtCharge[ChargeList::kMedals].empty());
  // Tab 1 leads to ChargeBullet and tab 2 to chargeMedal; the first call in the list checked
  // below, _runScene, comes from the catalogue message.
  charge->tab = 1;
  toGame(makeFrame(6, 1, [](CPacket& p) { p.SPacket<uint8_t>(1); }));
  charge->tab = 2;
  toGame(makeFrame(6, 1, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
  EXPECT_EQ(charge->calls, (nettest::CallLog{"_runScene", "ChargeBullet 1", "chargeMedal 0"}));
}

// With the shop gone there is no scene to notify, yet the tickets, their timer and the gold must
// still be stored, or the next scene would show old values.
TEST_F(DispatchTest, AnswersWithoutTheirSceneStillStoreTheirData) {
  store->removeFromParent();
  toGame(makeFrame(2, 4, [](CPacket& p) { p.SPacket<uint8_t>(1), p.SPacket<uint8_t>(4), p.SPacket<uint16_t>(1799); }));
  EXPECT_EQ(app->m_nTicket, 4);
  EXPECT_EQ(app->m_nTicketTimer, 1799);
  toGame(makeFrame(2, 5, [](CPacket& p) { p.SPacket<uint8_t>(2), p.SPacket<uint8_t>(2), p.SPacket<uint8_t>(1), p.SPacket<int32_t>(31); }));
  EXPECT_EQ(app->m_nUserData[UserData::kGold], 31);
}

}  // namespace
