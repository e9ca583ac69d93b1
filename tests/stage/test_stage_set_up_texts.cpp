// What the stage select copies at set-up, and the version popup it carries.
#include <gtest/gtest.h>

#include "StageFixture.h"
#include "support/VersionPopupCheck.h"

namespace {

class StageSetUpTextsTest : public WithVersionPopup<StageFixture> {};

TEST_F(StageSetUpTextsTest, KeepsTheFixedNameTwiceAndItsVersionPopupEndsTheProcess) {
  Stage* stage = open();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->deviceName(0), "CRENNICK");
  EXPECT_EQ(stage->deviceName(1), "CRENNICK");
  expectVersionPopupEndsTheProcess(stage, [&] { stage->upgrade_this_app(); });
}

}  // namespace
