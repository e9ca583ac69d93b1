// The head-up display: placed from the visible edges, magazine icons and ammo label.
#include "support/BattleFixture.h"

namespace {

class HudTest : public BattleFixture {};

struct Placed {
  eng::Vec2 at;
  eng::Size size;
};

// The expected points are rebuilt from the visible area and each node's own size, so the table
// pins the margins and the edge each node hangs from. Positions are node centres: a node of width
// w flush with the right edge stands at ox + vw - w / 2. The fire button adds 100 to that, so at a
// width of 130 its centre lies 35 points past the right edge.
TEST_F(HudTest, EdgesFollowTheVisibleAreaAndTheCentreStays) {
  // Distinct sizes, so each rule is seen to use its own node's size.
  const struct {
    const char* picture;
    int w, h;
  } sizes[] = {{"playscene_ui/playui/playui_frame1.png", 180, 60},  {"playscene_ui/playui/playui_frame2.png", 220, 64},
               {"playscene_ui/progressbarborder.png", 150, 30},     {"playscene_ui/progressbar.png", 140, 22},
               {"playscene_ui/progressbar_cover.png", 160, 34},     {"playscene_ui/combo_g/playuicombo2_stage.png", 90, 40},
               {"playscene_ui/combo_g/playuicombo3_stage_1.png", 80, 30}, {"gun_shoot_button.png", 130, 120},
               {"playscene_ui/playui/playuizombie1.png", 232, 18},  {"playscene_ui/pause1.png", 44, 46}};
  // Registered before any play is entered, because the nodes built during set-up take their size
  // from the picture.
  for (const auto& s : sizes) eng::TextureCache::shared().registerImageSize(s.picture, s.w, s.h);
  // Three aspect ratios, 3:2, 2:1 and 4:3, so that the visible area changes in both directions.
  // The centre rows keep fixed numbers for all of them.
  for (eng::Size frame : {eng::Size(960, 640), eng::Size(1280, 640), eng::Size(960, 720)}) {
    // The frame has to be set before entering, since set-up is what places the nodes.
    useFrameSize(frame.width, frame.height);
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    const float ox = director().getVisibleOrigin().x, oy = director().getVisibleOrigin().y;
    const float vw = director().getVisibleSize().width, vh = director().getVisibleSize().height;
    // Reads the size from the live node, so a row does not depend on which picture the node was
    // built from.
    auto sz = [](const eng::Node* n) { return n->getContentSize(); };
    const struct {
      const char* what;
      const eng::Node* node;
      eng::Vec2 expected;
    } cases[] = {
        {"left frame", b->m_pFrameLeft,
         {ox + sz(b->m_pFrameLeft).width / 2 - 2, oy + vh - sz(b->m_pFrameLeft).height / 2}},
        {"right frame", b->m_pFrameRight,
         {ox + vw - sz(b->m_pFrameRight).width / 2, oy + vh - sz(b->m_pFrameRight).height / 2}},
        {"life bar", b->m_pLifeBar,
         {ox + vw - 26 - sz(b->m_pLifeBar).width / 2, oy + vh - 2 - sz(b->m_pLifeBar).height / 2}},
        {"life cover", b->m_pLifeCover,
         {ox + vw - 26 - sz(b->m_pLifeCover).width / 2, oy + vh - 2 - sz(b->m_pLifeCover).height / 2}},
        {"uber gauge", b->m_pUberGauge,
         {ox + sz(b->m_pUberGauge).width / 2 + 48, oy + vh - 2 - sz(b->m_pUberGauge).height / 2}},
        {"gold label", b->getChildByTag(HelloWorld::kTagGoldLabel), {ox + 77, oy + vh - 63}},
        {"fire button", b->m_pFireButton,
         {ox + vw - sz(b->m_pFireButton).width / 2 + 100, oy + sz(b->m_pFireButton).height / 2}},
        {"wave gauge", b->m_pWaveBar, {ox + vw / 2 - 20, oy + 20 + sz(b->m_pWaveBar).height / 2}},
        {"pause button", b->m_pPauseButton,
         {ox + 38 - sz(b->m_pPauseButton).width / 2, oy + vh - 4 - sz(b->m_pPauseButton).height / 2}},
        {"magazine", b->m_pMagazineIcon, {ox + vw - 43, oy + vh - 50}},
        {"crosshair", b->m_pSight, {240, 160}},
        {"hit overlay", b->m_pHitOverlay, {240, 160}},
        {"lightning", b->m_pLightning, {240, 160}},
        {"no-bullet notice", b->m_pNoBulletEffect, {240, 180}},
    };
    for (const auto& c : cases) {
      ASSERT_NE(c.node, nullptr) << c.what;
      EXPECT_FLOAT_EQ(c.node->getPositionX(), c.expected.x) << c.what << " at " << frame.width;
      EXPECT_FLOAT_EQ(c.node->getPositionY(), c.expected.y) << c.what << " at " << frame.width;
    }
    // None of the sizes registered above is 70 by 11, so this pins a size of the bar's own.
    EXPECT_EQ(b->m_pLifeBar->getContentSize(), eng::Size(70, 11));
    EXPECT_FALSE(b->m_pHitOverlay->isVisible());
    EXPECT_FALSE(b->m_pLifeBlink->isVisible());
    EXPECT_EQ(b->m_pLifeBar->getPercentage(), 100);
    EXPECT_EQ(b->m_pUberGauge->getPercentage(), 0);
    EXPECT_TRUE(b->isTouchEnabled());
  }
}

TEST_F(HudTest, OneBulletIconPerRoundOfTheMagazine) {
  // The record is changed before the play is entered because the icons are made during set-up. The
  // test relies on the default play holding weapon 1.
  app().GetWeaponInfo(1, 0)->nMagazine = 30;
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  int icons = 0;
  // Counts by tag instead of by array slot, so a stray or doubled icon would show. The 256 tags
  // from kTagBulletIcon0 leave room for the largest 8-bit magazine, 255.
  for (eng::Node* c : b->getChildren())
    icons += c->getTag() >= HelloWorld::kTagBulletIcon0 && c->getTag() < HelloWorld::kTagBulletIcon0 + 256;
  EXPECT_EQ(icons, 30);
  ASSERT_NE(b->m_pBulletIcon[29], nullptr);
  // Slots past the magazine stay null, so a loop over the icons has to stop at the magazine size
  // or test for null.
  EXPECT_EQ(b->m_pBulletIcon[30], nullptr);
  // Icon 0 is the top one. The 29 gaps down to icon 29 add up to 145, which is 5 points a round
  // when evenly spaced.
  EXPECT_FLOAT_EQ(b->m_pBulletIcon[0]->getPositionY() - b->m_pBulletIcon[29]->getPositionY(), 145);
  EXPECT_TRUE(b->m_pBulletIcon[29]->isVisible());
}

// The label shows clips times rounds: 40 * 30 = 1200 gets a dot and shrinks to 0.6, while 37 * 27
// = 999 is the largest number that needs neither.
TEST_F(HudTest, AmmoLabelSeparatesThousandsAndShrinks) {
  const struct {
    int clips, magazine;
    const char* text;
    float scale;
  } cases[] = {{40, 30, "1.200", 0.6f}, {37, 27, "999", 1.0f}};
  for (const auto& c : cases) {
    ST_WEAPON_INFO* r = app().GetWeaponInfo(1, 0);
    // Both factors are written before set-up, which builds the label from them.
    r->nFireCount = c.clips;
    r->nMagazine = static_cast<uint8_t>(c.magazine);
    HelloWorld* b = enterAndSetUp(Play{});
    ASSERT_NE(b, nullptr);
    auto* label = dynamic_cast<eng::LabelAtlas*>(b->getChildByTag(HelloWorld::kTagAmmoLabel));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), c.text);
    EXPECT_FLOAT_EQ(label->getScale(), c.scale);
  }
}

TEST_F(HudTest, AirButtonShowsOnlyWithCallsLeft) {
  for (int calls : {0, 1}) {
    Play play;
    play.items[PlayItem::kItem3] = calls;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_pAirButton->isVisible(), calls > 0);
  }
}

// The marker travels 116 points over a wave, in proportion to the first argument over the second:
// 3 of 4 gives 116 * 3 / 4 = 87. A total of zero or less must give the start position instead of a
// division by zero or a step backwards.
TEST_F(HudTest, TheWaveMarkerStaysPutForAnEmptyWave) {
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const float start = b->m_pWaveMarker->getPositionX();
  EXPECT_FLOAT_EQ(b->waveMarkerX(0, 0), start);
  EXPECT_FLOAT_EQ(b->waveMarkerX(5, -1), start);
  EXPECT_FLOAT_EQ(b->waveMarkerX(3, 4), start + 87);
  EXPECT_FLOAT_EQ(b->waveMarkerX(4, 4), start + 116);
}

}  // namespace
