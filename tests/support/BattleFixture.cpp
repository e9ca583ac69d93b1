/*
 * Writes a chosen play into the application object, starts the battle scene on it and reads back
 * what the battle does. The readers look up the running layer afresh and give an empty or negative
 * result when there is none. For the network side the fixture plays the server: connectGameServer
 * fills listener_ and peer_, sentMessages collects the client's bytes in in_ and cuts them into
 * frames, and answer writes back. A descriptor of -1 means not connected, and both directions then
 * do nothing.
 */
#include "support/BattleFixture.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "enemies/CCObjectMonster.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "support/Loopback.h"

// Needs the built tables in the asset root, which is why SetUp copies them first. The face name is
// a global and would otherwise carry over from the test before.
void BattleFixture::prepareApp() {
  GameApp& a = app();
  a.LoadTextData();
  a.LoadItemInfo();
  a.LoadStarInfo();
  a.LoadZombieInfo();
  a.LoadWeaponInfo();
  a.m_bSfxOn = true;
  a.m_bBgmOn = true;
  std::memset(g_pFaceName, 0, sizeof g_pFaceName);
}

// The scene goes first, so that layer code run by the reset still finds the socket and game data
// globals. Pointers and descriptors are then put back to their empty values, ready for the next
// test.
void BattleFixture::tearDownBattle() {
  director().reset();
  eng::random::clearScript();
  delete g_pGameSock;
  g_pGameSock = nullptr;
  delete g_pGameData;
  g_pGameData = nullptr;
  if (peer_ >= 0) ::close(peer_);
  peer_ = -1;
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

// Everything the play sets has to be written before HelloWorld::scene() builds the battle. The ids
// in play.equipped index the weapon table directly and must lie in 0 to kWeapons - 1.
HelloWorld* BattleFixture::enter(const Play& play) {
  GameApp& a = app();
  a.m_bStageMode = play.stageMode;
  a.m_nStageSel[StageSel::kBattleWorld] = play.world;
  a.m_nStageSel[StageSel::kBattleStage] = play.stage;
  a.m_nStageSel[StageSel::kKind] = play.stageKind;
  a.m_nStageSel[StageSel::kShownWorld] = play.mapWorld ? play.mapWorld : play.world;
  // World 2, stage 4 gives 10 * 1 + 4 = 14.
  a.m_nStageSel[StageSel::kCode] = 10 * (play.world - 1) + play.stage;
  for (int i = 0; i < GameApp::kPlayItems; ++i) a.m_nPlayItem[i] = play.items[i];
  // Clears the whole row first, so that weapons equipped by an earlier enter do not join this
  // play.
  for (int id = 0; id < GameApp::kWeapons; ++id) a.m_nWeaponState[WeaponState::kEquipped][id] = 0;
  for (int id : play.equipped) {
    a.m_nWeaponState[WeaponState::kOwned][id] = 1;
    a.m_nWeaponState[WeaponState::kEquipped][id] = 1;
  }
  a.m_nHpLevel = play.hpLevel;
  a.m_nUserData[UserData::kTutorialDone] = play.tutorialDone ? 1 : 0;
  for (int flag : UserData::kGuideFlags) a.m_nUserData[flag] = play.guidesSeen ? 1 : 0;
  // A negative count would turn into a huge size_t, so it is raised to 0.
  a.m_vtStage[0].assign(static_cast<size_t>(std::max(play.worldOneStages, 0)), ST_STAGE_INFO{});
  a.m_bFacebookLinked = play.linked;
  a.m_bWeaponTest = play.weaponTest;
  a.m_nTestWeapon = play.testWeapon;
  // Scripted last, so the first draw made while the scene is built already takes the first entry.
  if (!play.draws.empty()) eng::random::script(play.draws);
  setScene(HelloWorld::scene());
  return battle();
}

// The three seconds cover the two-second delay of an endless play's set-up. The layer is returned
// even if the limit passes, so a test that depends on the set-up can check m_bFirstStepDone.
HelloWorld* BattleFixture::enterAndSetUp(const Play& play) {
  HelloWorld* layer = enter(play);
  if (layer && !layer->m_bFirstStepDone) runUntil([&] { return layer->m_bFirstStepDone; }, 3.0f);
  if (layer && play.stageMode && play.passBriefing) passBriefing();
  return layer;
}

// The result tells whether the button was tapped. It is true even when the wait below runs out, so
// the play state has to be checked separately where it matters.
bool BattleFixture::passBriefing() {
  HelloWorld* layer = battle();
  auto* menu = layer ? dynamic_cast<eng::Menu*>(layer->getChildByTag(1653)) : nullptr;
  if (!menu || menu->getChildren().empty() || layer->m_bHalted) return false;
  tapItem(menu->getChildren().front());
  // The start banner runs 2.1 s, then the play starts (or its guide page opens).
  runUntil([&] { return layer->getChildByTag(1653) == nullptr && (layer->m_nPlayState == 2 || layer->m_bDoctorShown); },
           3.0f);
  return true;
}

HelloWorld* BattleFixture::battle() const { return FindSceneLayer<HelloWorld>(kTagBattleLayer); }

// Numbers are written low byte first: the group count, then for each group its spawn count and
// five bytes per spawn. One group with the spawn {0, 30000, 1} becomes 01 00, 01 00, 00, 30 75, 01
// 00, nine bytes in all.
std::vector<uint8_t> BattleFixture::scriptBytes(const Script& script) {
  std::vector<uint8_t> out;
  auto u16 = [&](unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
  };
  u16(static_cast<unsigned>(script.size()));
  for (const auto& group : script) {
    u16(static_cast<unsigned>(group.size()));
    for (const Spawn& s : group) {
      out.push_back(s.lane);
      u16(s.delay);
      u16(s.type);
    }
  }
  return out;
}

void BattleFixture::putScriptBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  putAsset("data/stage/" + name, bytes);
}

void BattleFixture::putStageScript(int world, int stage, const Script& script) {
  putScriptBytes("stage" + std::to_string(world) + "_" + std::to_string(stage) + ".dat", scriptBytes(script));
}

void BattleFixture::putEndlessScript(const Script& script) { putScriptBytes("Unlimit.dat", scriptBytes(script)); }

// Takes the background sprite's children that are monsters with a tag of kTagBase or more; the key
// is the tag's distance from that base. Dead objects still in the tree are included. Sorting by
// key makes the result independent of the drawing order.
std::vector<BattleFixture::FieldObject> BattleFixture::fieldObjects() const {
  std::vector<FieldObject> out;
  HelloWorld* layer = battle();
  if (!layer || !layer->m_pBgSprite) return out;
  for (eng::Node* child : layer->m_pBgSprite->getChildren()) {
    auto* obj = dynamic_cast<CCObjectMonster*>(child);
    if (!obj || child->getTag() < CCObjectMonster::kTagBase) continue;
    out.push_back({obj->className(), obj->m_nKind, child->getTag() - CCObjectMonster::kTagBase, child->getPosition(),
                   child->getZOrder(), obj->m_bDead});
  }
  std::sort(out.begin(), out.end(), [](const FieldObject& a, const FieldObject& b) { return a.key < b.key; });
  return out;
}

std::vector<BattleFixture::FieldObject> BattleFixture::objectsOfKind(int kind) const {
  std::vector<FieldObject> out;
  for (const auto& o : fieldObjects())
    if (o.kind == kind) out.push_back(o);
  return out;
}

// The pointer leads into cache_, which the next call refills, so copy the object before looking up
// another one.
const BattleFixture::FieldObject* BattleFixture::objectByKey(int key) const {
  auto& cache = const_cast<std::vector<FieldObject>&>(cache_);
  cache = fieldObjects();
  for (const auto& o : cache)
    if (o.key == key) return &o;
  return nullptr;
}

size_t BattleFixture::liveCount() const {
  size_t n = 0;
  for (const auto& o : fieldObjects()) n += o.dead ? 0 : 1;
  return n;
}

bool BattleFixture::scheduled(eng::TimerSel sel) const {
  HelloWorld* layer = battle();
  return layer && eng::Director::shared().getScheduler().isScheduled(layer, sel);
}

float BattleFixture::intervalOf(eng::TimerSel sel) const {
  HelloWorld* layer = battle();
  return layer ? eng::Director::shared().getScheduler().intervalOf(layer, sel) : -1.0f;
}

// Compares the whole recorded line, so the name must include its folder but not the extension.
size_t BattleFixture::effectCount(const std::string& name) const {
  const std::string call = "playEffect sound/" + name + ".ogg";
  return static_cast<size_t>(std::count(audioCalls().begin(), audioCalls().end(), call));
}

std::vector<std::string> BattleFixture::musicPlayed() const {
  std::vector<std::string> out;
  // Looped tracks are recorded as "playMusic(loop) <path>".
  for (const auto& c : audioCalls())
    for (const std::string prefix : {"playMusic ", "playMusic(loop) "})
      if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
  return out;
}

// The kernel completes the loopback connection from the backlog, so the client can connect before
// accept4 runs. If no connection shows up within two seconds, peer_ stays -1.
void BattleFixture::connectGameServer() {
  int port = 0;
  listener_ = listenOnLoopback(port, SOCK_CLOEXEC, 1);
  delete g_pGameSock;
  g_pGameSock = new CMobileSocket(300);
  g_pGameSock->InitBufferSize(8192);
  g_pGameSock->Connect("127.0.0.1", port);
  pollfd p{listener_, POLLIN, 0};
  if (::poll(&p, 1, 2000) == 1) peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (!g_pGameData) {
    g_pGameData = new CGameData();
    g_pGameData->init();
  }
  g_pGameSock->ConnectionOK();  // as after the game server's login answer
}

// Reads until the line has been quiet for quietMs or the client has closed, then decodes the whole
// frames. An incomplete tail stays in in_ for the next call.
std::vector<BattleFixture::Message> BattleFixture::sentMessages(int quietMs) {
  std::vector<Message> out;
  if (peer_ < 0) return out;
  for (;;) {
    pollfd p{peer_, POLLIN, 0};
    if (::poll(&p, 1, quietMs) != 1) break;
    char buf[65536];
    const ssize_t r = ::recv(peer_, buf, sizeof buf, 0);
    if (r <= 0) break;
    in_.append(buf, static_cast<size_t>(r));
  }
  while (in_.size() >= 2) {
    const size_t total = frameLength(in_);
    // The announced length counts its own two bytes. A length of 0 would erase nothing and keep
    // this loop running forever.
    if (total < 2 || in_.size() < total) break;
    out.push_back(decodeFrame(in_.data(), total));
    in_.erase(0, total);
  }
  return out;
}

std::string BattleFixture::frame(uint16_t id, uint8_t sub, const std::function<void(CPacket&)>& body) {
  CPacket p;
  p.Create(id);
  p.SPacket(sub);
  if (body) body(p);
  p.End();
  return std::string(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize());
}

// MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that would
// end the test program.
void BattleFixture::answer(const std::string& frame) {
  if (peer_ >= 0) (void)::send(peer_, frame.data(), frame.size(), MSG_NOSIGNAL);
}

void BattleFixture::spoilAnswer(nettest::Spoil s, uint16_t id, uint8_t sub) {
  nettest::spoilAnswer(
      s, id, sub, [this](const std::string& frame) { answer(frame); },
      [this] {
        // The -1 makes later answers do nothing and keeps tearDownBattle from closing the
        // descriptor twice.
        if (peer_ >= 0) ::close(peer_);
        peer_ = -1;
      });
}
