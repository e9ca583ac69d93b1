/*
 * Binds each scene id to the function that makes that scene and sets the server link hooks. Code
 * in the core layer can then open a scene by id without including its class. Startup calls install
 * before it constructs GameApp, so both are in place when run starts.
 */
#include "app/AppRoot.h"

#include "battle/HelloWorld.h"
#include "core/SceneRoad.h"
#include "lobby/CCsceneInvitation.h"
#include "lobby/CCsceneMailBox.h"
#include "lobby/CCscenePrvRankingScene.h"
#include "lobby/CCsceneRankingScene.h"
#include "lobby/CCsceneSetting.h"
#include "net/IntroLayer.h"
#include "net/StartScene.h"
#include "shop/CCSceneStore.h"
#include "shop/CCsceneCharge.h"
#include "stage/CCsceneStageScene.h"

namespace app_root {

void install() {
  installScenes();
  installLinkHooks();
}

void installScenes() {
  using road::SceneId;
  struct Entry {
    SceneId id;
    road::SceneFactory factory;
  };
  // Holds function pointers only, so no scene is made here. Ids and class names can differ: Lobby
  // opens CCsceneRankingScene, LastWeek opens CCscenePrvRankingScene.
  static constexpr Entry kTable[] = {
      {SceneId::Logo, &StartScene::scene},
      {SceneId::Title, &IntroLayer::scene},
      {SceneId::Lobby, &CCsceneRankingScene::scene},
      {SceneId::StageSelect, &CCsceneStageScene::scene},
      {SceneId::Shop, &CCSceneStore::scene},
      {SceneId::Battle, &HelloWorld::scene},
      {SceneId::MailBox, &CCsceneMailBox::scene},
      {SceneId::Settings, &CCsceneSetting::scene},
      {SceneId::TopUp, &CCsceneCharge::scene},
      {SceneId::LastWeek, &CCscenePrvRankingScene::scene},
      {SceneId::Invitation, &CCsceneInvitation::scene},
  };
  for (const Entry& e : kTable) road::registerScene(e.id, e.factory);
}

}  // namespace app_root
