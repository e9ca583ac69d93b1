#pragma once
// The shop on its own: the generated tables, a loopback peer in place of the game
// server (answers go through the real dispatcher), and taps on the shop's menus.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/TavJniUse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "net/CGameData.h"
#include "net/CMobileSocket.h"
#include "net/NetGlobals.h"
#include "net/NetTestUtil.h"
#include "net/SceneHandlers.h"
#include "core/NumberFormat.h"
#include "shop/CCSceneStore.h"
#include "shop/StoreCatalogue.h"
#include "shop/StoreText.h"
#include "support/CoreFixture.h"

class ShopFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // Copied before LoadTextData and LoadItemInfo, which need the tables.
    copyBuiltTables({"TextData.dat", "Item.dat", "Weapon.dat"});
    SetJavaClassPaths();
    GameApp& a = app();
    a.LoadTextData();
    a.LoadItemInfo();
    a.m_bSfxOn = true;
    a.m_bBgmOn = true;
    a.m_nTicket = 5;
    a.m_nUserData[UserData::kGold] = 10000;
    a.m_nUserData[UserData::kMedals] = 50;
    a.m_nStageSel[StageSel::kCost] = 1;
    // The first main and secondary weapons, as a new player has them.
    for (int id : {0, 3}) a.m_nWeaponState[WeaponState::kOwned][id] = a.m_nWeaponState[WeaponState::kEquipped][id] = 1;
    g_pGameData = new CGameData();
    g_pGameData->init();
    g_pGameSock = new CMobileSocket(300);
    g_pGameSock->InitBufferSize(8192);
    // The peer must accept before the socket is declared connected, so the shop starts with a
    // working link.
    ASSERT_EQ(g_pGameSock->Connect("127.0.0.1", peer.port()), 1);
    ASSERT_TRUE(peer.accept());
    g_pGameSock->ConnectionOK();
  }
  void TearDown() override {
    // The scene is dropped while the application object and the peer still exist; the peer member
    // outlives TearDown.
    director().reset();
    CoreFixture::TearDown();
  }

  CCSceneStore* shop() { return dynamic_cast<CCSceneStore*>(FindSceneChild(CCSceneStore::kTagLayer)); }
  CCSceneStore* openShop() {
    setScene(CCSceneStore::scene());
    return shop();
  }
  eng::Menu* menu(int tag = CCSceneStore::kTagMenu) {
    return shop() ? dynamic_cast<eng::Menu*>(shop()->getChildByTag(tag)) : nullptr;
  }
  eng::MenuItemSprite* item(size_t index, int menuTag = CCSceneStore::kTagMenu) {
    // Null for a missing menu, an index past the end or a child of another class.
    eng::Menu* m = menu(menuTag);
    return m && index < m->getChildren().size() ? dynamic_cast<eng::MenuItemSprite*>(m->getChildren()[index])
                                               : nullptr;
  }
  void press(size_t index, int menuTag = CCSceneStore::kTagMenu) {
    eng::MenuItemSprite* it = item(index, menuTag);
    ASSERT_NE(it, nullptr) << "menu " << menuTag << " item " << index;
    tapItem(it);
  }
  static std::string pictureOf(eng::Node* n) {
    auto* s = dynamic_cast<eng::Sprite*>(n);
    return s ? s->getPicture() : "<none>";
  }
  std::string normalPicture(size_t index) { return item(index) ? pictureOf(item(index)->getNormalImage()) : "<none>"; }
  std::string labelOf(int tag) {
    eng::Node* n = shop() ? shop()->getChildByTag(tag) : nullptr;
    if (auto* l = dynamic_cast<eng::Label*>(n)) return l->getString();
    if (auto* l = dynamic_cast<eng::LabelAtlas*>(n)) return l->getString();
    return "<none>";
  }
  bool has(int tag) { return shop() && shop()->getChildByTag(tag) != nullptr; }
  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
  // The running scene's layer: a placeholder's scene name, else the layer's class.
  std::string runningLayer() {
    eng::Scene* s = director().getRunningScene();
    if (!s || s->getChildren().empty()) return "<none>";
    const eng::Node* l = s->getChildren().front();
    // The description wins when there is one; otherwise the class name identifies the layer.
    return l->describe().empty() ? l->className() : l->describe();
  }
  // Hands a whole answer frame to the dispatcher, as the shop's poll would.
  template <class F>
  void answer(uint16_t id, uint8_t sub, F&& body) {
    // The body callable writes the content after id and sub-id. A frame that Set refuses fails the
    // test and never reaches the dispatcher.
    const std::string frame = nettest::makeFrame(id, sub, body);
    CPacket p;
    ASSERT_EQ(p.Set(frame.data(), frame.size()), 1);
    g_pGameData->ParsePacket(&p);
  }
  std::vector<nettest::Message> sent(int quietMs = 30) { return peer.drain(quietMs); }
  static std::vector<std::string> ids(const std::vector<nettest::Message>& m) {
    std::vector<std::string> out;
    for (const auto& x : m) {
      // Bytes are separated by spaces here: id 6, sub-id 1 and body 1, 2 become "6/1 1 2".
      std::string s = std::to_string(x.id) + "/" + std::to_string(x.sub);
      for (unsigned char b : x.body) s += " " + std::to_string(b);
      out.push_back(s);
    }
    return out;
  }

  // Constructed with the fixture, so its port is known when SetUp connects.
  nettest::TestPeer peer;
};
