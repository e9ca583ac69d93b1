// What the shop copies at set-up: the application object's channel texts, not the
// login's account globals.
#include <gtest/gtest.h>

#include <cstring>

#include "ShopFixture.h"
#include "net/NetGlobals.h"

namespace {

class ShopSetUpTextsTest : public ShopFixture {};

TEST_F(ShopSetUpTextsTest, KeepsTheChannelTexts) {
  app().m_strChannelUserId = "channel-7";
  app().m_strChannelUserName = "Chan";
  std::strcpy(g_pAccount, "old-guest");
  CCSceneStore* store = openShop();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->deviceInfo().channelUserId, "channel-7");
  EXPECT_EQ(store->deviceInfo().channelUserName, "Chan");
  std::memset(g_pAccount, 0, sizeof g_pAccount);
}

}  // namespace
