// Arbitrary byte streams through frame reassembly, CPacket::Set and both dispatchers,
// with a live application object and scene layers under every tag the answers look for.
//
// Input: byte 0 picks the road (bit 0: through a loopback socket, else frame by frame;
// bit 1: login dispatcher, else game dispatcher); the rest is the byte stream.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/AppRoot.h"
#include "core/GameApp.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "net/CGameData.h"
#include "net/CLoginData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"
#include "tests/support/Loopback.h"

namespace {

// One layer that takes every answer and keeps what it was told.
class Everything : public eng::Layer,
                   public IntroAnswers,
                   public StoreAnswers,
                   public StageAnswers,
                   public BattleAnswers,
                   public MailBoxAnswers,
                   public ChargeAnswers {
 public:
  void SetStatus(uint8_t) override {}
  void ShowOverlappingPopup() override {}
  void upgrade_this_app() override {}
  void NewshowNotice(NOTICE_DATA n) override { sink += std::strlen(n.text) + std::strlen(n.url); }
  void UIButtonStartCallback1(int) override {}
  void BuyWeaponOnNewHttpRequestCompleted(const WeaponBuyAnswer& a) override { take(a.result, a.gold, a.medals); }
  void equipWeaponOnNewHttpRequestCompleted(const EquipAnswer& a) override { take(a.result); }
  void BuyItemOnNewHttpRequestCompleted(uint8_t, const ST_ITEM_INFO* r) override { sink += r ? r->nPrice : 0; }
  void BuyCapsuleOnNewHttpRequestCompleted(uint8_t, const ST_ITEM_INFO* r) override { sink += r ? r->nPrice : 0; }
  void upgradeOnNewHttpRequestCompleted(uint8_t, const ST_WEAPON_INFO* r) override { sink += r ? r->nPower : 0; }
  void LevelUpWeaponOnNewHttpRequestCompleted(eng::Node*, void*) override {}
  // Runs from -3 to 16 while setUp stores weapon ids 0 to 12, so the selection can also name an id
  // below or above the table.
  int GetSelectedWeapon() const override { return static_cast<int>(sink % 20) - 3; }
  bool IsCapsulePending() const override { return sink & 1; }
  void BuyStageOnNewHttpRequestCompleted(const StageOpenAnswer& a) override { take(a.result, a.medals); }
  void selectedStage1() override {}
  void onNewHttpRequestCompleted(const ScoreAnswer& a) override { take(a.ok, a.gift, a.gold, a.itemCount); }
  void ReviewonNewHttpRequestCompleted(const ReviewAnswer& a) override { take(a.ok, a.gold); }
  void UsedingameitemonNewHttpRequestCompleted() override {}
  void onNewHttpRequestCompleted(eng::Node*, void*) override {}
  void ReciveItemonNewHttpRequestCompleted(const GiftCollectAnswer& a) override { take(a.result, a.mailId); }
  void _runScene() override {}
  void chargeMedalHttpRequestCompleted(int) override {}
  void ChargeBulletHttpRequestCompleted(int) override {}
  int GetCurrentTab() const override { return static_cast<int>(sink % 4); }
  template <class... T>
  void take(T... v) {
    ((sink += static_cast<size_t>(v)), ...);
  }
  // Running sum of what the answers carried. It is not reset between inputs, and it also decides
  // the selected weapon, pending capsule and current tab, so earlier answers change what later
  // ones see.
  size_t sink = 0;
};

int g_listener = -1;
int g_listenPort = 0;
CMobileSocket* g_pStream = nullptr;

// Takes and closes what is queued on the listener until accept fails, because connections left
// there would use up its backlog over many inputs.
void closePending() {
  for (int fd; (fd = ::accept4(g_listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) ::close(fd);
}

void setUp() {
  eng::setLogSink([](const std::string&) {});
  eng::platform::setExitHook([](int) {});
  // Static because mkdtemp writes the chosen name into it and the exit handler, which captures
  // nothing, reads it again when the process ends.
  static char dir[] = "/tmp/zd-fuzz-net-XXXXXX";
  if (mkdtemp(dir)) {
    eng::files::setWritableDir(std::string(dir) + "/");
    std::atexit([] { std::filesystem::remove_all(dir); });
  }
  app_root::install();  // the scene road and the server link, as the start-up installs them
  new GameApp();
  GameApp* app = GameApp::shared();
  ST_ITEM_INFO item{};
  for (uint8_t t = 0; t < 10; ++t) item.nType = t, app->m_vtItemInfo.push_back(item);
  ST_WEAPON_INFO w{};
  for (uint8_t id = 0; id < 13; ++id)
    for (uint8_t lv = 0; lv < 4; ++lv) w.nWeaponId = id, w.nLevel = lv, app->m_vtWeaponInfo.push_back(w);
  ST_STAR_INFO star{};
  // Stage modulo 7 picks the list: stages 1 to 6 go to the list of their number, 7 to list 0, 8 to
  // list 1 and 9 to list 2.
  for (uint8_t s = 1; s <= 9; ++s) star.nStage = s, app->m_vtStarInfo[s % 7].push_back(star);

  eng::Scene* scene = eng::Scene::create();
  eng::Director::shared().runWithScene(scene);
  for (int tag : {1, 2, 3, 4, 12, 15}) {
    auto* l = new Everything();
    l->autorelease();
    scene->addChild(l, 0, tag);
  }
  g_pGameData = new CGameData();
  g_pGameData->init();
  g_pGameSock = new CMobileSocket(300);
  g_pGameSock->InitBufferSize(8192);

  g_listener = listenOnLoopback(g_listenPort, SOCK_NONBLOCK, 64);
  g_pStream = new CMobileSocket(300);
  g_pStream->InitBufferSize(8192);
}

// The game server's address can only ever name this process's own listener.
void keepLocal(CPacket* p, bool login) {
  // Bytes 3 to 17 hold the address and 18 to 21 the port, so 22 bytes are needed before either may
  // be touched.
  if (!login || p->GetPacketSize() < 22) return;
  uint8_t* b = p->GetPacket();
  if (b[0] != 2 || b[1] != 0 || b[2] != 0) return;
  in_addr ip{};
  // One byte longer than the field: the zeroed last byte ends the text for inet_pton even when all
  // 15 bytes are filled.
  char addr[16] = {};
  std::memcpy(addr, b + 3, 15);
  if (inet_pton(AF_INET, addr, &ip) == 1) {
    std::memset(b + 3, 0, 15);
    std::memcpy(b + 3, "127.0.0.1", 9);
  }
  int32_t port;
  std::memcpy(&port, b + 18, 4);
  // A port such as 0 or 70000 is left as it came, so the parser still meets out-of-range values;
  // one in range becomes the listener's.
  if (port >= 1 && port <= 65535) {
    port = g_listenPort;
    std::memcpy(b + 18, &port, 4);
  }
}

void dispatch(CPacket* p, bool login) {
  keepLocal(p, login);
  if (login)
    g_pLoginData->ParsePacket(p);
  else
    g_pGameData->ParsePacket(p);
}

void throughSocket(const uint8_t* data, size_t size, bool login) {
  if (!g_pStream->Connect("127.0.0.1", g_listenPort)) return;
  int peer = -1;
  for (int i = 0; i < 1000 && peer < 0; ++i) peer = ::accept4(g_listener, nullptr, nullptr, 0);
  if (peer < 0) return;
  size_t off = 0;
  while (off < size) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL makes a closed connection
    // an error return instead of a SIGPIPE that would end the process.
    const ssize_t r = ::send(peer, data + off, size - off, MSG_NOSIGNAL);
    if (r <= 0) break;
    off += static_cast<size_t>(r);
  }
  ::shutdown(peer, SHUT_WR);
  // The cap grows with the input, 28 polls for 3 bytes, so a reader that reports no end can't keep
  // the loop going forever.
  for (size_t polls = 0; polls < 4 * size + 16; ++polls) {
    const int r = g_pStream->OnRead();
    if (r == DEF_XSOCKEVENT_READCOMPLETE && g_pStream->GetRcvDataPointer())
      dispatch(g_pStream->GetRcvDataPointer(), login);
    if (r == DEF_XSOCKEVENT_SOCKETCLOSED || r == DEF_XSOCKEVENT_MSGSIZETOOLARGE || r == 0) break;
  }
  ::close(peer);
  g_pStream->CloseConn();
}

void frameByFrame(const uint8_t* data, size_t size, bool login) {
  while (size >= 2) {
    const size_t total = data[0] | (data[1] << 8);
    CPacket p;
    if (p.Set(reinterpret_cast<const char*>(data), size)) dispatch(&p, login);
    // A length below 2 still moves on by its two bytes, so the loop always advances, and one
    // beyond the data takes the rest. With 10 bytes left and a length of 4, 6 remain; a length of
    // 300 there uses up those 6.
    const size_t used = total < 2 ? 2 : total > size ? size : total;
    data += used;
    size -= used;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs setUp on the first input only; the application object, scene and
  // sockets then live on through later inputs.
  static bool ready = (setUp(), true);
  (void)ready;
  if (size < 1) return 0;
  const bool login = data[0] & 2;
  // Bit 2 sets the game socket's connected flag, so a first byte of 5 means loopback socket, game
  // dispatcher and flag on.
  g_pGameSock->m_bConnectionOK = data[0] & 4;
  if (data[0] & 1)
    throughSocket(data + 1, size - 1, login);
  else
    frameByFrame(data + 1, size - 1, login);
  closePending();
  return 0;
}
