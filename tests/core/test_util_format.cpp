/*
 * Checks number formatting, little-endian reading and the helpers that build sprites, gauges,
 * labels, buttons, animations and actions. The helpers take screen points with y down from the
 * top, whereas nodes keep GL positions with y up. A centred node from corner (x, y) therefore
 * lands at x plus half its width and 320 minus y minus half its height. Textures are registered by
 * pixel size, and frames are stepped by hand, so animation checks depend on game time. Buttons and
 * animations report to a counting sink owned by the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "core/NumberFormat.h"
#include "core/UtilDraw.h"
#include "core/Util.h"
#include "engine/Actions.h"
#include "engine/Label.h"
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
  // The rows sit on both sides of each group border and repeat it with a sign: -999 must not
  // become "-,999". INT_MIN has no positive int counterpart, so a formatter that simply negates
  // the value would overflow there.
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
  // Without a separator argument the two functions differ: the first uses a point, the second a
  // comma.
  EXPECT_EQ(change3PointComa(1234), "1.234");
  EXPECT_EQ(changeReal3PointComa(1234), "1,234");
}

class DrawTest : public EngineFixture {};

TEST_F(DrawTest, LineToRectTakesAlphaAsAPercentage) {
  struct {
    uint8_t alpha;
    // The percentage is scaled to 255, cut to a whole number and capped: 50 gives 127.5 and so
    // 127, while 150 gives the same 255 as 100.
    uint8_t opacity;
  } cases[] = {{100, 255}, {150, 255}, {50, 127}, {0, 0}};
  for (const auto& c : cases) {
    eng::LayerColor* l = Controller::Draw::GetLineToRect(0, 0, eng::Size(480, 320), eng::Color4B{255, 255, 255, c.alpha});
    EXPECT_EQ(l->getOpacity(), c.opacity) << int(c.alpha);
    EXPECT_EQ(l->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(l->getContentSize(), eng::Size(480, 320));
    // The layer comes back without a parent, so placing it in a scene is left to the caller.
    EXPECT_EQ(l->getParent(), nullptr);
  }
  eng::LayerColor* l = Controller::Draw::GetLineToRect(10, 20, eng::Size(100, 50), eng::Color4B{0, 0, 0, 100});
  // The layer's position is its lower-left corner. Its top is 20 below the screen's top and it is
  // 50 high, so the bottom edge is at screen y 70, which is GL y 250.
  EXPECT_EQ(l->getPosition(), eng::Vec2(10, 320 - 70));
}

TEST_F(DrawTest, MenuTouchAndActionKitWorkInScreenCoordinates) {
  eng::TextureCache::shared().registerImageSize("kit/button.png", 80, 40);  // 40 x 20 design units
  eng::MenuItemImage* item = eng::MenuItemImage::create("kit/button.png", "kit/button.png", nullptr, nullptr);
  eng::Menu* menu = eng::Menu::create({item});
  // Screen point (100, 50) is GL (100, 270); the item is centred there.
  Controller::Menu::SetMenuPosition(menu, 100, 50);
  EXPECT_EQ(item->getPosition(), eng::Vec2(100, 270));
  // GetMenuPos gives the item's top-left corner, not the centre that was set: 100 - 20 and 50 -
  // 10.
  EXPECT_EQ(Controller::Menu::GetMenuPos(menu), eng::Vec2(80, 40));
  // An empty menu has no item to measure and gives the origin.
  EXPECT_EQ(Controller::Menu::GetMenuPos(eng::Menu::create()), eng::Vec2(0, 0));

  // The item covers screen x 80 to 120 and y 40 to 60. The corner (80, 40) belongs to it, while
  // 121 and 61 lie one unit past the far edges.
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
  // ChkAction holds for a child that has no action running; the parent is not counted as its own
  // child.
  EXPECT_TRUE(Controller::Action::ChkAction(parent, a));
  EXPECT_FALSE(Controller::Action::ChkAction(parent, parent));
  EXPECT_FALSE(Controller::Action::OnAction(parent));
  // The three OnAction checks differ in whom they leave out. With a alone turning, OnAction is
  // true but OnAction2, which skips a, is false. Once b turns as well OnAction2 becomes true, and
  // OnAction3, which skips both, stays false.
  a->runAction(eng::RotateBy::create(1.0f, 90));
  EXPECT_TRUE(Controller::Action::OnAction(parent));
  EXPECT_FALSE(Controller::Action::OnAction2(parent, a));
  b->runAction(eng::RotateBy::create(1.0f, 90));
  EXPECT_TRUE(Controller::Action::OnAction2(parent, a));
  EXPECT_FALSE(Controller::Action::OnAction3(parent, a, b));

  // The top-left corner of a centred 40 x 20 sprite goes to screen (10, 20): its centre to GL (30, 290).
  eng::ActionInterval* move = Controller::Action::GetMovetoAction(a, 0.5f, 10, 20);
  ASSERT_NE(move, nullptr);
  // The action is driven by hand instead of by the scheduler: startWithTarget takes the sprite's
  // present position as the start, and update(1) applies the end of the move whatever the
  // duration.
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
    // Expected GL centre of the sprite. Centring on one axis leaves the other to the argument: x
    // 10 gives 10 + 20 = 30, and y 10 gives 320 - 10 - 10 = 300. The scaling helpers offset by
    // half the unscaled size, so a sprite scaled by 2 or 3 from (0, 0) still has its centre at
    // (20, 310).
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
  // Unlike the sprites, a label is centred on the given point itself, so no half size is added:
  // 320 - 20 = 300.
  EXPECT_EQ(label->getPosition(), eng::Vec2(100, 300));
  EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
  eng::Menu* menu = Controller::Draw::GetMenuImageBtn("kit/pic.png", "kit/pic.png", nullptr, nullptr, 100, 50);
  ASSERT_EQ(menu->getChildrenCount(), 1u);
  // The point is the button's top-left corner: 100 + 20 and 320 - 50 - 10. GetMenuPos below turns
  // the centre back into that corner.
  EXPECT_EQ(menu->getChildren().front()->getPosition(), eng::Vec2(120, 260));
  EXPECT_EQ(Controller::Menu::GetMenuPos(menu), eng::Vec2(100, 50));
}

// Rectangles compare by their four values.
::testing::AssertionResult sameRect(const eng::Rect& a, const eng::Rect& b) {
  // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both rectangles when
  // they differ.
  if (a.origin == b.origin && a.size == b.size) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.origin.x << "," << a.origin.y << "," << a.size.width << ","
                                       << a.size.height << ") vs (" << b.origin.x << "," << b.origin.y << ","
                                       << b.size.width << "," << b.size.height << ")";
}

// Counts what the kit's buttons and animations call back.
struct KitSink : eng::Ref {
  int taps = 0;
  int ends = 0;
  // The node handed to the latest onEnd call, which tells which of several running animations has
  // finished.
  eng::Node* ended = nullptr;
  void onTap(eng::Ref*) { ++taps; }
  void onEnd(eng::Node* n) {
    ++ends;
    ended = n;
  }
};

// The sink outlives the scene that calls it back.
class KitTest : public DrawTest {
 protected:
  KitSink sink;
};

TEST_F(KitTest, EveryKitBuilderMakesItsNodeAtItsPlaceAndSize) {
  auto& textures = eng::TextureCache::shared();
  textures.registerImageSize("kit/pic.png", 80, 40);      // 40 x 20 design units
  textures.registerImageSize("kit/strip.png", 320, 40);   // four 40 x 20 frames side by side
  textures.registerImageSize("kit/column.png", 80, 160);  // four 40 x 20 frames stacked
  eng::Scene* scene = newScene();
  const auto tapSel = ENG_MENU(KitSink::onTap);
  const auto endSel = ENG_CALLN(KitSink::onEnd);
  // Digit cells are given in pixels but content sizes are in design units. Three digits 10 pixels
  // wide make 30 pixels, which is 15 units at the scale of 2 used by these pictures.
  const float scale = director().getContentScaleFactor();
  using Draw = Controller::Draw;
  // Screen points have y down from the top of the 320-high design screen.
  const struct Row {
    const char* what;
    eng::Node* node;        // the node placed (a menu's only item for buttons)
    // The exact class a builder returns. The static_casts after the loop rely on these names being
    // right for their rows.
    const char* className;
    // In the part and animation rows the corner offset uses the scaled size, unlike the plain
    // scaling helpers in the test above. A 20 x 10 part at scale 2 covers 40 x 20, so from (100,
    // 50) its centre is at 100 + 20 and 320 - 50 - 10, that is (120, 260).
    eng::Vec2 at;           // GL position
    // Scaling leaves this size alone, but a gauge cuts it. Half of a 40 wide picture is 20 wide
    // with its centre at x 10, so the left edge stays put. Percentages are held within 0 to 100:
    // 150 keeps the full 40, and -5 gives height 0 at the top edge, y 320.
    eng::Size size;         // content size
    eng::Vec2 scaleXY;
    // Right-aligned digits use (1, 0.5), which makes their position the right edge instead of the
    // centre.
    eng::Vec2 anchor;
  } rows[] = {
      {"texture part", Draw::GetSpriteTexture("kit/pic.png", {10, 5, 20, 10}, 0, 0), "Sprite", {10, 315}, {20, 10},
       {1, 1}, {0.5f, 0.5f}},
      {"texture part, scaled", Draw::GetSpriteTexture("kit/pic.png", {10, 5, 20, 10}, 2, 100, 50), "Sprite",
       {120, 260}, {20, 10}, {2, 2}, {0.5f, 0.5f}},
      {"texture part, scaled per axis", Draw::GetSpriteTexture("kit/pic.png", {0, 0, 20, 10}, 2, 3, 0, 0), "Sprite",
       {20, 305}, {20, 10}, {2, 3}, {0.5f, 0.5f}},
      {"part gauge, half the width", Draw::GetSpriteTextureXGage("kit/pic.png", {0, 0, 40, 20}, 50, 0, 0), "Sprite",
       {10, 310}, {20, 20}, {1, 1}, {0.5f, 0.5f}},
      {"part gauge, a quarter of the height", Draw::GetSpriteTextureYGage("kit/pic.png", {0, 0, 40, 20}, 25, 0, 0),
       "Sprite", {20, 317.5f}, {40, 5}, {1, 1}, {0.5f, 0.5f}},
      {"part gauge past 100 %", Draw::GetSpriteTextureXGage("kit/pic.png", {0, 0, 40, 20}, 150, 0, 0), "Sprite",
       {20, 310}, {40, 20}, {1, 1}, {0.5f, 0.5f}},
      {"part gauge below 0 %", Draw::GetSpriteTextureYGage("kit/pic.png", {0, 0, 40, 20}, -5, 0, 0), "Sprite",
       {20, 320}, {40, 0}, {1, 1}, {0.5f, 0.5f}},
      {"picture gauge, width", Draw::GetSpriteXGage("kit/pic.png", 50, 0, 0), "Sprite", {10, 310}, {20, 20}, {1, 1},
       {0.5f, 0.5f}},
      {"picture gauge, height", Draw::GetSpriteYGage("kit/pic.png", 50, 0, 0), "Sprite", {20, 315}, {40, 10}, {1, 1},
       {0.5f, 0.5f}},
      {"digits, right-aligned", Draw::GetlWithString("123", "kit/digits.png", 10, 16, '0', 200, 40), "LabelAtlas",
       {200, 280}, {30 / scale, 16 / scale}, {1, 1}, {1, 0.5f}},
      {"digits, centred", Draw::GetlWithStringXCen("45", "kit/digits.png", 10, 16, '0', 40), "LabelAtlas",
       {240, 280}, {20 / scale, 16 / scale}, {1, 1}, {0.5f, 0.5f}},
      {"boxed label", Draw::GetLabel("hi", "Arial", 12, {100, 40}, eng::TextAlign::Right, {1, 2, 3}, 100, 20),
       "Label", {100, 300}, {100, 40}, {1, 1}, {0.5f, 0.5f}},
      {"strip of frames across", Draw::GetAnimationX("kit/strip.png", 4, 0.1f, 1, &sink, endSel, 0, 0), "Sprite",
       {20, 310}, {40, 20}, {1, 1}, {0.5f, 0.5f}},
      {"strip across, scaled", Draw::GetAnimationX("kit/strip.png", 4, 0.1f, 0, nullptr, nullptr, 0, 0, 2),
       "Sprite", {40, 300}, {40, 20}, {2, 2}, {0.5f, 0.5f}},
      {"strip of frames down", Draw::GetAnimationY("kit/column.png", 4, 0.1f, 2, nullptr, nullptr, 10, 10),
       "Sprite", {30, 300}, {40, 20}, {1, 1}, {0.5f, 0.5f}},
      {"frames from a part", Draw::GetAnimationTexture("kit/strip.png", {40, 0, 40, 20}, 2, 0.1f, 1, nullptr, nullptr,
                                                        0, 0),
       "Sprite", {20, 310}, {40, 20}, {1, 1}, {0.5f, 0.5f}},
      {"button of two parts",
       Draw::GetMenuTextureBtn("kit/pic.png", {0, 0, 20, 10}, {20, 0, 20, 10}, &sink, tapSel, 100, 50)
           ->getChildren()
           .front(),
       "MenuItemSprite", {110, 265}, {20, 10}, {1, 1}, {0.5f, 0.5f}},
      {"invisible rectangle button", Draw::GetRectBtn({10, 20, 100, 40}, &sink, tapSel)->getChildren().front(),
       "MenuItemSprite", {60, 280}, {100, 40}, {1, 1}, {0.5f, 0.5f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Stops the test before a null node is used by the checks below.
    ASSERT_NE(r.node, nullptr);
    EXPECT_STREQ(r.node->className(), r.className);
    EXPECT_EQ(r.node->getPosition(), r.at);
    EXPECT_EQ(r.node->getContentSize(), r.size);
    EXPECT_FLOAT_EQ(r.node->getScaleX(), r.scaleXY.x);
    EXPECT_FLOAT_EQ(r.node->getScaleY(), r.scaleXY.y);
    EXPECT_EQ(r.node->getAnchorPoint(), r.anchor);
  }
  // What the rows hold besides their place.
  auto* part = static_cast<eng::Sprite*>(rows[0].node);
  EXPECT_TRUE(sameRect(part->displayFrame()->getRect(), eng::Rect(10, 5, 20, 10)));
  EXPECT_EQ(static_cast<eng::Label*>(rows[11].node)->getHorizontalAlignment(), eng::TextAlign::Right);
  EXPECT_EQ(static_cast<eng::LabelAtlas*>(rows[9].node)->getString(), "123");
  auto* across = static_cast<eng::Sprite*>(rows[12].node);
  auto* forever = static_cast<eng::Sprite*>(rows[13].node);
  auto* down = static_cast<eng::Sprite*>(rows[14].node);
  auto* fromPart = static_cast<eng::Sprite*>(rows[15].node);
  EXPECT_TRUE(sameRect(fromPart->displayFrame()->getRect(), eng::Rect(40, 0, 40, 20)));
  // A button's item already has its menu as parent, and it is the menu that has to join the scene.
  // The animated sprites have no parent and are added themselves. The actions and taps below need
  // them all in the running scene.
  for (int i : {12, 13, 14, 15, 16, 17}) scene->addChild(rows[i].node->getParent() ? rows[i].node->getParent() : rows[i].node);
  step();
  runFor(0.25f);  // the third frame of each strip
  // At 0.1 s a frame, 0.25 s falls in the frame with index 2. In the strip that starts at x 2 * 40
  // = 80, and in the column at y 2 * 20 = 40.
  EXPECT_TRUE(sameRect(across->displayFrame()->getRect(), eng::Rect(80, 0, 40, 20)));
  EXPECT_TRUE(sameRect(down->displayFrame()->getRect(), eng::Rect(0, 40, 40, 20)));
  // Takes the time past 0.4 s, the length of one run of four frames, so the end callback is due.
  runFor(0.3f);
  EXPECT_EQ(sink.ends, 1) << "once, after its one run";
  EXPECT_EQ(sink.ended, across);
  runFor(1.0f);
  // A strip that started over would have ended again during this extra second.
  EXPECT_EQ(sink.ends, 1);
  EXPECT_GT(forever->numberOfRunningActions(), 0u) << "repeat 0 plays for ever";
  EXPECT_EQ(down->numberOfRunningActions(), 0u) << "two runs of 0.4 s are over";

  // Buttons call their target; the label button's right edge is at the point.
  tapItem(rows[16].node);
  tapItem(rows[17].node);
  EXPECT_EQ(sink.taps, 2);
  eng::Menu* labelMenu = Draw::GetLabelRightBtn("Go", "Arial", 10, {9, 9, 9}, &sink, tapSel, 200, 100);
  eng::Node* labelItem = labelMenu->getChildren().front();
  // The point's y is the label's vertical middle, so GL y is simply 320 - 100; no half height is
  // taken off.
  EXPECT_EQ(labelItem->getPosition(), eng::Vec2(200, 220));
  EXPECT_EQ(labelItem->getAnchorPoint(), eng::Vec2(1, 0.5f));
  EXPECT_GT(labelItem->getContentSize().width, 0);
  scene->addChild(labelMenu);
  tapItem(labelItem);
  EXPECT_EQ(sink.taps, 3);
}

TEST_F(DrawTest, KitActionsScaleTurnAndMove) {
  eng::Scene* scene = newScene();
  eng::Sprite* eased = eng::Sprite::create("kit/pic.png");
  eng::Sprite* plain = eng::Sprite::create("kit/pic.png");
  scene->addChild(eased);
  scene->addChild(plain);
  eng::ActionInterval* a = Controller::Action::GetScaletoActionEaseOut(0.5f, 2, 3);
  eng::ActionInterval* b = Controller::Action::GetScalsetoAction(0.5f, 3);
  EXPECT_NE(a, Controller::Action::GetScaletoActionEaseOut(0.5f, 2, 3)) << "a new action each call";
  // Has to be set before the action starts, because the eased action multiplies the scale it
  // finds: 1.5 * 2 gives 3. The plain one goes to 3 whatever the start.
  eased->setScale(1.5f);
  eased->runAction(a);
  plain->runAction(b);
  runFor(0.25f);
  // 1.5 * 1.5 = 2.25 is half way between 1.5 and 3, where a linear action would stand at this
  // moment.
  EXPECT_GT(eased->getScaleX(), 1.5f * 1.5f) << "eased out: past the half-way scale at half time";
  runFor(0.3f);
  EXPECT_FLOAT_EQ(eased->getScaleX(), 3.0f) << "by 2 from 1.5";
  EXPECT_FLOAT_EQ(plain->getScaleY(), 3.0f);

  // Seen from screen point (100, 220), the targets lie to the right, above, to the left and below,
  // each 100 away.
  const struct {
    eng::Vec2 screen;
    float degrees;
  } turns[] = {{{200, 220}, 0}, {{100, 120}, -90}, {{0, 220}, 180}, {{100, 320}, 90}};
  eng::Sprite* s = eng::Sprite::create("kit/pic.png");
  s->setPosition(100, 100);  // GL; the screen point (100, 220)
  for (const auto& t : turns) {
    // Magnitudes are compared, since 180 and -180 are the same heading. Up and down therefore both
    // count as 90 here; the move after the loop tells them apart.
    EXPECT_FLOAT_EQ(std::fabs(Controller::Action::RelactiveRotation(s, t.screen.x, t.screen.y)), std::fabs(t.degrees))
        << t.screen.x << "," << t.screen.y;
    EXPECT_FLOAT_EQ(std::fabs(s->getRotation()), std::fabs(t.degrees));
  }
  Controller::Action::RelactiveRotation(s, 100, 120);  // straight up the screen
  // Moves the sprite 16 units along its present rotation and returns the speed for the next call.
  // Facing up the screen, x stays at 100 and GL y rises to 116.
  const float next = Controller::Action::RelactiveMoving(s, 16);
  EXPECT_NEAR(s->getPositionX(), 100, 1e-3);
  EXPECT_NEAR(s->getPositionY(), 116, 1e-3);
  EXPECT_FLOAT_EQ(next, 4.0f) << "16 / RelactiveGetPow(16)";
  float speed = next;
  // Each returned speed feeds the next call. The limit of ten rounds makes a speed that never
  // reaches 0 fail the check below instead of hanging the test.
  for (int i = 0; i < 10 && speed > 0; ++i) speed = Controller::Action::RelactiveMoving(s, speed);
  EXPECT_EQ(speed, 0.0f) << "it comes to rest";
  // Both helpers accept a null sprite and answer 0.
  EXPECT_EQ(Controller::Action::RelactiveRotation(nullptr, 0, 0), 0.0f);
  EXPECT_EQ(Controller::Action::RelactiveMoving(nullptr, 5), 0.0f);
}

TEST(UtilBytes, ByteToIntIsLittleEndian) {
  // The leading zero byte puts the numbers at offsets 1 and 5, which shows that the second
  // argument is a byte offset and need not be a multiple of four. The lowest byte, 0x78, comes
  // first, and four 0xff bytes read as -1.
  const unsigned char data[] = {0, 0x78, 0x56, 0x34, 0x12, 0xff, 0xff, 0xff, 0xff};
  EXPECT_EQ(Tav::Util::byteToInt(data, 1), 0x12345678);
  EXPECT_EQ(Tav::Util::byteToInt(data, 5), -1);
}

}  // namespace
