// The last-week ranking and invitation pages: built with their frames and a way back.
#include <gtest/gtest.h>

#include "engine/Notification.h"
#include "engine/Sprite.h"
#include "lobby/CCsceneInvitation.h"
#include "lobby/CCscenePrvRankingScene.h"
#include "LobbyFixture.h"

namespace {

// Adds nothing to the fixture and only gives the tests their own suite name.
class SidePageTest : public LobbyFixture {};

TEST_F(SidePageTest, EachPageShowsItsFrameAndClosesToTheLobby) {
  struct Row {
    eng::Scene* (*make)();
    int tag;
    const char* className;
    const char* frame;
  };
  const Row rows[] = {
      {&CCscenePrvRankingScene::scene, 2, "CCscenePrvRankingScene", "ranking_scene_ui/last_week_frame.png"},
      {&CCsceneInvitation::scene, 13, "CCsceneInvitation", "invitation/popup_invite_friend_frame.png"},
  };
  for (const Row& r : rows) {
    setScene(r.make());
    // A null layer ends the whole test, not just this row, so the invitation page goes unchecked
    // when the ranking page fails here.
    eng::Node* layer = FindSceneChild(r.tag);
    ASSERT_NE(layer, nullptr) << r.className;
    EXPECT_STREQ(layer->className(), r.className);
    bool framed = false;
    for (eng::Node* n : layer->getChildren())
      if (auto* s = dynamic_cast<eng::Sprite*>(n)) framed = framed || s->getPicture() == r.frame;
    EXPECT_TRUE(framed) << r.className;

    // Emptying the log first makes the END line below prove that this post was handled, not an
    // earlier one.
    clearLog();
    eng::NotificationCenter::shared().post("pauseGameScene");
    EXPECT_TRUE(logContains(std::string(r.className) + "::pauseGameSceneNotification END")) << r.className;

    runFor(1.0f);
    auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(8492));
    ASSERT_NE(menu, nullptr) << r.className;
    // The first item of menu 8492 is the way back. The lobby is looked up only after one more
    // frame has run.
    tapItem(menu->getChildren().front());
    step();
    EXPECT_NE(lobby(), nullptr) << r.className;
  }
}

}  // namespace
