// The title's login chain as a first-run guest, answered by both servers with arbitrary
// messages through the real sockets, frame layer and both dispatchers.
//
// Input: byte 0 unused, byte 1 unused, then plain messages as the scene fuzzers take them;
// bit 15 of a message id sends it on the game connection, else on the login connection.
// A game server address the login server hands over always names this process's listener.
#include <poll.h>

#include "fuzz/scene_fuzz.h"
#include "net/IntroLayer.h"

namespace {
using scenefuzz::Harness;

constexpr uint16_t kGameBit = 0x8000;
constexpr size_t kAddressBytes = 15;

IntroLayer* title() { return dynamic_cast<IntroLayer*>(FindSceneChild(kTagIntroLayer)); }
void tapIn(int menuTag, size_t index) { scenefuzz::press(scenefuzz::menuItem(title(), menuTag, index)); }

// The server side: the first connection the title makes is the login server's, the next the game server's.
struct Servers {
  int login = -1, game = -1;
  void acceptPending(int listener) {
    pollfd p{listener, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      int& slot = login < 0 ? login : game < 0 ? game : login;
      if (slot >= 0) ::close(slot);
      slot = fd;
    }
  }
  void send(int fd, const std::string& bytes) {
    if (fd >= 0) (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  void close() {
    for (int* fd : {&login, &game})
      if (*fd >= 0) ::close(*fd), *fd = -1;
  }
};

// One plain message framed for the wire; a hand-over names 127.0.0.1 and the listener.
std::string framed(uint16_t id, uint8_t sub, const uint8_t* body, size_t n, bool game, int port) {
  std::string b(reinterpret_cast<const char*>(body), n);
  if (!game && id == 2 && sub == 0 && b.size() >= kAddressBytes + 4) {
    b.replace(0, kAddressBytes, std::string("127.0.0.1").append(kAddressBytes - 9, '\0'));
    const int32_t local = port;
    std::memcpy(&b[kAddressBytes], &local, 4);
  }
  return scenefuzz::makeFrame(id, sub, [&](CPacket& p) { p.SPPacket(b.data(), static_cast<int>(b.size())); });
}

// The title waits on the login server by its own count of silent polls, longer than the tracker's time-out.
constexpr int kLoginWaitPolls = static_cast<int>(CMobileSocket::kNoAnswerPolls) + 10;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  h.beginBare();
  IntroLayer::ResetLoginSession();
  std::strcpy(g_pLoginServerIP, "127.0.0.1");
  g_nLoginServerPort = h.listenerPort();
  Servers servers;
  h.onFrame([&] { servers.acceptPending(h.listener()); });
  eng::Director::shared().runWithScene(IntroLayer::scene());
  h.frames(2);
  for (size_t i = 0; i < 3; ++i) tapIn(IntroLayer::kTagTermsMenu, i);
  tapIn(IntroLayer::kTagLoginMenu, 1);
  if (title() && title()->getChildByTag(3243)) tapIn(3243, 1);
  h.frames(scenefuzz::kFramesPerPoll);

  const uint8_t* p = in.data;
  size_t left = in.size;
  for (int messages = 0; left >= 2 && messages < scenefuzz::kMaxMessages; ++messages) {
    size_t n = p[0] | (p[1] << 8);
    p += 2, left -= 2;
    if (n > left) n = left;
    if (n < 3) break;
    const uint16_t id = static_cast<uint16_t>(p[0] | (p[1] << 8));
    const bool game = id & kGameBit;
    // A message for the game server waits (a second at most) until the title connects to it.
    for (int i = 0; game && servers.game < 0 && i < 10; ++i) h.frames(scenefuzz::kFramesPerPoll);
    servers.send(game ? servers.game : servers.login,
                 framed(static_cast<uint16_t>(id & ~kGameBit), p[2], p + 3, n - 3, game, h.listenerPort()));
    p += n, left -= n;
    h.frames(scenefuzz::kFramesPerPoll);
  }
  h.frames(scenefuzz::kSettleFrames);
  h.pastTimeout(kLoginWaitPolls);
  h.expectUsable("the title", kTagIntroLayer, {IntroLayer::kTagLoading}, kLoginWaitPolls);
  h.end();
  servers.close();
  return 0;
}
