// The development server's fault switch as its command line gives it.
#include <gtest/gtest.h>

#include "DevFault.h"

namespace {

TEST(DevFaultTest, ParsesIdSubModeAndCount) {
  DevFault f;
  ASSERT_TRUE(DevFault::Parse("4/2:misroute", &f));
  EXPECT_EQ(f.id, 4);
  EXPECT_EQ(f.sub, 2);
  EXPECT_EQ(f.mode, DevFault::kMisroute);
  EXPECT_EQ(f.times, -1);
  ASSERT_TRUE(DevFault::Parse("6/1:close:3", &f));
  EXPECT_EQ(f.mode, DevFault::kClose);
  EXPECT_EQ(f.times, 3);
  for (const char* bad : {"", "2/4", "2/4:", "2/4:loud", "2:silent", "300/1:silent", "2/4:silent:0", "2/4:short:x"})
    EXPECT_FALSE(DevFault::Parse(bad, &f)) << bad;
}

}  // namespace
