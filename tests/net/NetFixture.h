#pragma once
// A live application object, the server link's globals wired to loopback peers,
// and fake scene layers under their tags.
#include <functional>
#include <string>
#include <vector>

#include "FakeLayers.h"
#include "NetTestUtil.h"
#include "core/GameApp.h"
#include "support/EngineFixture.h"

class NetFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Hands a whole frame to a dispatcher, as its poll would.
  void toGame(const std::string& frame);
  void toLogin(const std::string& frame);
  // Requests the client sent since the last call.
  std::vector<nettest::Message> sentToGame(int quietMs = 30) { return gamePeer.drain(quietMs); }
  std::vector<nettest::Message> sentToLogin(int quietMs = 30) { return loginPeer.drain(quietMs); }
  static std::vector<std::string> ids(const std::vector<nettest::Message>& m);
  // The title scene's poll against a real server: both dispatchers, one frame of the
  // engine, a short sleep, until `done` holds or the limit passes.
  bool pollUntil(const std::function<bool()>& done, int limitMs = 15000);

  // Puts a fake layer under `tag` of the running scene.
  // Held by the test too, so a replaced scene does not take it away.
  template <class L>
  L* place(int tag) {
    L* l = nettest::makeLayer<L>();
    scene->addChild(l, 0, tag);
    l->retain();
    held.push_back(l);
    return l;
  }
  void placeAll();
  // The login road starts from a fresh guest, with no game socket yet.
  void startAsFreshGuest();
  // Everything a handler may change, as text.
  std::string digest();

  std::vector<eng::Ref*> held;
  GameApp* app = nullptr;
  eng::Scene* scene = nullptr;
  nettest::TestPeer gamePeer, loginPeer;
  nettest::FakeIntro* intro = nullptr;
  nettest::FakeStore* store = nullptr;
  nettest::FakeStage* stage = nullptr;
  nettest::FakeBattle* battle = nullptr;
  nettest::FakeMailBox* mailbox = nullptr;
  nettest::FakeCharge* charge = nullptr;
};
