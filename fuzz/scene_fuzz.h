#pragma once
// A real scene waiting for a server answer, for the scene fuzzers: a fresh application
// object with the generated tables, the game socket connected to a loopback peer that
// plays the server, the director stepped as the game runs it, and the check that the
// scene is left usable once every wait has ended.
//
// Input: byte 0 picks the wait the target sets up; byte 1 how the rest reaches the
// client: bit 0 plain messages (each a uint16 length, then uint16 id, uint8 sub-id and
// the body, framed and scrambled here by the packet codec), else the bytes go out as
// they are; bit 1 the server closes the connection after them.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppRoot.h"
#include "core/GameApp.h"
#include "fuzz/fuzz_dir.h"
#include "core/Popup.h"
#include "core/TavJniUse.h"
#include "engine/Engine.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/CRequestTracker.h"
#include "net/NetGlobals.h"
#include "tests/net/NetTestUtil.h"
#include "tests/support/Frames.h"
#include "tests/support/Loopback.h"
#include "tests/support/SceneDriver.h"

namespace scenefuzz {

using nettest::makeFrame;

constexpr float kPoll = 0.1f;       // the waiting scenes poll the game socket this often
constexpr int kFramesPerPoll = 6;   // at 60 frames a second
constexpr int kMaxMessages = 16;    // the client reads one frame a poll: enough polls for these
constexpr int kSettleFrames = 120;  // after the last answer, two seconds for the scene to act on it
// Then a second past the request tracker's time-out, so every wait has ended in its answer or its failure.
constexpr int kPastTimeoutPolls = static_cast<int>(CRequestTracker::kDefaultTimeout / kPoll) + 10;
constexpr int kPopupRounds = 4;  // popups one after another before the way on counts as lost

enum Mode : uint8_t { kPlain = 1, kCloseAfter = 2 };

struct Input {
  uint8_t wait = 0;
  uint8_t mode = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
};
inline Input split(const uint8_t* data, size_t size) {
  Input in;
  if (size >= 1) in.wait = data[0];
  if (size >= 2) in.mode = data[1];
  in.data = data + (size >= 2 ? 2 : size);
  in.size = size >= 2 ? size - 2 : 0;
  return in;
}

// The bytes the server sends: plain messages framed by the codec, or the input as it is.
inline std::string wireBytes(const Input& in, int* messages) {
  *messages = 0;
  if (!(in.mode & kPlain)) {
    *messages = kMaxMessages;
    return std::string(reinterpret_cast<const char*>(in.data), in.size);
  }
  std::string out;
  const uint8_t* p = in.data;
  size_t left = in.size;
  while (left >= 2 && *messages < kMaxMessages) {
    size_t n = p[0] | (p[1] << 8);
    p += 2, left -= 2;
    if (n > left) n = left;
    if (n < 3) break;
    CPacket pk;
    pk.Create(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    pk.SPacket<uint8_t>(p[2]);
    pk.SPPacket(reinterpret_cast<const char*>(p + 3), static_cast<int>(n - 3));
    pk.End();
    out.append(reinterpret_cast<const char*>(pk.GetPacket()), pk.GetPacketSize());
    ++*messages;
    p += n, left -= n;
  }
  return out;
}

// The item at `index` of the menu under `menuTag` in `parent`.
inline eng::Node* menuItem(eng::Node* parent, int menuTag, size_t index) {
  auto* m = parent ? dynamic_cast<eng::Menu*>(parent->getChildByTag(menuTag)) : nullptr;
  return m && index < m->getChildren().size() ? m->getChildren()[index] : nullptr;
}

// Presses a menu item through its menu, as a touch on it would.
inline void press(eng::Node* item) {
  if (item) driver::tap(driver::worldCentre(item));
}

class Harness {
 public:
  static Harness& shared() {
    static Harness* h = new Harness();
    return *h;
  }

  // A fresh application object with the generated tables, its game link and a reset director.
  GameApp& begin() {
    beginBare();
    g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    if (g_pGameSock->Connect("127.0.0.1", port_) == 1) peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    g_pGameSock->ConnectionOK();
    return *app_;
  }
  // The same without a game link: the scene makes its own connections to listenerPort().
  GameApp& beginBare() {
    end();
    driver::resetDirector();
    CRequestTracker::shared().reset();  // a wait of the run before must not reach this one
    exited_ = false;
    app_root::install();  // the scene road and the server link, as the start-up installs them
    app_ = new GameApp();
    app_->LoadTextData();
    app_->LoadItemInfo();
    app_->LoadStarInfo();
    app_->LoadZombieInfo();
    app_->m_bSfxOn = true;
    return *app_;
  }
  int listenerPort() const { return port_; }
  int listener() const { return listener_; }
  void end() {
    onFrame_ = nullptr;
    driver::resetDirector();
    if (peer_ >= 0) ::close(peer_);
    peer_ = -1;
    in_.clear();
    delete app_;  // takes both sockets with it
    app_ = nullptr;
    delete g_pGameData;
    g_pGameData = nullptr;
    // The caches go at exit with whatever they still hold: a run leaves them only what is in use.
    eng::drainAutoreleasePool();
    eng::SpriteFrameCache::shared().removeUnusedSpriteFrames();
    eng::TextureCache::shared().removeUnusedTextures();
    // A client that lost its server reconnects by itself: those connections are the old run's.
    pollfd p{listener_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) break;
      ::close(fd);
    }
  }

  // The requests the client sent since the last call, as "id/sub".
  std::vector<std::string> sent() {
    char buf[4096];
    for (ssize_t r; peer_ >= 0 && (r = ::recv(peer_, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
      in_.append(buf, static_cast<size_t>(r));
    std::vector<std::string> out;
    for (size_t total; (total = frameLength(in_)) >= 2 && in_.size() >= total; in_.erase(0, total)) {
      const SentMessage m = decodeFrame(in_.data(), total);
      out.push_back(std::to_string(m.id) + "/" + std::to_string(m.sub));
    }
    if (in_.size() >= 2 && frameLength(in_) < 2) in_.clear();
    return out;
  }
  // The set-up must have sent `request` within `polls`, or the target fuzzes nothing: a broken
  // set-up stops the run.
  void expectSent(const char* request, int polls = 10) {
    for (int poll = 0; poll < polls; ++poll, frames(kFramesPerPoll))
      for (const std::string& s : sent())
        if (s == request) return;
    std::fprintf(stderr, "scene fuzz: the set-up did not send %s\n", request);
    std::abort();
  }

  // Bytes from the server, and the polls that read them.
  void serve(const std::string& bytes, int polls = 3) {
    for (size_t off = 0; peer_ >= 0 && off < bytes.size();) {
      const ssize_t r = ::send(peer_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (r <= 0) break;
      off += static_cast<size_t>(r);
    }
    frames(kFramesPerPoll * polls);
  }
  // Sends the input as the server's answer and steps the scene through it, then past the time-out.
  void answer(const Input& in) {
    int messages = 0;
    serve(wireBytes(in, &messages), messages + 2);
    if (in.mode & kCloseAfter && peer_ >= 0) ::shutdown(peer_, SHUT_RDWR);
    frames(kSettleFrames);
    pastTimeout();
    sent();
  }

  // Frames as the director runs them, with the target's own work (a second server) before each.
  void frames(int n, float dt = driver::kFrame) {
    for (int i = 0; i < n; ++i) {
      if (onFrame_) onFrame_();
      driver::step(1, dt);
    }
  }
  void onFrame(std::function<void()> f) { onFrame_ = std::move(f); }
  // Polls until the request tracker's time-out has passed, and on while a wait that began
  // meanwhile is still open (that one has its own time-out). `polls` for a scene whose wait
  // outlasts the tracker's.
  void pastTimeout(int polls = kPastTimeoutPolls) {
    frames(polls, kPoll);
    for (int more = 0; more < kPastTimeoutPolls && CRequestTracker::shared().outstanding(); ++more) frames(1, kPoll);
  }

  // Every wait has ended: the scene under `layerTag` (if it still runs) must show none of the
  // loading icons named and give the player a way on, its menus or a popup's OK that leads
  // on. A locked scene stops the run with a line naming it and what stays locked.
  void expectUsable(const char* scene, int layerTag, std::initializer_list<int> iconTags = {kLoadingIconTag},
                    int waitPolls = kPastTimeoutPolls) {
    ++runs_;
    const std::string lock = lockOf(layerTag, iconTags, waitPolls);
    if (lock.empty()) return;
    std::fprintf(stderr, "scene fuzz: %s stays locked: %s\n", scene, lock.c_str());
    __builtin_trap();
  }

 private:
  Harness() {
    // ZD_FUZZ_LOG=1 shows the game's log, for a look at one input.
    const char* showLog = std::getenv("ZD_FUZZ_LOG");
    if (showLog && *showLog == '1')
      eng::setLogSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    else
      eng::setLogSink([](const std::string&) {});
    eng::platform::setExitHook([](int) { shared().exited_ = true; });
    static std::string dir = FuzzTempDir("zd-fuzz-scene");
    eng::files::setWritableDir(dir + "/");
    eng::files::setAssetRoot(std::string(ZD_BINARY_DIR) + "/assets/");
    SetJavaClassPaths();
    listener_ = listenOnLoopback(port_, SOCK_CLOEXEC, 4);
    std::atexit([] {
      Harness& h = shared();
      std::fprintf(stderr, "scene fuzz: %zu runs, every scene left usable\n", h.runs_);
      std::filesystem::remove_all(dir);
    });
  }
  // What keeps the scene locked, empty when it moved on or the player has a way on. A popup
  // is answered by its OK first, as the player would, and what follows is checked in turn.
  std::string lockOf(int layerTag, std::initializer_list<int> iconTags, int waitPolls) {
    for (int round = 0;; ++round) {
      eng::Scene* scene = eng::Director::shared().getRunningScene();
      eng::Node* layer = scene ? scene->getChildByTag(layerTag) : nullptr;
      if (!layer || exited_) return {};  // another scene, or the game ended on the player's OK
      if (eng::Node* ok = popupOk(layer)) {
        if (round == kPopupRounds) return "the popup's OK leads nowhere";
        eng::RefGuard keep(scene);  // a scene made at the same address is still another scene
        press(ok);
        frames(kSettleFrames);
        pastTimeout(waitPolls);  // the OK may go on waiting (a notice read, a request sent again)
        if (eng::Director::shared().getRunningScene() != scene) return {};
        continue;
      }
      for (int tag : iconTags)
        if (eng::Node* icon = layer->getChildByTag(tag); icon && icon->isVisible())
          return "loading icon " + std::to_string(tag) + " stays up";
      return hasLiveItem(layer) ? std::string() : "every menu stays disabled";
    }
  }
  static bool live(const eng::Node* n) {
    auto* item = dynamic_cast<const eng::MenuItem*>(n);
    return n->isVisible() && (!item || item->isEnabled());
  }
  // The front-most OK button of a popup a touch can reach.
  static eng::Node* popupOk(eng::Node* n, bool inMenu = false) {
    if (!live(n)) return nullptr;
    if (auto* m = dynamic_cast<eng::Menu*>(n)) {
      if (!m->isEnabled()) return nullptr;
      inMenu = true;
    }
    eng::Node* found = nullptr;
    for (eng::Node* c : n->getChildren())
      if (eng::Node* ok = popupOk(c, inMenu)) found = ok;
    if (found) return found;
    auto* item = dynamic_cast<eng::MenuItemSprite*>(n);
    auto* normal = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : nullptr;
    return inMenu && normal && normal->getPicture() == kPopupOkNormal ? n : nullptr;
  }
  // An enabled item of an enabled menu, all of it shown.
  static bool hasLiveItem(const eng::Node* n, bool inMenu = false) {
    if (!live(n)) return false;
    if (auto* m = dynamic_cast<const eng::Menu*>(n)) {
      if (!m->isEnabled()) return false;
      inMenu = true;
    }
    if (inMenu && dynamic_cast<const eng::MenuItem*>(n)) return true;
    for (const eng::Node* c : n->getChildren())
      if (hasLiveItem(c, inMenu)) return true;
    return false;
  }

  GameApp* app_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  int peer_ = -1;
  std::string in_;
  std::function<void()> onFrame_;
  bool exited_ = false;
  size_t runs_ = 0;
};

}  // namespace scenefuzz
