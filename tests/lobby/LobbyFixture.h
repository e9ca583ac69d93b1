#pragma once
// The lobby on its own: the generated tables, the ranking lists a test fills, taps.
#include <filesystem>
#include <string>

#include "core/TavJniUse.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/TableView.h"
#include "lobby/CCsceneRankingScene.h"
#include "net/NetGlobals.h"
#include "net/SceneHandlers.h"
#include "support/CoreFixture.h"

class LobbyFixture : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    for (const char* name : {"TextData.dat", "Item.dat", "Weapon.dat"}) {
      std::error_code ec;
      std::filesystem::copy_file(std::string(ZD_BINARY_DIR) + "/assets/data/" + name,
                                 assetRoot() + "data/" + name, ec);
    }
    SetJavaClassPaths();
    app().LoadTextData();
    app().m_bSfxOn = true;
    for (auto& list : g_vtRanker) list.clear();
    for (char* s : {g_pFaceID, g_pFaceName}) std::memset(s, 0, 256);
    std::memset(g_pFaceUrl, 0, sizeof g_pFaceUrl);
  }
  void TearDown() override {
    director().reset();
    for (auto& list : g_vtRanker) list.clear();
    CoreFixture::TearDown();
  }
  static RANKER_DATA entry(int rank, const char* name, int score, const char* url = "", const char* face = "") {
    RANKER_DATA r;
    r.rank = static_cast<uint16_t>(rank);
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.url, sizeof r.url, "%s", url);
    std::snprintf(r.faceId, sizeof r.faceId, "%s", face);
    r.score = score;
    return r;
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
  std::string text(int id) {
    const char* t = app().GetTextData(static_cast<uint8_t>(id));
    return t ? t : "";
  }
};
