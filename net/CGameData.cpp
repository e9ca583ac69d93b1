/*
 * Takes frames from the game socket, routes each by message id to a handler, and turns the answer
 * into application state and calls on the scene layer concerned. Fields are read first and
 * IsShort() is tested before they are stored, so a cut frame leaves the old state. The login runs
 * as a chain in which answers send the following requests: greeting, 1/0, 2/0, then 2/1 with 2/2,
 * 2/3, ranking lists 0 and 1, and the lobby. loginDone() separates that chain from later
 * refreshes, which use the same handlers without sending the next step. The shared request tracker
 * records which layer waits on which answer.
 */
#include "net/CGameData.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/SceneRoad.h"
#include "core/StageCode.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"

namespace {

// Who bought, in an item answer.
constexpr uint8_t kItemFromShop = 1;
constexpr uint8_t kItemFromBattle = 2;
// Entries of the item counts for item types 0, 1, 2, 3, 7, 8, 9.
constexpr int kItemEntry[7] = {UserData::kItem0Count, UserData::kItem1Count, UserData::kItem2Count, UserData::kItem3Count,
                                UserData::kItem7Count, UserData::kItem8Count, UserData::kItem9Count};

// SubRunClient3 calls ConnectionOK() on the socket at the end of the login. A missing socket
// counts as a login that is not done.
bool loginDone() { return g_pGameSock && g_pGameSock->ConnectionCheck(); }

// Without a game socket the packet is dropped silently, so the senders need no check of their own.
void sendGame(CPacket& p) {
  if (g_pGameSock) g_pGameSock->OnSendMsg(&p);
}

void request(uint16_t id, uint8_t sub) {
  CPacket p;
  p.Create(id);
  p.SPacket(sub);
  sendGame(p);
}

// Message 3, sub 0, with the list number behind it; request() has no room for that extra byte.
void requestRanking(uint8_t list) {
  CPacket p;
  p.Create(3);
  p.SPacket<uint8_t>(0);
  p.SPacket(list);
  sendGame(p);
}

// Progress of the login on the title: 1 when the player data is requested, 2 for ranking list 0, 3
// for list 1. Nothing happens once the title layer is gone.
void setTitleStatus(uint8_t step) {
  if (auto* intro = FindSceneLayer<IntroAnswers>(kTagIntroLayer)) intro->SetStatus(step);
}

CRequestTracker& tracker() { return CRequestTracker::shared(); }

// A step of the login road: the title waits on its answer until the lobby takes over.
void expectLoginStep(uint16_t id, uint8_t sub) { tracker().expect(id, sub, kTagIntroLayer); }
// Its answer; one that comes after the step failed still moves the login on to the lobby.
void takeLoginStep(uint16_t id, uint8_t sub) { tracker().settle(id, sub); }

// A cut answer: dropped, and the request it answers fails.
int dropShort(uint16_t id, uint8_t sub) {
  eng::log("CGameData: short %d/%d dropped", id, sub);
  tracker().fail(id, sub, RequestFailure::kBadAnswer);
  return 0;
}

// A sub-id this client does not know: whatever waits on that message fails.
int dropUnknownSub(uint16_t id, uint8_t sub) {
  eng::log("CGameData: unknown answer %d/%d dropped", id, sub);
  tracker().failMessage(id, RequestFailure::kBadAnswer);
  return 0;
}

// An answer that reaches none of the scenes that could wait on it.
int dropUnrouted(uint16_t id, uint8_t sub) {
  tracker().fail(id, sub, RequestFailure::kUnrouted);
  return 0;
}

// False for a late answer to a request that failed already: it is dropped.
bool handOver(uint16_t id, uint8_t sub) { return tracker().deliver(id, sub); }

// An answer read for a scene: one cut short reaches no scene, and its request fails.
bool decoded(bool whole, const char* what, uint16_t id, uint8_t sub) {
  if (whole) return true;
  eng::log("CGameData: short %s answer dropped", what);
  tracker().fail(id, sub, RequestFailure::kBadAnswer);
  return false;
}

// The frame ended before its sub-id: every request of the message fails.
bool readSubOf(CPacket* p, uint16_t id, uint8_t& sub, bool (*read)(CPacket*, uint8_t&)) {
  if (read(p, sub)) return true;
  eng::log("CGameData: answer %d without its sub-id dropped", id);
  tracker().failMessage(id, RequestFailure::kBadAnswer);
  return false;
}

// The rank is one byte on the wire, so it goes through a local of that width. Both callers ignore
// the result and test IsShort() once after their loop, which relies on the short mark staying set
// after a read ran past the end.
bool readRanker(CPacket* p, RANKER_DATA& r) {
  uint8_t rank = 0;
  p->RPacket(rank);
  r.rank = rank;
  p->RPText8(r.name, sizeof r.name);
  p->RPacket(r.score);
  p->RPText16(r.url, sizeof r.url);
  p->RPText8(r.faceId, sizeof r.faceId);
  return !p->IsShort();
}

// Searches from six stars down, so the thresholds must rise with the star count. With thresholds
// 100, 200, 300, 400, 500 and 600 a score of 350 gives 3; a score below the first, or a stage
// without a record, gives 0.
int starsOf(const ST_STAR_INFO* star, int32_t score) {
  if (!star) return 0;
  for (int k = 6; k >= 1; --k)
    if (score >= star->nStarScore[k - 1]) return k;
  return 0;
}

// The world counts from 0 here and must be below GameApp::kWorlds, which the loop in StageLists()
// ensures. A position behind the end of the star list gives 0.
int32_t starValueAt(GameApp* app, int world, size_t position) {
  const auto& stars = app->m_vtStarInfo[world];
  return position < stars.size() ? stars[position].nStageValue : 0;
}

}  // namespace

int CGameData::init() {
  // The handlers stand in the order of the message ids 0 to 6.
  Reset({&CGameData::SubRunClient0, &CGameData::SubRunClient1, &CGameData::SubRunClient2,
         &CGameData::SubRunClient3, &CGameData::SubRunClient4, &CGameData::SubRunClient5,
         &CGameData::SubRunClient6});
  return 1;
}

void CGameData::recv() {
  // One call handles one frame at most. It comes before the poll, so an answer that has just
  // arrived is settled before the tracker looks at what is still outstanding. The poll runs
  // without a frame too, with link id 0 when there is no socket.
  if (CPacket* p = TakeFrame(g_pGameSock)) ParsePacket(p);
  CRequestTracker::shared().poll(eng::Director::shared().getTotalTime(), g_pGameSock ? g_pGameSock->LinkId() : 0);
}

void CGameData::ParsePacket(CPacket* packet) {
  uint16_t id = 0;
  if (!ReadMessageId(packet, "CGameData", id)) return;
  // The wait count restarts for each frame with a readable id, before its handler has judged the
  // content.
  if (g_pGameSock) g_pGameSock->m_nWaitCnt = 0;
  Dispatch(id, packet);
}

// A filled g_pAccount travels behind a flag byte of 1; otherwise the flag is 0 and the face fields
// follow directly. The last byte tells the server whether the login was already done. Only while
// it was not does the title wait on the answer.
void CGameData::SendGameLogin() {
  CPacket p;
  p.Create(1);
  if (g_pAccount[0]) {
    p.SPacket<uint8_t>(1);
    p.SPText8(g_pAccount);
  } else {
    p.SPacket<uint8_t>(0);
  }
  p.SPText8(g_pFaceID);
  p.SPText8(g_pFaceName);
  p.SPText16(g_pFaceUrl);
  p.SPacket<uint8_t>(loginDone() ? 1 : 0);
  sendGame(p);
  if (!loginDone()) expectLoginStep(1, 0);
}

void CGameData::ExpectGreeting() {
  // Once the login is done no title waits, so a later greeting is handled without a tracked
  // request.
  if (!loginDone()) expectLoginStep(kGreetingId, kGreetingSub);
}

// Sub 0 is a ping and is echoed as 0/0. Sub 1 is the version greeting, and only a match of both
// parts starts the game login: 1.2 against 1.3 sends none.
int CGameData::SubRunClient0(CPacket* packet) {
  uint8_t sub = 0;
  if (!ReadSub(packet, sub)) return 0;
  if (sub == 0) {
    request(0, 0);  // the answer is what keeps the ping counter low
    return 1;
  }
  if (sub != 1) return 0;
  uint8_t major = 0, minor = 0;
  if (!ReadVersion(packet, "CGameData", major, minor)) return 0;
  eng::log(" %d . %d = %d . %d %s", major, minor, kVersionMajor, kVersionMinor, g_pRegID);
  if (major != kVersionMajor || minor != kVersionMinor) {
    // Nothing follows a greeting of another version: a login waiting on it ends here.
    if (tracker().isOutstanding(kGreetingId, kGreetingSub))
      tracker().fail(kGreetingId, kGreetingSub, RequestFailure::kBadAnswer);
    return 1;
  }
  // The greeting is settled before SendGameLogin() registers the wait for 1/0, so the title passes
  // from one step to the next.
  takeLoginStep(kGreetingId, kGreetingSub);
  SendGameLogin();
  return 1;
}

int CGameData::SubRunClient1(CPacket* packet) {
  uint8_t sub = 0;
  if (!ReadSub(packet, sub) || sub != 0) return 0;
  eng::log("sub: %d", sub);
  uint8_t result = 0;
  packet->RPacket(result);
  if (packet->IsShort()) {
    eng::log("CGameData: short login answer dropped");
    return 0;
  }
  eng::log("nRst: %d", result);
  if (result != kLoginOk && result != kLoginElsewhere) {
    eng::log("CGameData: login result %d dropped", result);
    tracker().fail(1, 0, RequestFailure::kBadAnswer);  // nothing follows it: a login waiting on it ends
    return 0;
  }
  takeLoginStep(1, 0);
  GameApp* app = GameApp::shared();
  if (result == kLoginOk) {
    // An account the server accepted is used up: Facebook mode goes on and the buffer is zeroed,
    // so the next SendGameLogin() sends flag 0. Without a pending account the mode goes on only if
    // it was requested.
    if (app && g_pAccount[0]) {
      app->m_bFacebookMode = true;
      std::memset(g_pAccount, 0, sizeof g_pAccount);
      app->m_bFacebookLinked = false;
      app->GameSaveData();
    } else if (app && app->m_bFacebookRequested) {
      app->m_bFacebookMode = true;
      app->GameSaveData();
    }
    // A login repeated after the lobby was reached ends here; only the first one goes on to ask
    // for the player data.
    if (!loginDone()) {
      request(2, 0);
      expectLoginStep(2, 0);
      setTitleStatus(1);
    }
  } else {
    // Logged in elsewhere: a guest that was switching keeps its own identity.
    if (app && g_pAccount[0]) {
      // The account becomes the face identity and must be copied before the buffers are zeroed.
      // The next SendGameLogin() then sends it as g_pFaceID with flag 0.
      CopyText(g_pFaceID, sizeof g_pFaceID, g_pAccount);
      CopyText(g_pFaceName, sizeof g_pFaceName, g_pAccountName);
      std::memset(g_pAccount, 0, sizeof g_pAccount);
      std::memset(g_pAccountName, 0, sizeof g_pAccountName);
      app->m_bFacebookLinked = true;
      app->m_bFacebookMode = false;
      app->GameSaveData();
    }
    if (auto* intro = FindSceneLayer<IntroAnswers>(kTagIntroLayer)) intro->ShowOverlappingPopup();
  }
  return 1;
}

int CGameData::SubRunClient2(CPacket* packet) {
  uint8_t sub = 0;
  if (!readSubOf(packet, 2, sub, &ReadSub)) return 0;
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  switch (sub) {
    case 0: {
      // Read into locals first, so a frame that ends after the gold does not leave new balances
      // beside old item counts.
      int32_t medals = 0, gold = 0;
      uint8_t items[7] = {}, hp = 0, reviewed = 0;
      packet->RPacket(medals);
      packet->RPacket(gold);
      for (uint8_t& it : items) packet->RPacket(it);
      packet->RPacket(hp);
      packet->RPacket(reviewed);
      if (packet->IsShort()) return dropShort(2, 0);
      takeLoginStep(2, 0);
      app->m_nUserData[UserData::kMedals] = medals;
      app->m_nUserData[UserData::kGold] = gold;
      // The seven bytes follow the order of kItemEntry, not the item type: the fifth byte, index
      // 4, belongs to type 7.
      for (int i = 0; i < 7; ++i) app->m_nUserData[kItemEntry[i]] = items[i];
      app->m_nHpLevel = hp;
      app->m_nUserData[UserData::kReviewed] = reviewed;
      if (!loginDone()) {
        // Both requests go out together. The answer 2/1 only stores the ticket; 2/2 is the one
        // that carries the chain on to 2/3.
        request(2, 1);
        request(2, 2);
        expectLoginStep(2, 1);
        expectLoginStep(2, 2);
      }
      return 1;
    }
    case 1: {
      uint8_t ticket = 0;
      uint16_t timer = 0;
      packet->RPacket(ticket);
      packet->RPacket(timer);
      if (packet->IsShort()) return dropShort(2, 1);
      takeLoginStep(2, 1);
      app->m_nTicket = ticket;
      app->m_nTicketTimer = timer;
      return 1;
    }
    case 2: {
      uint8_t n = 0;
      packet->RPacket(n);
      // Six bytes per weapon, its number first. The states behind it are read as r[k] with k the
      // row of m_nWeaponState, so the order of those rows must match the wire. With n = 3 the
      // buffer holds 18 bytes and the third weapon starts at index 12.
      std::vector<uint8_t> rows(static_cast<size_t>(n) * 6);
      for (uint8_t& v : rows) packet->RPacket(v);
      if (packet->IsShort()) return dropShort(2, 2);
      takeLoginStep(2, 2);
      // An empty list leaves the weapon table as it is. Any other list replaces the whole table,
      // so a weapon it does not name ends up not owned.
      if (n != 0) {
        for (auto& row : app->m_nWeaponState)
          for (auto& v : row) v = 0;
      }
      for (size_t e = 0; e < n; ++e) {
        const uint8_t* r = &rows[e * 6];
        // The number is an index into the state rows; one outside the table is skipped and the
        // other weapons still count.
        if (r[0] >= GameApp::kWeapons) continue;
        app->m_nWeaponState[WeaponState::kOwned][r[0]] = 1;
        for (int k = WeaponState::kEquipped; k < WeaponState::kRows; ++k) app->m_nWeaponState[k][r[0]] = r[k];
      }
      if (!loginDone()) {
        request(2, 3);
        expectLoginStep(2, 3);
      }
      return 1;
    }
    case 3: return StageLists(packet);
    case 4: {
      uint8_t result = 0, ticket = 0;
      uint16_t timer = 0;
      packet->RPacket(result);
      packet->RPacket(ticket);
      packet->RPacket(timer);
      if (packet->IsShort()) return dropShort(2, 4);
      // Asked before the ticket is stored, so a late answer to a request that already failed
      // changes nothing.
      if (!handOver(2, 4)) return 0;
      app->m_nTicket = ticket;
      app->m_nTicketTimer = timer;
      if (auto* shop = FindSceneLayer<StoreAnswers>(kTagStoreLayer)) shop->UIButtonStartCallback1(result);
      return 1;
    }
    case 5: {
      uint8_t weapon = 0, kind = 0, result = 0;
      int32_t gold = 0;
      packet->RPacket(weapon);
      packet->RPacket(kind);
      packet->RPacket(result);
      packet->RPacket(gold);
      if (packet->IsShort()) return dropShort(2, 5);
      eng::log("nWeapon: %d, nType: %d, ret: %d", weapon, kind, result);
      // The gold is the server's balance, not a difference. It is stored before the routing, so it
      // stays right even when LevelUpAnswer() drops the rest.
      app->m_nUserData[UserData::kGold] = gold;
      return LevelUpAnswer(weapon, kind, result);
    }
    case 6: {
      WeaponBuyAnswer a;
      // The order of the two tests matters: decoded() itself fails the request of a cut answer,
      // and only a whole one is delivered to the tracker.
      if (!decoded(ReadWeaponBuyAnswer(packet, a), "weapon purchase", 2, 6) || !handOver(2, 6)) return 0;
      if (auto* shop = FindSceneLayer<StoreAnswers>(kTagStoreLayer)) shop->BuyWeaponOnNewHttpRequestCompleted(a);
      return 1;
    }
    case 7: {
      EquipAnswer a;
      if (!decoded(ReadEquipAnswer(packet, a), "equip", 2, 7) || !handOver(2, 7)) return 0;
      if (auto* shop = FindSceneLayer<StoreAnswers>(kTagStoreLayer)) shop->equipWeaponOnNewHttpRequestCompleted(a);
      return 1;
    }
    default: return dropUnknownSub(2, sub);
  }
}

// Rebuilds the stage lists of all worlds from answer 2/3. Everything is parsed into a local list
// first, so a cut answer keeps the old stages. The byte in front of each list is read and ignored:
// the position of a list decides its world.
int CGameData::StageLists(CPacket* packet) {
  GameApp* app = GameApp::shared();
  struct Entry {
    uint8_t stage;
    int32_t score;
  };
  std::vector<std::vector<Entry>> worlds;
  uint8_t count = 0;
  packet->RPacket(count);
  // Stopping at the first short read keeps a high count in a cut frame from adding empty lists.
  for (int w = 0; w < count && !packet->IsShort(); ++w) {
    uint8_t ignored = 0, n = 0;
    packet->RPacket(ignored);
    packet->RPacket(n);
    std::vector<Entry> list(n);
    for (Entry& e : list) {
      packet->RPacket(e.stage);
      packet->RPacket(e.score);
    }
    worlds.push_back(std::move(list));
  }
  if (packet->IsShort()) return dropShort(2, 3);
  takeLoginStep(2, 3);
  for (auto& list : app->m_vtStage) list.clear();
  // Lists beyond kWorlds were read to keep the frame in step but have no place to go.
  for (size_t w = 0; w < worlds.size() && w < GameApp::kWorlds; ++w) {
    for (size_t j = 0; j < worlds[w].size(); ++j) {
      ST_STAGE_INFO s{};
      s.nScore = worlds[w][j].score;
      s.nOpen = 1;
      // GetStageStarInfo() takes world and stage counted from 1, while the vectors are indexed
      // from 0: w = 0 and j = 4 asks for world 1, stage 5. The place in the list decides here, not
      // the stage byte of the entry.
      s.nStar = starsOf(app->GetStageStarInfo(static_cast<int>(w) + 1, static_cast<int>(j) + 1), s.nScore);
      s.nStage = worlds[w][j].stage;
      s.nCost = 1;
      s.nStarValue = starValueAt(app, static_cast<int>(w), j);
      app->m_vtStage[w].push_back(s);
    }
  }
  // The next stage to play is open too: one entry behind the last cleared one.
  AppendOpenStage(app->m_vtStage, app->m_vtStarInfo);
  if (!loginDone()) {
    // List 1 is requested only by the answer to list 0, so the two waits under 3/0 follow one
    // another.
    requestRanking(0);
    expectLoginStep(3, 0);
    setTitleStatus(2);
  }
  return 1;
}

// Sorts answer 2/5 by its first bytes. Weapon 255 marks an item purchase, a kind from kLevelUpTier
// up goes to the shop without a record, and a lower kind is looked up with levelUpKindByWire().
// Each path either delivers the request or fails it as unrouted.
int CGameData::LevelUpAnswer(uint8_t weapon, uint8_t kind, uint8_t result) {
  auto* shop = FindSceneLayer<StoreAnswers>(kTagStoreLayer);
  if (!shop) return dropUnrouted(2, 5);
  if (weapon == 255) {
    if (handOver(2, 5)) shop->BuyItemOnNewHttpRequestCompleted(result, nullptr);
    return 1;
  }
  if (kind >= kLevelUpTier) {
    if (handOver(2, 5)) shop->LevelUpWeaponOnNewHttpRequestCompleted(nullptr, &result);
    return 1;
  }
  const LevelUpKind* k = levelUpKindByWire(kind);
  if (!k) {
    eng::log("pWeapon is NULL, nType: %d", kind);
    return dropUnrouted(2, 5);
  }
  // The answer is read against its own weapon; one about another weapon is not the shop's.
  const int asked = shop->GetSelectedWeapon();
  if (weapon != asked) {
    eng::log("CGameData: level-up answer for weapon %d while the shop asked about %d, dropped", weapon, asked);
    return dropUnrouted(2, 5);
  }
  if (!handOver(2, 5)) return 0;
  GameApp* app = GameApp::shared();
  // The shop gets the record one above the stored state: a stored 3 asks for record 4. The state
  // itself is not raised here. The weapon number is tested first because it indexes the state row.
  const ST_WEAPON_INFO* record =
      weapon < GameApp::kWeapons ? app->GetWeaponInfo(weapon, app->m_nWeaponState[k->stateRow][weapon] + 1) : nullptr;
  if (!record) eng::log("pWeapon is NULL, nType: %d", kind);
  // Also without a record: the shop must leave its waiting state.
  shop->upgradeOnNewHttpRequestCompleted(result, record);
  return record ? 1 : 0;
}

int CGameData::SubRunClient3(CPacket* packet) {
  uint8_t sub = 0;
  if (!readSubOf(packet, 3, sub, &ReadSub)) return 0;
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  if (sub == 0) {
    uint8_t list = 0, n = 0;
    packet->RPacket(list);
    packet->RPacket(n);
    std::vector<RANKER_DATA> rows(n);
    for (RANKER_DATA& r : rows) readRanker(packet, r);
    uint16_t ownRank = 0;
    int32_t ownScore = 0, resetTimer = 0;
    packet->RPacket(ownRank);
    packet->RPacket(ownScore);
    // Only list 0 ends with the reset timer. Reading one for another list would run past its last
    // field and make a whole answer look cut.
    if (list == 0) packet->RPacket(resetTimer);
    if (packet->IsShort()) return dropShort(3, 0);
    // The number indexes g_vtRanker below, so only 0 to 2 may pass.
    if (list > 2) {
      eng::log("CGameData: ranking list %d dropped", list);
      tracker().fail(3, 0, RequestFailure::kBadAnswer);
      return 0;
    }
    takeLoginStep(3, 0);
    bool present = false;
    // The player is recognised by name here, while 3/1 compares face ids. If no row matches, an
    // own row is added at the end, so rank 250 may stand right behind the last row received.
    for (const RANKER_DATA& r : rows) present = present || std::strcmp(r.name, g_pFaceName) == 0;
    if (!present) {
      RANKER_DATA own;
      own.rank = ownRank;
      CopyText(own.name, sizeof own.name, g_pFaceName);
      own.score = ownScore;
      rows.push_back(own);
    }
    g_vtRanker[list] = std::move(rows);
    if (list == 0) {
      // WeeklyCountdown reads this field: its next sync() turns the value into a new deadline if
      // it differs from the one it wrote last.
      app->m_nRankResetTimer = resetTimer;
      if (!loginDone()) {
        requestRanking(1);
        expectLoginStep(3, 0);
        setTitleStatus(3);
      }
    } else if (!loginDone()) {
      // The last answer of the login: on to the lobby.
      road::goTo(road::SceneId::Lobby);
      // This closes the login road. Later ranking answers rely on loginDone() being true to
      // refresh their list without another change of scene.
      if (g_pGameSock) g_pGameSock->ConnectionOK();
      if (g_pLoginSock) g_pLoginSock->CloseConn();
    }
    return 1;
  }
  if (sub == 1) {
    uint8_t n = 0;
    packet->RPacket(n);
    std::vector<RANKER_DATA> rows(n);
    for (RANKER_DATA& r : rows) readRanker(packet, r);
    if (packet->IsShort()) return dropShort(3, 1);
    if (!handOver(3, 1)) return 0;
    g_vtRanker[2].clear();
    // Stays 99 when the player is not among the rows. The player's own row is left out of list 2
    // and kept only as m_nMyStageRank.
    int myRank = 99;
    for (RANKER_DATA& r : rows) {
      eng::log("Ranker: name = %s, rank = %d, score = %d, faceID = %s", r.name, r.rank, r.score, r.faceId);
      if (std::strcmp(r.faceId, g_pFaceID) == 0)
        myRank = r.rank;
      else
        g_vtRanker[2].push_back(r);
    }
    app->m_nMyStageRank = myRank;
    if (auto* stage = FindSceneLayer<StageAnswers>(kTagLobbyLayer)) stage->selectedStage1();
    return 1;
  }
  if (sub == 2) {
    StageOpenAnswer a;
    if (!decoded(ReadStageOpenAnswer(packet, a), "stage opening", 3, 2) || !handOver(3, 2)) return 0;
    if (auto* stage = FindSceneLayer<StageAnswers>(kTagLobbyLayer)) stage->BuyStageOnNewHttpRequestCompleted(a);
    return 1;
  }
  return dropUnknownSub(3, sub);
}

int CGameData::SubRunClient4(CPacket* packet) {
  uint8_t sub = 0;
  if (!readSubOf(packet, 4, sub, &ReadSub)) return 0;
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  // Null when no battle is on screen. The answers below still settle their requests and update the
  // stock or gold; only the call on the layer is left out.
  auto* battle = FindSceneLayer<BattleAnswers>(kTagBattleLayer);
  switch (sub) {
    case 0:
    case 3: {
      // The answer has the layout of the play's own mode; an ok byte of 0 ends a stage answer.
      ScoreAnswer a;
      // Subs 0 and 3 share one reader, and m_bStageMode picks the layout. The mode must therefore
      // still be that of the posted play when its answer arrives.
      if (!decoded(ReadScoreAnswer(packet, app->m_bStageMode, a), "score post", 4, sub) || !handOver(4, sub)) return 0;
      if (battle) battle->onNewHttpRequestCompleted(a);
      return 1;
    }
    case 1: {
      uint8_t type = 0;
      packet->RPacket(type);
      if (packet->IsShort()) return dropShort(4, 1);
      const int entry = UserData::stockEntry(type);
      // A negative entry means the type has no stock to count down; the message is then accepted
      // without a change.
      if (entry >= 0) app->m_nUserData[entry] -= 1;
      return 1;
    }
    case 2: {
      uint8_t origin = 0, result = 0, type = 0;
      int32_t gold = 0;
      packet->RPacket(origin);
      packet->RPacket(result);
      packet->RPacket(type);
      packet->RPacket(gold);
      if (packet->IsShort()) return dropShort(4, 2);
      // As with the level-ups, the balance is stored whatever ItemAnswer() makes of the rest.
      app->m_nUserData[UserData::kGold] = gold;
      return ItemAnswer(origin, result, type);
    }
    case 4: {
      ReviewAnswer a;
      if (!decoded(ReadReviewAnswer(packet, a), "review reward", 4, 4) || !handOver(4, 4)) return 0;
      if (battle) battle->ReviewonNewHttpRequestCompleted(a);
      return 1;
    }
    default: return dropUnknownSub(4, sub);
  }
}

// Two facts choose the receiver: the origin byte and the layer the tracker holds for 4/2. The
// origin decides unless the other layer is the one waiting. With origin 1 while the battle waits,
// the shop branch is skipped and the answer ends as unrouted.
int CGameData::ItemAnswer(uint8_t origin, uint8_t result, uint8_t type) {
  GameApp* app = GameApp::shared();
  const ST_ITEM_INFO* record = app->GetItemInfo(type);
  auto* battle = FindSceneLayer<BattleAnswers>(kTagBattleLayer);
  // A successful use of type 6 goes straight to the battle, ahead of the routing and without
  // asking the tracker. A refused one takes the normal way below.
  if (result == 1 && type == 6 && record) {
    if (battle) battle->UsedingameitemonNewHttpRequestCompleted();
    return 1;
  }
  // The answer names who bought; one for a buyer that is not the one waiting reaches no one.
  const int waiting = tracker().waitingLayer(4, 2);
  if (origin == kItemFromShop && waiting != kTagBattleLayer) {
    if (!handOver(4, 2)) return 0;
    // The shop must always leave its waiting state; an unknown item is a refusal.
    if (!record) eng::log("CGameData: item %d has no record", type);
    const uint8_t shown = record ? result : 0;
    if (auto* shop = FindSceneLayer<StoreAnswers>(kTagStoreLayer)) {
      // Capsules and plain items share this message, so the shop's own pending state tells which
      // of its two waits has to end.
      if (shop->IsCapsulePending())
        shop->BuyCapsuleOnNewHttpRequestCompleted(shown, record);
      else
        shop->BuyItemOnNewHttpRequestCompleted(shown, record);
    }
    return record ? 1 : 0;
  }
  // Unlike the shop path, which turns a missing record into a refusal, the battle is called only
  // with a record.
  if (!record) {
    eng::log("CGameData: item %d has no record", type);
    return dropUnrouted(4, 2);
  }
  if (origin != kItemFromBattle || waiting == kTagStoreLayer) {
    eng::log("CGameData: item answer from origin %d dropped", origin);
    return dropUnrouted(4, 2);
  }
  if (!handOver(4, 2)) return 0;
  // The battle hears refusals too, so its purchase overlay can close.
  if (battle) battle->BuyItemOnNewHttpRequestCompleted(result, record);
  return 1;
}

int CGameData::SubRunClient5(CPacket* packet) {
  uint8_t sub = 0;
  if (!readSubOf(packet, 5, sub, &ReadSub)) return 0;
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  if (sub == 0) {
    struct Gift {
      ST_MAIL_INFO info;
      std::string first, second;
    };
    uint8_t n = 0;
    packet->RPacket(n);
    std::vector<Gift> gifts(n);
    for (Gift& g : gifts) {
      g.info = ST_MAIL_INFO{};
      packet->RPacket(g.info.nMailId);
      packet->RPacket(g.info.nKind);
      packet->RPacket(g.info.nLine);
      packet->RPacket(g.info.nAmount);
      uint8_t len1 = 0;
      packet->RPacket(len1);
      // The length comes ahead of each text, so the buffer is sized before the read: up to 255
      // bytes for the first text and 65535 for the second.
      g.first.resize(len1);
      packet->RPPacket(g.first.data(), len1);
      uint16_t len2 = 0;
      packet->RPacket(len2);
      g.second.resize(len2);
      packet->RPPacket(g.second.data(), len2);
      if (packet->IsShort()) break;
    }
    if (packet->IsShort()) return dropShort(5, 0);
    if (!handOver(5, 0)) return 0;
    // The mail entries own their texts as new[] arrays, so these are freed before the list is
    // cleared. The new gifts were read into strings, which lets a cut or late answer return
    // earlier without touching the old mail.
    for (ST_MAIL_INFO& m : app->m_vtMail) {
      delete[] m.pText1;
      delete[] m.pText2;
    }
    app->m_vtMail.clear();
    for (Gift& g : gifts) {
      ST_MAIL_INFO m = g.info;
      // The parentheses zero the array, and the extra byte ends the text after the copy: 5
      // characters take 6 bytes. An empty text becomes an array holding just the terminator, not a
      // null pointer.
      m.pText1 = new char[g.first.size() + 1]();
      std::memcpy(m.pText1, g.first.data(), g.first.size());
      m.pText2 = new char[g.second.size() + 1]();
      std::memcpy(m.pText2, g.second.data(), g.second.size());
      app->m_vtMail.push_back(m);
    }
    if (auto* box = FindSceneLayer<MailBoxAnswers>(kTagMailBoxLayer)) box->onNewHttpRequestCompleted(nullptr, nullptr);
    return 1;
  }
  if (sub == 1) {
    GiftCollectAnswer a;
    if (!decoded(ReadGiftCollectAnswer(packet, a), "gift collection", 5, 1) || !handOver(5, 1)) return 0;
    if (auto* box = FindSceneLayer<MailBoxAnswers>(kTagMailBoxLayer)) box->ReciveItemonNewHttpRequestCompleted(a);
    return 1;
  }
  return dropUnknownSub(5, sub);
}

int CGameData::SubRunClient6(CPacket* packet) {
  uint8_t sub = 0;
  if (!readSubOf(packet, 6, sub, &ReadSub)) return 0;
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  if (sub == 0) {
    std::vector<ST_CHARGE_INFO> lists[3];
    for (int group = 0; group < 3 && !packet->IsShort(); ++group) {
      uint8_t index = 0, n = 0;
      packet->RPacket(index);
      packet->RPacket(n);
      for (int i = 0; i < n && !packet->IsShort(); ++i) {
        ST_CHARGE_INFO c{};
        packet->RPacket(c.nCode);
        packet->RPacket(c.nPicture);
        packet->RPText8(c.szName, sizeof c.szName);
        packet->RPacket(c.nAmount);
        packet->RPacket(c.nPrice);
        // The index sent with the group picks the list, not the order of arrival; a repeated index
        // adds to the same list. Entries of an index above 2 are still read, so the next group
        // starts at the right byte.
        if (index <= 2) lists[index].push_back(c);
      }
    }
    if (packet->IsShort()) return dropShort(6, 0);
    if (!handOver(6, 0)) return 0;
    // The local array has three lists, so ChargeList::kLists must not be more than 3. A list the
    // answer did not name replaces the old one with an empty one.
    for (int k = 0; k < ChargeList::kLists; ++k) app->m_vtCharge[k] = std::move(lists[k]);
    if (auto* charge = FindSceneLayer<ChargeAnswers>(kTagChargeLayer)) charge->_runScene();
    return 1;
  }
  if (sub == 1) {
    uint8_t result = 0;
    packet->RPacket(result);
    if (packet->IsShort()) return dropShort(6, 1);
    if (!handOver(6, 1)) return 0;
    if (auto* charge = FindSceneLayer<ChargeAnswers>(kTagChargeLayer)) {
      // The answer holds only a result, so the open tab decides who hears it: tab 1 leads to the
      // bullet call, tab 2 to the medal call.
      if (charge->GetCurrentTab() >= 2)
        charge->chargeMedalHttpRequestCompleted(result);
      else
        charge->ChargeBulletHttpRequestCompleted(result);
    }
    return 1;
  }
  return dropUnknownSub(6, sub);
}
