// The app's scene table: each id on the road builds its own scene, whose layer sits
// under the tag the server answers look for.
#include "app/AppRoot.h"
#include "battle/HelloWorld.h"
#include "core/SceneRoad.h"
#include "lobby/CCsceneInvitation.h"
#include "lobby/CCsceneMailBox.h"
#include "lobby/CCscenePrvRankingScene.h"
#include "lobby/CCsceneRankingScene.h"
#include "lobby/CCsceneSetting.h"
#include "net/IntroLayer.h"
#include "net/SceneHandlers.h"
#include "net/StartScene.h"
#include "shop/CCSceneStore.h"
#include "shop/CCsceneCharge.h"
#include "stage/CCsceneStageScene.h"
#include "support/BattleFixture.h"

namespace {

using road::SceneId;

// The battle's fixture: every table a scene reads at its start.
using SceneTableTest = BattleFixture;

// Walks the scene table row by row: each row gives an id, the factory expected for it, the tag its
// layer must sit under and that layer's class name. The factory is compared first, then the scene
// is really built and its layer looked up by tag, so a wrong registration and a wrong tag fail on
// separate lines. The second test empties one entry and has the app's install fill it again.
TEST_F(SceneTableTest, EachIdBuildsItsScene) {
  struct Row {
    SceneId id;
    road::SceneFactory factory;
    int tag;
    const char* layerClass;
  } rows[] = {
      {SceneId::Logo, &StartScene::scene, kTagLogoLayer, "StartScene"},
      {SceneId::Title, &IntroLayer::scene, kTagIntroLayer, "IntroLayer"},
      {SceneId::Lobby, &CCsceneRankingScene::scene, kTagLobbyLayer, "CCsceneRankingScene"},
      {SceneId::StageSelect, &CCsceneStageScene::scene, kTagLobbyLayer, "CCsceneStageScene"},
      {SceneId::Shop, &CCSceneStore::scene, kTagStoreLayer, "CCSceneStore"},
      {SceneId::Battle, &HelloWorld::scene, kTagBattleLayer, "HelloWorld"},
      {SceneId::MailBox, &CCsceneMailBox::scene, kTagMailBoxLayer, "CCsceneMailBox"},
      {SceneId::Settings, &CCsceneSetting::scene, kTagSettingLayer, "CCsceneSetting"},
      {SceneId::TopUp, &CCsceneCharge::scene, kTagChargeLayer, "CCsceneCharge"},
      {SceneId::LastWeek, &CCscenePrvRankingScene::scene, kTagLobbyLayer, "CCscenePrvRankingScene"},
      {SceneId::Invitation, &CCsceneInvitation::scene, kTagInvitationLayer, "CCsceneInvitation"},
  };
  // An id added to the road without a row here stops the test at this line; the loop alone would
  // pass without ever looking at it.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(road::kSceneCount));
  for (const Row& row : rows) {
    SCOPED_TRACE(road::nameOf(row.id));
    EXPECT_EQ(road::factoryOf(row.id), row.factory);
    eng::Scene* scene = road::sceneOf(row.id);
    ASSERT_NE(scene, nullptr);
    eng::Node* layer = scene->getChildByTag(row.tag);
    ASSERT_NE(layer, nullptr);
    // Lobby, StageSelect and LastWeek share kTagLobbyLayer, so finding the tag does not prove
    // which scene was built; the class name does.
    EXPECT_STREQ(layer->className(), row.layerClass);
  }
}

TEST_F(SceneTableTest, InstallingAgainPutsBackAForgottenScene) {
  // The null stands in for a lost registration, so the check below passes only if install writes
  // the entry again.
  road::registerScene(SceneId::Lobby, nullptr);
  app_root::install();
  EXPECT_EQ(road::factoryOf(SceneId::Lobby), &CCsceneRankingScene::scene);
}

}  // namespace
