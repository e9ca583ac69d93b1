// The lobby's scenes against the development server: a gift collected, the music
// switched off, a logout and a second login.
#include <gtest/gtest.h>

#include "lobby/CCsceneMailBox.h"
#include "lobby/CCsceneSetting.h"
#include "net/LoginRoadFixture.h"

namespace {

// The lookups search the running scene on each call and give null when another scene is up. That
// lets runReal() poll them across scene changes, where a stored pointer would go stale.
class LobbyRoadTest : public road::RoadFixture {
 protected:
  CCsceneMailBox* box() { return dynamic_cast<CCsceneMailBox*>(FindSceneChild(kTagMailBoxLayer)); }
  CCsceneSetting* settingsPage() { return dynamic_cast<CCsceneSetting*>(FindSceneChild(kTagSettingLayer)); }
  // Gives null for a null owner, a missing menu, an index past the end or a child that is not a
  // menu item.
  static eng::MenuItem* itemOf(eng::Node* owner, int menuTag, size_t i) {
    auto* menu = owner ? dynamic_cast<eng::Menu*>(owner->getChildByTag(menuTag)) : nullptr;
    return menu && i < menu->getChildren().size() ? dynamic_cast<eng::MenuItem*>(menu->getChildren()[i]) : nullptr;
  }
  eng::TableView* giftTable() {
    return box() ? dynamic_cast<eng::TableView*>(box()->getChildByTag(CCsceneMailBox::kTagTable)) : nullptr;
  }
  // Counts only the rows in view, so it equals the length of the list only while all gifts fit.
  size_t giftRows() { return giftTable() ? giftTable()->visibleCells().size() : 0; }
  // Opens the mailbox from the lobby and waits for its list.
  void openMailBox() {
    ASSERT_NE(lobby(), nullptr);
    tapItem(itemOf(lobby(), CCsceneRankingScene::kTagButtons, 3));
    // The button menu appears only after the wait for the list is over, so the rows can be counted
    // from here on.
    ASSERT_TRUE(runReal([this] { return box() && box()->getChildByTag(CCsceneMailBox::kTagButtons); }, 10));
  }
};

TEST_F(LobbyRoadTest, CollectAGiftSwitchTheMusicOffLogOutAndLogInAgain) {
  road::ServerChild server(serverLog(), {});
  ASSERT_TRUE(server.ok());
  ASSERT_NO_FATAL_FAILURE(guestToLobby(server));

  // Taken after the login, so the later checks compare a gain of 500 and do not depend on the
  // starting balance.
  const int gold = app().m_nUserData[UserData::kGold];
  openMailBox();
  ASSERT_EQ(giftRows(), 3u);
  auto* row = dynamic_cast<eng::Menu*>(giftTable()->cellAtIndex(0)->getChildByTag(CCsceneMailBox::kTagRowMenu));
  tapItem(row->getChildren().front());
  ASSERT_TRUE(runReal([&] { return box()->getChildByTag(44) && app().m_nUserData[UserData::kGold] == gold + 500; }, 10)) << dump();
  tapItem(itemOf(box(), 44, 0));
  // OK opens the mailbox anew, so these two rows come from a fresh list sent by the server and not
  // from the local removal.
  ASSERT_TRUE(runReal([this] { return giftRows() == 2; }, 10)) << "the collected gift is gone";
  tapItem(itemOf(box(), CCsceneMailBox::kTagButtons, 0));
  ASSERT_TRUE(runReal([this] { return lobby() != nullptr; }, 5));

  tapItem(itemOf(lobby(), CCsceneRankingScene::kTagButtons, 2));
  ASSERT_TRUE(runReal([this] { return settingsPage() != nullptr; }, 5));
  tapItem(itemOf(settingsPage(), CCsceneSetting::kTagButtons, CCsceneSetting::kMusic));
  EXPECT_FALSE(app().m_bBgmOn);
  // The toggle replaces the settings scene with a new one, so the page is awaited again before
  // going on.
  ASSERT_TRUE(runReal([this] { return settingsPage() != nullptr; }, 5));

  // Called directly in place of the Java side's report. The settings page must still be up, since
  // a report without one is dropped.
  setting_natives::logOutFinish();
  trail_.clear();
  ASSERT_TRUE(runReal([this] { return title() != nullptr; }, 15)) << dump();
  tapIn(IntroLayer::kTagLoginMenu, 1);  // the linked guest account logs in at once
  ASSERT_TRUE(reachLobby()) << dump();
  // One entry for each of the two logins.
  EXPECT_EQ(server.count("game 1/0"), 2u);
  EXPECT_FALSE(app().m_bBgmOn);

  // The server kept the player's mail: the gift stays collected, and paid once.
  openMailBox();
  EXPECT_EQ(giftRows(), 2u);
  // The balance is read after the second login, so a gift paid twice or a payment lost at logout
  // would both show here.
  EXPECT_EQ(app().m_nUserData[UserData::kGold], gold + 500);
  EXPECT_EQ(server.count("game 5/1"), 1u);
}

}  // namespace
