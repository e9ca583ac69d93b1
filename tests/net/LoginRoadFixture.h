/*
 * Plays the title scene frame by frame as a user would and watches the login from outside.
 * ServerChild shows which messages reached the server, InfoEndpoint which HTTP requests were made,
 * and the fixture keeps the status texts and the Java UrlCall arguments. A test starts its server,
 * opens the title with startTitle, taps through the menus and lets runReal step until a condition
 * holds. The login session and the HTTP settings are static state, so they are reset both before
 * and after each test.
 */
#pragma once
// The login road against the development server: a child server whose log the test
// reads, a scripted user-information endpoint, and a fixture that drives the title.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Http.h"
#include "engine/Jni.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "lobby/CCsceneRankingScene.h"
#include "net/CMobileSocket.h"
#include "net/IntroLayer.h"
#include "net/NetGlobals.h"
#include "net/NetTestUtil.h"
#include "net/SceneHandlers.h"
#include "support/CoreFixture.h"

namespace road {

// The development server as a child process; its stderr (with --verbose, every message
// it received) goes to a file the test reads.
class ServerChild {
 public:
  ServerChild(const std::string& logFile, std::vector<std::string> args)
      : logFile_(logFile), server_(verbose(std::move(args)), logFile) {}
  bool ok() const { return server_.ok(); }
  int loginPort() const { return server_.loginPort(); }
  // The messages the server received, "login 1/1", "game 3/0", in order.
  std::vector<std::string> received() const {
    // The file is read again on each call, so the result covers what the server has written up to
    // now and can grow between two calls.
    std::vector<std::string> out;
    std::ifstream in(logFile_);
    std::string line;
    const std::string mark = "devserver: ";
    while (std::getline(in, line)) {
      const size_t at = line.find(" <- ");
      // The mark has to stand at the very start of the line; other output of the server is
      // skipped.
      if (line.rfind(mark, 0) != 0 || at == std::string::npos) continue;
      // For "devserver: login <- 1/1" the mark is 11 long and the arrow is at 16, so the parts are
      // "login" and "1/1", joined as "login 1/1".
      out.push_back(line.substr(mark.size(), at - mark.size()) + " " + line.substr(at + 4));
    }
    return out;
  }
  size_t count(const std::string& message) const {
    size_t n = 0;
    for (const auto& m : received()) n += m == message;
    return n;
  }

 private:
  // Static because it runs in the constructor's initializer list, before server_ exists. Without
  // the added flag the log would lack the message lines that received() looks for.
  static std::vector<std::string> verbose(std::vector<std::string> args) {
    args.insert(args.begin(), "--verbose");
    return args;
  }
  std::string logFile_;
  nettest::DevServerProcess server_;
};

// A one-answer-per-connection HTTP endpoint on 127.0.0.1 that records request lines.
class InfoEndpoint {
 public:
  InfoEndpoint() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind picks a free one and getsockname reads it back. If a call fails,
    // port_ stays 0 and no thread starts, which is why the destructor tests joinable.
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof sa;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0)
      return;
    port_ = ntohs(sa.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~InfoEndpoint() {
    // The order matters: releasing lets a held answer go out, the shutdown wakes a blocked accept,
    // and the descriptor is closed only after the thread that uses it has ended.
    stop_ = true;
    release_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void answer(std::string body) {
    std::lock_guard<std::mutex> lock(m_);
    body_ = std::move(body);
  }
  // Holds back only the reply. The request is still read and recorded, so a test can see it in
  // requests() while the client waits.
  void holdAnswers() { release_ = false; }
  void releaseAnswers() { release_ = true; }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(m_);
    return requests_;
  }

 private:
  void serve() {
    while (!stop_) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;
      std::string in;
      char buf[2048];
      while (in.find("\r\n\r\n") == std::string::npos) {
        const ssize_t r = ::recv(c, buf, sizeof buf, 0);
        // A client that closes early, or an error, ends the reading; whatever came so far is still
        // recorded.
        if (r <= 0) break;
        in.append(buf, static_cast<size_t>(r));
      }
      std::string body;
      {
        // The lock ends with this block, before the wait for release_; otherwise requests() and
        // answer() would hang while answers are held. The body is copied here, so a later answer()
        // does not change a reply already held.
        std::lock_guard<std::mutex> lock(m_);
        requests_.push_back(in.substr(0, in.find("\r\n")));
        body = body_;
      }
      while (!release_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> release_{true};
  std::mutex m_;
  std::string body_;
  std::vector<std::string> requests_;
};

class RoadFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // The tables the build generates (texts, items, ...).
    copyBuiltTables({"TextData.dat", "Item.dat", "Weapon.dat", "zombie.dat", "StageStar.dat"});
    SetJavaClassPaths();
    GameApp& a = app();
    // The loaders read the tables copied above, so they cannot come earlier.
    a.LoadTextData();
    a.LoadItemInfo();
    a.m_bSfxOn = true;
    a.m_bBgmOn = true;
    IntroLayer::ResetLoginSession();
    std::strcpy(g_pLoginServerIP, "127.0.0.1");
    // The defaults go in first, as assigning them later would undo the loopback permission.
    // InfoEndpoint needs that permission because it speaks plain HTTP on 127.0.0.1.
    eng::HttpClient::shared().settings() = eng::HttpSettings();
    eng::HttpClient::shared().settings().allowLoopbackHttp = true;
    urlCalls_.clear();
    eng::jni::registerMethod(APPLICATION_JAVAPACKAGE_NAME1, "UrlCall", "(Ljava/lang/String;)V",
                             [this](const std::vector<eng::jni::Value>& args) {
                               urlCalls_.push_back(args.empty() ? "" : args[0].text);
                               return eng::jni::Value::none();
                             });
  }
  void TearDown() override {
    // The client, IntroLayer's settings and the login session outlive the fixture, so anything a
    // test changed must be put back here or it would reach the next test.
    eng::HttpClient::shared().shutdown();
    eng::HttpClient::shared().settings() = eng::HttpSettings();
    IntroLayer::settings() = IntroSettings();
    director().reset();
    IntroLayer::ResetLoginSession();
    CoreFixture::TearDown();
  }

  std::string serverLog() const { return writableDir() + "devserver.log"; }

  // Null once another scene has replaced the title, so the helpers below check it before use.
  IntroLayer* title() { return dynamic_cast<IntroLayer*>(FindSceneChild(kTagIntroLayer)); }
  CCsceneRankingScene* lobby() { return dynamic_cast<CCsceneRankingScene*>(FindSceneChild(kTagLobbyLayer)); }
  eng::Label* status() { return title() ? dynamic_cast<eng::Label*>(title()->getChildByTag(2450)) : nullptr; }
  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }

  // Steps frames at about real pace, so the server's answers keep up with the polls;
  // records every new status text on the way.
  bool runReal(const std::function<bool()>& done, float simSeconds) {
    // The limit counts simulated time in frames. Real time differs, as each frame takes its own
    // work plus a sleep of one millisecond.
    const int frames = static_cast<int>(simSeconds / kFrame);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      step();
      // Stores changes only: the texts A, A, B, A leave A, B, A. A text that comes and goes within
      // one step is not seen.
      if (eng::Label* s = status(); s && (trail_.empty() || trail_.back() != s->getString()) &&
                                    !s->getString().empty())
        trail_.push_back(s->getString());
      ::usleep(1000);
    }
    return done();
  }
  bool reachLobby(float simSeconds = 60) {
    return runReal([this] { return lobby() != nullptr; }, simSeconds);
  }

  eng::MenuItem* item(int menuTag, size_t index) {
    // Null covers three cases: no title, no such menu, or an index past the last item. tapIn
    // reports them all as one failure.
    auto* menu = title() ? dynamic_cast<eng::Menu*>(title()->getChildByTag(menuTag)) : nullptr;
    if (!menu || index >= menu->getChildren().size()) return nullptr;
    return dynamic_cast<eng::MenuItem*>(menu->getChildren()[index]);
  }
  void tapIn(int menuTag, size_t index) {
    eng::MenuItem* it = item(menuTag, index);
    // Ends tapIn only; the calling helper goes on with its next tap.
    ASSERT_NE(it, nullptr) << "menu " << menuTag << " item " << index;
    tapItem(it);
  }
  // First run: tick both terms boxes and agree.
  void agreeTerms() {
    tapIn(IntroLayer::kTagTermsMenu, 0);
    tapIn(IntroLayer::kTagTermsMenu, 1);
    // Items 0 and 1 are the boxes and item 2 agrees, so it has to be tapped last.
    tapIn(IntroLayer::kTagTermsMenu, 2);
  }
  void tapGuestAndConfirm() {
    tapIn(IntroLayer::kTagLoginMenu, 1);
    // The confirmation popup is optional; when it is open, its second item is the one that
    // confirms.
    if (title()->getChildByTag(3243)) tapIn(3243, 1);
  }
  void startTitle(int loginPort) {
    // Set before the scene is built, so the title finds the child server's port from its first
    // frame.
    g_nLoginServerPort = loginPort;
    setScene(IntroLayer::scene());
  }
  // Logged in as a first-run guest, in the lobby.
  void guestToLobby(const ServerChild& server) {
    // Works only on a first run, since agreeTerms fails when the terms menu is not shown.
    startTitle(server.loginPort());
    agreeTerms();
    tapGuestAndConfirm();
    ASSERT_TRUE(reachLobby()) << dump();
  }

  std::vector<std::string> trail_;
  std::vector<std::string> urlCalls_;
};

}  // namespace road
