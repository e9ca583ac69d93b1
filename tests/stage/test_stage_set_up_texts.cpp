// What the stage select copies at set-up, and the version popup it carries.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "support/VersionPopupCheck.h"

namespace {

class StageSetUpTextsTest : public WithVersionPopup<StageFixture> {};

TEST_F(StageSetUpTextsTest, KeepsTheFixedNameTwiceAndItsVersionPopupEndsTheProcess) {
  Stage* stage = open();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->deviceTexts().first(), DeviceTexts::kDeviceName);
  EXPECT_EQ(stage->deviceTexts().second(), DeviceTexts::kDeviceName);
  EXPECT_STREQ(DeviceTexts::kDeviceName, "CRENNICK");
  expectVersionPopupEndsTheProcess(stage, [&] { stage->upgrade_this_app(); });
}

}  // namespace
