// The weapon-5 scope over the battlefield.
#include "battle/Magnifier.h"
#include "tests/battle/FireFixture.h"

namespace {

class Scope : public FireFixture {};

// The source node is the background sprite itself, so the scope shows the live field and not a
// copy.
TEST_F(Scope, SetUpHiddenAndEnabled) {
  start();
  Magnifier* m = layer->m_pMagnifier;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(layer->getChildByTag(29), m);
  EXPECT_EQ(m->getZOrder(), 9);
  EXPECT_EQ(m->getPosition(), eng::Vec2(240, 100));
  EXPECT_EQ(m->getSourceNode(), layer->m_pBgSprite);
  EXPECT_FLOAT_EQ(m->getZoom(), 2.0f);
  EXPECT_TRUE(m->isEnabled());
  EXPECT_FALSE(m->isVisible());
  EXPECT_EQ(m->texture()->getContentSize(), eng::Size(250, 250));
  const int passes = m->passes();
  runFor(0.5f);
  EXPECT_EQ(m->passes(), passes);  // nothing is drawn while nobody sees it
}

TEST_F(Scope, FollowsTheSightAndRestoresItsTarget) {
  equip({0, 5});
  start();
  layer->sliderEnded(nullptr);
  ASSERT_EQ(layer->m_nGunType, 5);
  Magnifier* m = layer->m_pMagnifier;
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->getPosition(), eng::Vec2(240, 160));
  const eng::Rect area = m->getSourceRect();
  // With the sight at (240, 160) the two sums come to x = 240 - 530 + 210 - 15 = -95 and y = 160 -
  // 270 + 150 + 17 = 57.
  EXPECT_FLOAT_EQ(area.origin.x, 480 - 480 + 240 - 530 + 240.0f * 420 / 480 - 15);
  EXPECT_FLOAT_EQ(area.origin.y, 160 - 270 + 160.0f * 300 / 320 + 17);
  EXPECT_EQ(area.size, eng::Size(220, 220));

  eng::Sprite* field = layer->m_pBgSprite;
  const eng::Vec2 at = field->getPosition();
  step();
  EXPECT_GT(m->passes(), 0);
  // For the pass the field is shifted by minus the area's origin, which brings the area's corner
  // to the texture's corner. The two checks on the field below need its place and scale put back,
  // or the battlefield itself would stay moved and enlarged.
  EXPECT_EQ(m->lastDrawnAt(), at - area.origin);
  EXPECT_FLOAT_EQ(m->lastDrawnScale(), 2.0f);
  EXPECT_EQ(field->getPosition(), at);
  EXPECT_FLOAT_EQ(field->getScale(), 1.0f);
  const auto& pass = m->texture()->events();
  ASSERT_EQ(pass.size(), 4u);  // one pass kept, however many frames ran
  EXPECT_EQ(pass[1], "clear 0,0,0,1");

  touchDown({100, 100});
  touchMove({110, 110});
  // Ten units of touch move the sight by fifteen on both axes.
  EXPECT_EQ(m->getPosition(), eng::Vec2(255, 175));
  // After a drag the scaled term takes y - 20, not y: 175 - 270 + 145.3125 + 17 = 67.3125.
  EXPECT_FLOAT_EQ(m->getSourceRect().origin.y, 175 - 270 + (175.0f - 20) * 300 / 320 + 17);
  touchUp({110, 110});

  layer->sliderEnded(nullptr);
  EXPECT_NE(layer->m_nGunType, 5);
  EXPECT_FALSE(m->isVisible());
}

}  // namespace
