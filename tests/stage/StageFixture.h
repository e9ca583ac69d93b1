/*
 * Runs the stage select against a loopback peer that plays the game server. SetUp loads the
 * tables, resets the ranking and account globals and connects the game socket to the peer. A test
 * then fills the stage lists, calls open() and presses items. It reads the requests with sent()
 * and replies with answer(), using frames from the builders here. The helpers for nodes look up
 * the current layer on each call, because an answer can rebuild the page.
 */
#pragma once
// The stage select on its own: the generated tables, stage lists a test fills, a game
// socket whose far end is a loopback peer the test reads requests from and answers on.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "NetTestUtil.h"
#include "core/Popup.h"
#include "core/TavJniUse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"
#include "stage/CCsceneStageScene.h"
#include "support/CoreFixture.h"

// The game data belongs to this fixture and is deleted in TearDown, while the socket is left to
// the application object.
class StageFixture : public CoreFixture {
 protected:
  using Stage = CCsceneStageScene;

  void SetUp() override {
    CoreFixture::SetUp();
    // The table files have to be in place before the two Load calls below read them.
    copyBuiltTables({"TextData.dat", "StageStar.dat"});
    SetJavaClassPaths();
    app().LoadTextData();
    app().LoadStarInfo();
    app().m_bSfxOn = true;
    app().m_nTicket = 5;
    app().m_nUserData[UserData::kMedals] = 20;
    // These lists and texts are globals that outlive a test, so what an earlier test left is wiped
    // here.
    for (auto& list : g_vtRanker) list.clear();
    // The loop variable is a plain pointer, so sizeof would give the pointer's size; the length is
    // therefore written out.
    for (char* s : {g_pFaceID, g_pFaceName}) std::memset(s, 0, 256);
    std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
    std::strcpy(g_pFaceID, "me-1");
    std::strcpy(g_pFaceName, "Me");
    g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameSock = new CMobileSocket(300);  // the application object deletes it
    g_pGameSock->InitBufferSize(8192);
    // The peer listens before SetUp runs, and a loopback connection completes without waiting for
    // accept(), so one thread can do both in this order.
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", peer.port()), 1);
    ASSERT_TRUE(peer.accept());
    setLists({1});  // a new player: stage 1-1 open
  }
  void TearDown() override {
    // The scene goes first, while the game data still exists for whatever its nodes do as they are
    // destroyed. The pointer is cleared before the base class tears down the rest.
    director().reset();
    delete g_pGameData;
    g_pGameData = nullptr;
    CoreFixture::TearDown();
  }

  // World w gets sizes[w] open entries (stars 2, cost 1, stage kind 0).
  void setLists(const std::vector<int>& sizes) {
    for (auto& list : app().m_vtStage) list.clear();
    for (size_t w = 0; w < sizes.size(); ++w)
      for (int i = 0; i < sizes[w]; ++i) {
        // The braces zero the fields not set below, which is where stage kind 0 comes from.
        ST_STAGE_INFO s{};
        s.nOpen = 1;
        s.nStar = 2;
        s.nStage = i + 1;
        s.nCost = 1;
        s.nStarValue = 1000 + i;
        app().m_vtStage[w].push_back(s);
      }
  }

  // The saved code is written before the scene is made, so that the layer finds it during its
  // set-up.
  Stage* open(int savedCode = 1) {
    app().m_nStageSel[StageSel::kCode] = savedCode;
    setScene(Stage::scene());
    return layer();
  }
  Stage* layer() { return dynamic_cast<Stage*>(FindSceneChild(kTagLobbyLayer)); }
  std::string runningClass() {
    eng::Scene* s = director().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->className() : "";
  }
  int runningTag() {
    eng::Scene* s = director().getRunningScene();
    return s && !s->getChildren().empty() ? s->getChildren().front()->getTag() : -1;
  }

  // --- requests and answers ---
  // What the stage select asked for (message 3): other scenes a test passes through ask their own.
  std::vector<nettest::Message> sent(int quietMs = 30) {
    std::vector<nettest::Message> stage;
    for (auto& m : peer.drain(quietMs))
      if (m.id == 3) stage.push_back(m);
    return stage;
  }
  // Waits until the bytes have reached the client's socket before running frames, so the time
  // limit covers only the handling. The condition must be false beforehand, or it proves nothing.
  void answer(const std::string& frame, const std::function<bool()>& handled) {
    peer.write(frame);
    ASSERT_TRUE(nettest::waitReadable(g_pGameSock->GetSocket()));
    ASSERT_TRUE(runUntil(handled, 2.0f));
  }
  struct Row {
    int rank;
    std::string name, face, url;
    int32_t score;
  };
  // The order on the wire differs from that of Row: rank, name, score, url, face. Count and rank
  // take one byte each, so neither may exceed 255.
  static std::string rankingFrame(const std::vector<Row>& rows) {
    return nettest::makeFrame(3, 1, [&](CPacket& p) {
      p.SPacket<uint8_t>(static_cast<uint8_t>(rows.size()));
      for (const Row& r : rows) {
        p.SPacket<uint8_t>(static_cast<uint8_t>(r.rank));
        p.SPText8(r.name.c_str());
        p.SPacket<int32_t>(r.score);
        p.SPText16(r.url.c_str());
        p.SPText8(r.face.c_str());
      }
    });
  }
  // Answers the pending 3/1 and waits for the rebuilt page, whose stage menu is on again.
  void answerRanking(const std::vector<Row>& rows) {
    answer(rankingFrame(rows), [&] {
      eng::Menu* m = menu(Stage::kTagStageMenu);
      return m && m->isEnabled();
    });
  }
  // The parameter types set the widths in the frame: one byte each for result and stage, four for
  // the medals.
  static std::string openingFrame(uint8_t result, uint8_t stage, int32_t medals) {
    return nettest::makeFrame(3, 2, [&](CPacket& p) {
      p.SPacket(result);
      p.SPacket(stage);
      p.SPacket(medals);
    });
  }

  // --- nodes ---
  eng::Menu* menu(int tag) { return layer() ? dynamic_cast<eng::Menu*>(layer()->getChildByTag(tag)) : nullptr; }
  // Null when the layer, the menu or the index is missing, so a test can check that an item is
  // absent.
  eng::MenuItem* item(int menuTag, size_t index) {
    eng::Menu* m = menu(menuTag);
    return m && index < m->getChildren().size() ? dynamic_cast<eng::MenuItem*>(m->getChildren()[index]) : nullptr;
  }
  // Stage buttons are found by their stage code, which is their tag, and not by position.
  eng::MenuItemSprite* stageButton(int code) {
    eng::Menu* m = menu(Stage::kTagStageMenu);
    return m ? dynamic_cast<eng::MenuItemSprite*>(m->getChildByTag(code)) : nullptr;
  }
  static std::string pictureOf(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s ? s->getPicture() : "<none>";
  }
  std::string labelOf(int tag) {
    auto* l = dynamic_cast<eng::Label*>(layer()->getChildByTag(tag));
    return l ? l->getString() : "<none>";
  }
  // Ids are cut to one byte, so only 0 to 255 are meaningful. A missing text gives an empty
  // string.
  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
  // The extra step lets a scene change or rebuild started by the tap take effect before the test
  // looks.
  void press(int menuTag, size_t index) {
    tapItem(item(menuTag, index));
    step();
  }

  // A member, so it exists before SetUp asks for its port and lives until TearDown is over.
  nettest::TestPeer peer;
};
