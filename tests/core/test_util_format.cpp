#include <gtest/gtest.h>

#include <climits>

#include "core/NumberFormat.h"
#include "core/UtilDraw.h"
#include "core/Util.h"
#include "support/EngineFixture.h"

namespace {

struct SepCase {
  int value;
  char sep;
  const char* text;
};

TEST(NumberFormat, SeparatorEveryThreeDigits) {
  const SepCase cases[] = {
      {0, '.', "0"},          {999, ',', "999"},           {1000, ',', "1,000"},
      {1234, '.', "1.234"},   {100000, ',', "100,000"},    {1234567, '.', "1.234.567"},
      {-1, ',', "-1"},        {-999, ',', "-999"},         {-1234, ',', "-1,234"},
      {-100000, '.', "-100.000"}, {INT_MAX, ',', "2,147,483,647"}, {INT_MIN, ',', "-2,147,483,648"},
  };
  for (const SepCase& c : cases) {
    EXPECT_EQ(change3PointComa(c.value, c.sep), c.text) << c.value;
    EXPECT_EQ(changeReal3PointComa(c.value, c.sep), c.text) << c.value;
  }
  EXPECT_EQ(change3PointComa(1234), "1.234");
  EXPECT_EQ(changeReal3PointComa(1234), "1,234");
}

class DrawTest : public EngineFixture {};

TEST_F(DrawTest, LineToRectTakesAlphaAsAPercentage) {
  struct {
    uint8_t alpha;
    uint8_t opacity;
  } cases[] = {{100, 255}, {150, 255}, {50, 127}, {0, 0}};
  for (const auto& c : cases) {
    eng::LayerColor* l = Controller::Draw::GetLineToRect(0, 0, eng::Size(480, 320), eng::Color4B{255, 255, 255, c.alpha});
    EXPECT_EQ(l->getOpacity(), c.opacity) << int(c.alpha);
    EXPECT_EQ(l->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(l->getContentSize(), eng::Size(480, 320));
    EXPECT_EQ(l->getParent(), nullptr);
  }
  eng::LayerColor* l = Controller::Draw::GetLineToRect(10, 20, eng::Size(100, 50), eng::Color4B{0, 0, 0, 100});
  EXPECT_EQ(l->getPosition(), eng::Vec2(10, 320 - 70));
}

TEST(UtilBytes, ByteToIntIsLittleEndian) {
  const unsigned char data[] = {0, 0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(Tav::Util::byteToInt(data, 1), 0x12345678);
  EXPECT_EQ(Tav::Util::byteToInt(data, 5), -1);
}

}  // namespace
