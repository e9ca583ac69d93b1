// What the top-up scene copies at set-up, and the version popup it carries.
#include <gtest/gtest.h>

#include "ChargeFixture.h"
#include "support/VersionPopupCheck.h"

namespace {

// The wrapper adds the popup check to the same fixture, so the scene opens as in the other top-up
// tests.
class ChargeSetUpTextsTest : public WithVersionPopup<ChargeFixture> {};

TEST_F(ChargeSetUpTextsTest, KeepsTheChannelTextsAndItsVersionPopupEndsTheProcess) {
  // Set before open, because the scene copies both texts while it is set up.
  app().m_strChannelUserId = "channel-7";
  app().m_strChannelUserName = "Chan";
  CCsceneCharge* charge = open();
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->deviceInfo().channelUserId, "channel-7");
  EXPECT_EQ(charge->deviceInfo().channelUserName, "Chan");
  expectVersionPopupEndsTheProcess(charge, [&] { charge->upgrade_this_app(); });
}

TEST_F(ChargeSetUpTextsTest, ChannelTextsNothingFilledStayEmpty) {
  // No catalogue is delivered: the texts are checked straight after set-up, before any answer.
  CCsceneCharge* charge = open(false);
  ASSERT_NE(charge, nullptr);
  EXPECT_TRUE(charge->deviceInfo().channelUserId.empty());
  EXPECT_TRUE(charge->deviceInfo().channelUserName.empty());
}

}  // namespace
