/*
 * Runs the top-up scene in a test over a real loopback connection. startApp builds a fresh
 * application object, connects the game socket to a listener and keeps the accepted end, from
 * which sent() reads the scene's requests. Answers normally skip the socket: they are built as
 * packets and go straight to the dispatcher. The catalogue in the application object is also the
 * content of the server's answer, so setCatalogue has to run before open. Taps find their target
 * by menu tag and item index.
 */
#pragma once
// The top-up scene on its own: generated texts, the game socket wired to a loopback
// peer that reads what the scene sends, answers handed to the dispatcher, taps.
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Popup.h"
#include "core/TavJniUse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Notification.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/CPacket.h"
#include "net/NetGlobals.h"
#include "net/NetTestUtil.h"
#include "net/SceneHandlers.h"
#include "shop/CCsceneCharge.h"
#include "shop/ChargePurchase.h"
#include "support/CoreFixture.h"
#include "support/Loopback.h"
#include "tools/host/StoreStandIn.h"

class ChargeFixture : public CoreFixture {
 protected:
  // One frame as the peer received it; body holds the bytes left after id and sub-id.
  struct Sent {
    uint16_t id = 0;
    uint8_t sub = 0;
    std::vector<uint8_t> body;
  };

  void SetUp() override {
    CoreFixture::SetUp();
    // The table must be in place before startApp, which loads the texts from it.
    copyBuiltTables({"TextData.dat"});
    SetJavaClassPaths();
    charge::clearHeldReports();
    g_nLanguage = 0;
    startApp();
  }
  void TearDown() override {
    // The scene goes first, while its socket and peer still exist.
    director().reset();
    closePeer();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
    charge::clearHeldReports();
    g_nLanguage = 0;
    CoreFixture::TearDown();
  }

  // A new application object (a restart of the process) with its game socket and dispatcher.
  void startApp() {
    // Can be called again within a test. The catalogue and other application data must then be set
    // anew, because they belong to the dropped object.
    closePeer();
    dropApp();
    app().LoadTextData();
    app().m_bSfxOn = true;
    g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    // Opened once and reused, so a restarted application connects to the same port.
    if (listener_ < 0) listener_ = listenOnLoopback(port_, SOCK_CLOEXEC, 4);
    // The kernel completes a loopback handshake from the listen backlog, so connect and accept can
    // follow each other on one thread.
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", port_), 1);
    peer_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    ASSERT_GE(peer_, 0);
    // Half a frame left from the old connection must not be joined to the new stream.
    in_.clear();
    store.install(host::StoreStandIn::Outcome::None);
  }

  // The catalogue the dev server would send: `n` products in each list, codes list*10 + slot + 1.
  void setCatalogue(int n, int price = 3, int amount = 1500) {
    // The third product of the last list gets 2*10 + 2 + 1 = 23. More than ten products would make
    // codes collide: slot 10 of list 0 and slot 0 of list 1 both give 11.
    for (int k = 0; k < 3; ++k) {
      app().m_vtCharge[k].clear();
      for (int i = 0; i < n; ++i) {
        ST_CHARGE_INFO c{};
        c.nCode = static_cast<uint8_t>(k * 10 + i + 1);
        c.nPicture = static_cast<uint8_t>(i);
        c.nAmount = amount;
        c.nPrice = price;
        app().m_vtCharge[k].push_back(c);
      }
    }
  }

  // Looked up on each call because the scene can be rebuilt; null when another scene is running.
  CCsceneCharge* charge() { return dynamic_cast<CCsceneCharge*>(FindSceneChild(kTagChargeLayer)); }
  // Opens the scene and delivers the catalogue already in the application object.
  CCsceneCharge* open(bool withCatalogue = true) {
    setScene(CCsceneCharge::scene());
    if (withCatalogue) answerCatalogue();
    return charge();
  }
  void answer(uint8_t sub, const std::vector<uint8_t>& body) {
    CPacket p;
    p.Create(6);
    p.SPacket(sub);
    for (uint8_t b : body) p.SPacket(b);
    deliver(p);
  }
  // Hands a finished packet to the dispatcher as a received frame.
  void deliver(CPacket& p) {
    // The packet must be finished before its bytes are copied into a second one, which is then
    // read from the start like a received frame.
    p.End();
    CPacket in;
    ASSERT_EQ(in.Set(reinterpret_cast<const char*>(p.GetPacket()), p.GetPacketSize()), 1);
    g_pGameData->ParsePacket(&in);
  }
  void answerCatalogue() {
    CPacket p;
    p.Create(6);
    p.SPacket(uint8_t{0});
    for (int k = 0; k < 3; ++k) {
      // Each list is its index, a one-byte count and then the entries in the field order below.
      p.SPacket(static_cast<uint8_t>(k));
      p.SPacket(static_cast<uint8_t>(app().m_vtCharge[k].size()));
      for (const ST_CHARGE_INFO& c : app().m_vtCharge[k]) {
        p.SPacket(c.nCode);
        p.SPacket(c.nPicture);
        p.SPText8(c.szName);
        p.SPacket(c.nAmount);
        p.SPacket(c.nPrice);
      }
    }
    deliver(p);
  }

  // What the scene sent since the last call, as "6/1 1,2,23".
  std::vector<std::string> sent() {
    std::vector<std::string> out;
    // Reading consumes the frames, so a call made only to discard earlier traffic is useful too.
    // It does not wait for more data.
    for (const Sent& s : readSent()) {
      std::string line = std::to_string(s.id) + "/" + std::to_string(s.sub) + " ";
      for (size_t i = 0; i < s.body.size(); ++i) line += (i ? "," : "") + std::to_string(s.body[i]);
      out.push_back(line);
    }
    return out;
  }

  eng::Menu* menu(int tag) {
    CCsceneCharge* l = charge();
    if (!l) return nullptr;
    if (auto* m = eng::childAs<eng::Menu>(l, tag)) return m;
    // Product menus sit one level deeper, each in its own panel: tag kTagProducts + 1 is looked up
    // under kTagPanel + 1.
    if (tag >= CCsceneCharge::kTagProducts && tag < CCsceneCharge::kTagProducts + 3)
      return eng::childAs<eng::Menu>(l->getChildByTag(CCsceneCharge::kTagPanel + tag - CCsceneCharge::kTagProducts),
                                     tag);
    return nullptr;
  }
  eng::MenuItem* item(int menuTag, size_t index) {
    eng::Menu* m = menu(menuTag);
    return m && index < m->getChildren().size() ? dynamic_cast<eng::MenuItem*>(m->getChildren()[index]) : nullptr;
  }
  void press(int menuTag, size_t index) {
    eng::MenuItem* i = item(menuTag, index);
    // A failed assertion leaves only this helper; the calling test continues with the failure
    // recorded.
    ASSERT_NE(i, nullptr) << "menu " << menuTag << " item " << index;
    tapItem(i);
  }
  std::string labelOf(int tag) {
    auto* l = charge() ? eng::childAs<eng::Label>(charge(), tag) : nullptr;
    return l ? l->getString() : "<none>";
  }
  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
  // The text of the result popup on screen, or "" when none shows.
  std::string popupText() { return labelOf(500000003) == "<none>" ? "" : labelOf(500000003); }
  std::string runningLayer() {
    eng::Scene* scene = director().getRunningScene();
    if (!scene || scene->getChildren().empty()) return "";
    eng::Node* layer = scene->getChildren().front();
    return std::string(layer->className()) + " " + layer->describe() + " tag " + std::to_string(layer->getTag());
  }

  // Medal tab, a product, OK: the purchase goes to the store stand-in.
  void buyMedal(size_t slot) {
    press(CCsceneCharge::kTagTabs, 2);
    press(CCsceneCharge::kTagProducts + 2, slot);
    // In the confirmation popup item 0 cancels and item 1 confirms.
    press(3243, 1);
  }

  // The test server spoils its answer to the scene's 6/`sub` (see nettest::Spoil).
  void spoil(nettest::Spoil s, uint8_t sub) {
    // MSG_NOSIGNAL keeps a send on a broken connection from ending the test process with SIGPIPE.
    nettest::spoilAnswer(
        s, 6, sub, [&](const std::string& bytes) { ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL); },
        [&] { closePeer(); });
  }

  host::StoreStandIn store;

 private:
  std::vector<Sent> readSent() {
    std::vector<Sent> out;
    char buf[4096];
    for (;;) {
      const ssize_t r = ::recv(peer_, buf, sizeof buf, MSG_DONTWAIT);
      // Stops when nothing is waiting, when the connection has ended and on an error.
      if (r <= 0) break;
      in_.append(buf, static_cast<size_t>(r));
    }
    while (in_.size() >= 2) {
      // The length is little-endian and counts its own two bytes: 0x2C 0x01 means 300. An
      // incomplete frame stays in in_ for the next call, and a length of 0 would never advance the
      // loop.
      const size_t total = static_cast<uint8_t>(in_[0]) | (static_cast<uint8_t>(in_[1]) << 8);
      if (total < 2 || in_.size() < total) break;
      CPacket p;
      Sent s;
      // A frame that Set refuses is still listed, as 0/0 with no body, so it cannot go unnoticed.
      if (p.Set(in_.data(), total)) {
        p.RPacket(s.id);
        p.RPacket(s.sub);
        for (uint8_t b = 0; !p.IsShort() && p.Remaining() > 0;) {
          p.RPacket(b);
          s.body.push_back(b);
        }
      }
      in_.erase(0, total);
      out.push_back(std::move(s));
    }
    return out;
  }
  void closePeer() {
    if (peer_ >= 0) ::close(peer_);
    // With -1 here, a second close does nothing.
    peer_ = -1;
  }

  int listener_ = -1;
  int port_ = 0;
  int peer_ = -1;
  // Bytes received but not yet cut into whole frames.
  std::string in_;
};
