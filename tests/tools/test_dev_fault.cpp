// The development server's fault switch as its command line gives it.
#include <gtest/gtest.h>

#include "DevFault.h"

namespace {

// The same f is parsed into twice, so the second parse must overwrite what the first left: without
// a count times is -1, and ":3" makes it 3.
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
  // Each text breaks one rule: "2/4" lacks the colon, "2/4:" has an empty mode, 300 exceeds the
  // id's limit of 255, and a count must be a number from 1 up.
  for (const char* bad : {"", "2/4", "2/4:", "2/4:loud", "2:silent", "300/1:silent", "2/4:silent:0", "2/4:short:x"})
    EXPECT_FALSE(DevFault::Parse(bad, &f)) << bad;
}

TEST(DevFaultTest, ALateAnswerCarriesItsDelay) {
  struct Case {
    const char* text;
    int delayMs;
    int times;
  };
  // The delays 1 and 600000 are the two ends of the range, both accepted.
  for (const Case& c : {Case{"4/0:late-250", 250, -1}, Case{"4/3:late-9000:2", 9000, 2}, Case{"4/0:late-1", 1, -1},
                        Case{"4/0:late-600000", DevFault::kMaxDelayMs, -1}}) {
    DevFault f;
    ASSERT_TRUE(DevFault::Parse(c.text, &f)) << c.text;
    EXPECT_EQ(f.mode, DevFault::kLate) << c.text;
    EXPECT_EQ(f.delayMs, c.delayMs) << c.text;
    EXPECT_EQ(f.times, c.times) << c.text;
  }
  DevFault f;
  // A sign or a blank before the digits would get past strtol, so these texts pin the check that a
  // digit follows the dash.
  for (const char* bad : {"4/0:late", "4/0:late-", "4/0:late-0", "4/0:late--5", "4/0:late-+5", "4/0:late- 5",
                          "4/0:late-600001", "4/0:late-5ms", "4/0:late-99999999999"})
    EXPECT_FALSE(DevFault::Parse(bad, &f)) << bad;
}

}  // namespace
