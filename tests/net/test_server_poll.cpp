/*
 * Polls the server on behalf of a layer and checks the popup that appears when no answer comes.
 * Tests either make real silent polls or set m_bNoAnswer on the shared socket, then look for the
 * popup's parts among the layer's children by their tags. The fixture supplies the message text
 * and a menu of the layer's own, which the popup has to disable.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NetFixture.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "net/CMobileSocket.h"
#include "net/CServerPoll.h"
#include "net/NetGlobals.h"

namespace {

class PollLayer : public eng::Layer {};

class ServerPollTest : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    ST_TEXT_DATA text{};
    // The popup looks its message up by this id, so the entry must be in place before the first
    // poll that builds it.
    text.nId = 44;
    std::strcpy(text.szText, "Connection lost");
    app->m_vtText.push_back(text);
    layer = place<PollLayer>(3);
    own = eng::Menu::create();
    layer->addChild(own, 5, 77);
  }
  int countTag(int tag) {
    int n = 0;
    for (auto* c : layer->getChildren()) n += c->getTag() == tag;
    return n;
  }
  PollLayer* layer = nullptr;
  eng::Menu* own = nullptr;
};

TEST_F(ServerPollTest, SilenceShowsThePopupAtThe301stPoll) {
  // The wait count starts at 1, so 299 polls bring it to 300, which is still within the limit. The
  // next poll passes it and builds the popup.
  for (int i = 0; i < 299; ++i) CServerPoll::recv(layer);
  EXPECT_EQ(g_pGameSock->m_nWaitCnt, 300u);
  EXPECT_EQ(layer->getChildByTag(500000001), nullptr);
  CServerPoll::recv(layer);
  EXPECT_NE(layer->getChildByTag(500000001), nullptr);
}

TEST_F(ServerPollTest, PopupIsBuiltOnceWhateverThePolls) {
  g_pGameSock->m_bNoAnswer = 1;
  for (int i = 0; i < 10; ++i) CServerPoll::recv(layer);
  for (int tag = 500000001; tag <= 500000004; ++tag) {
    EXPECT_EQ(countTag(tag), 1) << tag;
    EXPECT_EQ(layer->getChildByTag(tag)->getZOrder(), 500000000);
  }
  auto* text = dynamic_cast<eng::Label*>(layer->getChildByTag(500000003));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "Connection lost");
  // The layer's menu is switched off so that touches cannot reach it under the popup, whose own
  // menu has to stay on.
  EXPECT_FALSE(own->isEnabled());
  EXPECT_TRUE(dynamic_cast<eng::Menu*>(layer->getChildByTag(500000004))->isEnabled());
}

TEST_F(ServerPollTest, ShopPopupUsesItsOwnIds) {
  g_pGameSock->m_bNoAnswer = 1;
  CServerPoll::recv(layer, CServerPoll::kStorePopupBase);
  // Closing the shop removes these tags. The popup therefore uses a separate range, or its text
  // and button would go with the shop.
  for (int tag : {500000002, 500000003, 500000004}) layer->removeChildByTag(tag);  // the shop's close action
  for (int tag = 50000001; tag <= 50000004; ++tag) EXPECT_EQ(countTag(tag), 1) << tag;
}

TEST_F(ServerPollTest, OkEndsTheProcessWithStatusZero) {
  app->m_bSfxOn = true;
  g_pGameSock->m_bNoAnswer = 1;
  CServerPoll::recv(layer);
  auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(500000004));
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->getChildren().empty());
  // Forgets the sounds played so far, so that only the button's own can match below.
  audio().clearCalls();
  dynamic_cast<eng::MenuItem*>(menu->getChildren()[0])->activate();
  EXPECT_EQ(exitCodes(), std::vector<int>{0});
  bool played = false;
  for (const auto& c : audioCalls()) played = played || c.find("sound/ui/EFF_UI_Button_OK.ogg") != std::string::npos;
  EXPECT_TRUE(played);
}

TEST_F(ServerPollTest, AnswersAreDispatchedUnderThePopup) {
  g_pGameSock->m_bNoAnswer = 1;
  gamePeer.write(nettest::makeFrame(2, 1, [](CPacket& p) { p.SPacket<uint8_t>(3), p.SPacket<uint16_t>(10); }));
  // The frame may need several polls, one for the length and more for the body. The bound ends the
  // loop if the answer never gets through.
  for (int i = 0; i < 50 && app->m_nTicket != 3; ++i) {
    nettest::waitReadable(g_pGameSock->GetSocket(), 20);
    CServerPoll::recv(layer);
  }
  EXPECT_EQ(app->m_nTicket, 3);
  EXPECT_EQ(countTag(500000001), 1);
}

}  // namespace
