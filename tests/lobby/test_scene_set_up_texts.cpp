// What the lobby and the mailbox copy at set-up, and the version popup they carry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lobby/CCsceneMailBox.h"
#include "LobbyFixture.h"
#include "support/VersionPopupCheck.h"

namespace {

// Both scenes run through the same table of steps. The base class adds the check that a version
// popup ends the process.
class LobbySceneTextsTest : public WithVersionPopup<LobbyFixture> {
 protected:
  eng::Layer* open(eng::Scene* scene, int tag) {
    // Gives null when the scene has no layer with this tag, which the test checks before it casts
    // the layer.
    setScene(scene);
    return dynamic_cast<eng::Layer*>(FindSceneChild(tag));
  }
};

TEST_F(LobbySceneTextsTest, EachSceneKeepsItsTextsAndItsVersionPopupEndsTheProcess) {
  // Set before either scene is opened, since the mailbox copies them during its set-up.
  app().m_strChannelUserId = "channel-7";
  app().m_strChannelUserName = "Chan";
  // Scenes are opened through callables, so each is built in its own turn and not while the table
  // is filled. The casts are unchecked: texts and showPopup must name the same class that open
  // creates.
  const struct Row {
    const char* scene;
    std::function<eng::Layer*()> open;
    std::function<std::vector<std::string>(eng::Layer*)> texts;
    std::vector<std::string> kept;
    std::function<void(eng::Layer*)> showPopup;
  } rows[] = {
      {"lobby", [&] { return open(CCsceneRankingScene::scene(), kTagLobbyLayer); },
       [](eng::Layer* l) { return std::vector<std::string>{static_cast<CCsceneRankingScene*>(l)->deviceName()}; },
       {"CRENNICK"}, [](eng::Layer* l) { static_cast<CCsceneRankingScene*>(l)->upgrade_this_app(); }},
      {"mailbox", [&] { return open(CCsceneMailBox::scene(), kTagMailBoxLayer); },
       [](eng::Layer* l) {
         const DeviceInfo& d = static_cast<CCsceneMailBox*>(l)->deviceInfo();
         return std::vector<std::string>{d.channelUserId, d.channelUserName};
       },
       {"channel-7", "Chan"}, [](eng::Layer* l) { static_cast<CCsceneMailBox*>(l)->upgrade_this_app(); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.scene);
    eng::Layer* layer = r.open();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(r.texts(layer), r.kept);
    expectVersionPopupEndsTheProcess(layer, [&] { r.showPopup(layer); });
  }
}

}  // namespace
