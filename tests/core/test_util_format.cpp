#include <gtest/gtest.h>

#include <climits>

#include "core/NumberFormat.h"
#include "core/UtilDraw.h"
#include "core/Util.h"
#include "engine/Actions.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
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

TEST_F(DrawTest, MenuTouchAndActionKitWorkInScreenCoordinates) {
  eng::TextureCache::shared().registerImageSize("kit/button.png", 80, 40);  // 40 x 20 design units
  eng::MenuItemImage* item = eng::MenuItemImage::create("kit/button.png", "kit/button.png", nullptr, nullptr);
  eng::Menu* menu = eng::Menu::create({item});
  // Screen point (100, 50) is GL (100, 270); the item is centred there.
  Controller::Menu::SetMenuPosition(menu, 100, 50);
  EXPECT_EQ(item->getPosition(), eng::Vec2(100, 270));
  EXPECT_EQ(Controller::Menu::GetMenuPos(menu), eng::Vec2(80, 40));
  EXPECT_EQ(Controller::Menu::GetMenuPos(eng::Menu::create()), eng::Vec2(0, 0));

  struct TouchCase {
    eng::Vec2 screen;
    bool inside;
  } touches[] = {{{100, 50}, true}, {{80, 40}, true}, {{121, 50}, false}, {{100, 61}, false}};
  for (const TouchCase& t : touches) {
    EXPECT_EQ(Controller::Touch::GetImageTouch(t.screen, item), t.inside) << t.screen.x << "," << t.screen.y;
    EXPECT_EQ(Controller::Touch::GetImageTouch2(menu, t.screen, item), t.inside) << t.screen.x << "," << t.screen.y;
  }
  EXPECT_TRUE(Controller::Touch::GetRectTouch(eng::Vec2(5, 5), eng::Rect(0, 0, 10, 10)));
  EXPECT_FALSE(Controller::Touch::GetRectTouch(eng::Vec2(11, 5), eng::Rect(0, 0, 10, 10)));

  eng::Node* parent = eng::Node::create();
  eng::Sprite* a = eng::Sprite::create("kit/button.png");
  eng::Sprite* b = eng::Sprite::create("kit/button.png");
  parent->addChild(a);
  parent->addChild(b);
  EXPECT_TRUE(Controller::Action::ChkAction(parent, a));
  EXPECT_FALSE(Controller::Action::ChkAction(parent, parent));
  EXPECT_FALSE(Controller::Action::OnAction(parent));
  a->runAction(eng::RotateBy::create(1.0f, 90));
  EXPECT_TRUE(Controller::Action::OnAction(parent));
  EXPECT_FALSE(Controller::Action::OnAction2(parent, a));
  b->runAction(eng::RotateBy::create(1.0f, 90));
  EXPECT_TRUE(Controller::Action::OnAction2(parent, a));
  EXPECT_FALSE(Controller::Action::OnAction3(parent, a, b));

  // The top-left corner of a centred 40 x 20 sprite goes to screen (10, 20): its centre to GL (30, 290).
  eng::ActionInterval* move = Controller::Action::GetMovetoAction(a, 0.5f, 10, 20);
  ASSERT_NE(move, nullptr);
  move->startWithTarget(a);
  move->update(1.0f);
  EXPECT_NEAR(a->getPositionX(), 30, 0.01);
  EXPECT_NEAR(a->getPositionY(), 290, 0.01);

  EXPECT_FLOAT_EQ(Controller::Action::RelactiveGetPow(16), 4.0f);
}

TEST_F(DrawTest, SpritesLabelsAndButtonsArePlacedFromScreenPoints) {
  eng::TextureCache::shared().registerImageSize("kit/pic.png", 80, 40);  // 40 x 20 design units
  struct Case {
    const char* what;
    eng::Sprite* sprite;
    eng::Vec2 at;
    float sx, sy;
  } cases[] = {
      {"both axes", Controller::Draw::GetSpriteNameXYCen("kit/pic.png"), {240, 160}, 1, 1},
      {"vertically", Controller::Draw::GetSpriteNameYCen("kit/pic.png", 10), {30, 160}, 1, 1},
      {"horizontally", Controller::Draw::GetSpriteNameXCen("kit/pic.png", 10), {240, 300}, 1, 1},
      {"scale x", Controller::Draw::GetSpriteNameScaleX("kit/pic.png", 2, 0, 0), {20, 310}, 2, 1},
      {"scale y", Controller::Draw::GetSpriteNameScaleY("kit/pic.png", 3, 0, 0), {20, 310}, 1, 3},
      {"by name", Controller::Draw::GetSpriteName("kit/pic.png", 1.5f, 30, 0, 0), {20, 310}, 1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.sprite, nullptr);
    EXPECT_EQ(c.sprite->getPosition(), c.at);
    EXPECT_FLOAT_EQ(c.sprite->getScaleX(), c.sx);
    EXPECT_FLOAT_EQ(c.sprite->getScaleY(), c.sy);
  }
  eng::Label* label = Controller::Draw::GetLabel("hi", "Arial", 12, eng::Color3B{1, 2, 3}, 100, 20);
  EXPECT_EQ(label->getPosition(), eng::Vec2(100, 300));
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  eng::Menu* menu = Controller::Draw::GetMenuImageBtn("kit/pic.png", "kit/pic.png", nullptr, nullptr, 100, 50);
  ASSERT_EQ(menu->getChildrenCount(), 1u);
  EXPECT_EQ(menu->getChildren().front()->getPosition(), eng::Vec2(120, 260));
  EXPECT_EQ(Controller::Menu::GetMenuPos(menu), eng::Vec2(100, 50));
}

TEST(UtilBytes, ByteToIntIsLittleEndian) {
  const unsigned char data[] = {0, 0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(Tav::Util::byteToInt(data, 1), 0x12345678);
  EXPECT_EQ(Tav::Util::byteToInt(data, 5), -1);
}

}  // namespace
