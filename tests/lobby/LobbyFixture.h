#pragma once
// The lobby on its own: the generated tables, the ranking lists a test fills, taps.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "core/TavJniUse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/TableView.h"
#include "lobby/CCsceneRankingScene.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetTestUtil.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"
#include "support/CoreFixture.h"

class LobbyFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    copyBuiltTables({"TextData.dat", "Item.dat", "Weapon.dat"});
    SetJavaClassPaths();
    app().LoadTextData();
    app().m_bSfxOn = true;
    app().m_nRankResetTimer = 5 * 86400;
    // The wall clock follows the stepped frames.
    eng::platform::setTimeSource([this] { return kEpoch + static_cast<time_t>(director().getTotalTime() + 0.001); });
    for (auto& list : g_vtRanker) list.clear();
    for (char* s : {g_pFaceID, g_pFaceName}) std::memset(s, 0, 256);
    std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
  }
  void TearDown() override {
    eng::platform::setTimeSource(nullptr);
    eng::random::clearScript();
    director().reset();
    for (auto& list : g_vtRanker) list.clear();
    CoreFixture::TearDown();
  }
  static constexpr time_t kEpoch = 1800000000;

  static RANKER_DATA entry(int rank, const char* name, int score, const char* url = "", const char* face = "") {
    RANKER_DATA r;
    r.rank = static_cast<uint16_t>(rank);
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.url, sizeof r.url, "%s", url);
    std::snprintf(r.faceId, sizeof r.faceId, "%s", face);
    r.score = score;
    return r;
  }
  // The game socket connected to a loopback peer that reads the requests; answers are
  // handed to the dispatcher as its poll would.
  void connectGameSocket() {
    app();
    peer_ = std::make_unique<nettest::TestPeer>();
    if (!g_pGameData) g_pGameData = new CGameData();
    g_pGameData->init();
    if (!g_pGameSock) g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", peer_->port()), 1);
    ASSERT_TRUE(peer_->accept());
  }
  // "id/sub body-bytes" of each request sent since the last call.
  std::vector<std::string> sent(int quietMs = 30) {
    std::vector<std::string> out;
    for (const auto& m : peer_->drain(quietMs)) {
      std::string line = std::to_string(m.id) + "/" + std::to_string(m.sub);
      for (unsigned char c : m.body) line += " " + std::to_string(c);
      out.push_back(line);
    }
    return out;
  }
  void toGame(const std::string& frame) {
    CPacket p;
    ASSERT_EQ(p.Set(frame.data(), frame.size()), 1);
    g_pGameData->ParsePacket(&p);
  }

  CCsceneRankingScene* lobby() { return dynamic_cast<CCsceneRankingScene*>(FindSceneChild(kTagLobbyLayer)); }
  CCsceneRankingScene* openLobby() {
    setScene(CCsceneRankingScene::scene());
    return lobby();
  }
  eng::TableView* table() { return dynamic_cast<eng::TableView*>(lobby()->getChildByTag(18)); }
  eng::MenuItem* button(int menuTag, size_t index) {
    auto* menu = dynamic_cast<eng::Menu*>(lobby()->getChildByTag(menuTag));
    return menu && index < menu->getChildren().size() ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[index])
                                                      : nullptr;
  }
  std::string labelOf(int tag) {
    auto* l = dynamic_cast<eng::Label*>(lobby()->getChildByTag(tag));
    return l ? l->getString() : "<none>";
  }
  std::unique_ptr<nettest::TestPeer> peer_;

  // The class of the running scene's layer after the frame that replaces scenes.
  std::string runningClass() {
    step();
    eng::Scene* scene = director().getRunningScene();
    return scene && !scene->getChildren().empty() ? scene->getChildren().front()->className() : "";
  }
  static eng::MenuItem* itemOf(eng::Node* layer, int menuTag, size_t index) {
    auto* menu = layer ? dynamic_cast<eng::Menu*>(layer->getChildByTag(menuTag)) : nullptr;
    return menu && index < menu->getChildren().size() ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[index])
                                                      : nullptr;
  }
  static std::string stringOf(eng::Node* layer, int tag) {
    auto* l = layer ? dynamic_cast<eng::Label*>(layer->getChildByTag(tag)) : nullptr;
    return l ? l->getString() : "<none>";
  }
  // A popup every menu page keeps: shown by `show`, its text (0: none, `show` leads on by
  // itself) and the page its OK leads to ("" : the process ends with code 0).
  template <typename Page>
  struct KeptPopup {
    const char* what;
    void (Page::*show)();
    int text;
    const char* leadsTo;
  };
  // Each case on a page just opened: the popup's text, its OK, and where that leads.
  template <typename Page>
  void expectKeptPopups(const std::function<Page*()>& open, std::initializer_list<KeptPopup<Page>> cases) {
    for (const KeptPopup<Page>& c : cases) {
      Page* page = open();
      (page->*c.show)();
      const size_t exits = exitCodes().size();
      if (c.text) {
        const bool version = c.text == 35;  // the version popup has tags of its own
        EXPECT_EQ(stringOf(page, version ? 43 : 500000003), text(c.text)) << c.what;
        tapItem(itemOf(page, version ? 44 : 500000004, 0));
      }
      if (*c.leadsTo) {
        EXPECT_EQ(runningClass(), c.leadsTo) << c.what;
        EXPECT_NE(director().getRunningScene()->getChildren().front(), page) << c.what << ": a new scene";
        EXPECT_EQ(exitCodes().size(), exits) << c.what;
      } else {
        ASSERT_EQ(exitCodes().size(), exits + 1) << c.what;
        EXPECT_EQ(exitCodes().back(), 0) << c.what;
      }
    }
  }
  static bool menuEnabled(eng::Node* layer, int tag) {
    auto* m = layer ? dynamic_cast<eng::Menu*>(layer->getChildByTag(tag)) : nullptr;
    return m && m->isEnabled();
  }

  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
};
