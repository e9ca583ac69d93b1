/*
 * Checks the play-energy bar of five icons and a label, from its layout to its countdown. The
 * fixture builds the bar on a layer in a running scene. A test then sets the ticket fields of the
 * app, lets updateBulletRecharge() advance them by one step and calls refresh() to carry the
 * result to the nodes. Both calls are needed in this order, since the label shows the timer after
 * the step.
 */
#include <gtest/gtest.h>

#include "core/BulletBar.h"
#include "core/GameApp.h"
#include "support/EngineFixture.h"

namespace {

class BulletBarTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    app = new GameApp();
    layer = eng::Layer::create();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer, 0, 2);
    setScene(scene);
    bar.build(layer, BulletBar::kLobbyLabelX);
  }
  void TearDown() override {
    delete app;
    EngineFixture::TearDown();
  }
  std::string label() { return dynamic_cast<eng::Label*>(layer->getChildByTag(BulletBar::kLabelTag))->getString(); }
  // Gives one character per icon from left to right, so three tickets read "11100".
  std::string visibleIcons() {
    std::string out;
    for (int i = 0; i < 5; ++i) out += layer->getChildByTag(BulletBar::kFirstIconTag + i)->isVisible() ? '1' : '0';
    return out;
  }
  GameApp* app = nullptr;
  eng::Layer* layer = nullptr;
  BulletBar bar;
};

TEST_F(BulletBarTest, BuildPlacesHiddenIconsAndTheLoadingLabel) {
  for (int i = 0; i < 5; ++i) {
    eng::Node* icon = layer->getChildByTag(2552 + i);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getZOrder(), 2);
    // The icons start at x = 56 and follow every 24 units up to 152, all at y = 274.
    EXPECT_EQ(icon->getPosition(), eng::Vec2(240 - 184 + 24 * i, 160 + 114));
  }
  auto* l = dynamic_cast<eng::Label*>(layer->getChildByTag(2450));
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getString(), "loading...");
  // The anchor is the middle of the right edge, so the text ends at x = 195 and grows to the left,
  // whatever its length.
  EXPECT_EQ(l->getAnchorPoint(), eng::Vec2(1, 0.5f));
  EXPECT_EQ(l->getPosition(), eng::Vec2(240 - 45, 160 + 113));
}

struct TickCase {
  int count, timer;
  int ticks;
  const char* label;
  const char* icons;
  int timerAfter;
  int extraAfter;
};

TEST_F(BulletBarTest, CountdownTable) {
  // The label shows only minutes and seconds: 3726 becomes 3725, and without the full hour 125 s
  // remain, "02:05". From five tickets on the timer drops to 0 and the surplus goes to the extra
  // count, so 7 gives "+2". A timer at 0 stays there.
  const TickCase cases[] = {
      {3, 125, 1, "02:04", "11100", 124, 0},
      {5, 300, 1, "MAX", "11111", 0, 0},
      {7, 900, 1, "+2", "11111", 0, 2},
      {2, 0, 3, "00:00", "11000", 0, 0},
      {1, 3726, 1, "02:05", "10000", 3725, 0},
      {4, 90000, 1, "59:59", "11110", 89999, 0},  // 89999 mod 86400 mod 3600 = 3599
      {0, 61, 2, "00:59", "00000", 59, 0},
      {6, 10, 1, "+1", "11111", 0, 1},
  };
  for (const TickCase& c : cases) {
    app->m_nTicket = c.count;
    app->m_nTicketTimer = c.timer;
    app->m_nTicketExtra = 0;
    for (int i = 0; i < c.ticks; ++i) {
      updateBulletRecharge();
      bar.refresh(layer);
    }
    EXPECT_EQ(label(), c.label) << c.count << "/" << c.timer;
    EXPECT_EQ(visibleIcons(), c.icons) << c.count << "/" << c.timer;
    EXPECT_EQ(app->m_nTicketTimer, c.timerAfter) << c.count << "/" << c.timer;
    EXPECT_EQ(app->m_nTicketExtra, c.extraAfter) << c.count << "/" << c.timer;
    EXPECT_EQ(app->m_nTicket, c.count);  // the step never adds play energy
  }
}

TEST_F(BulletBarTest, LabelTextRules) {
  const int full[5] = {1, 1, 1, 1, 1};
  const int some[5] = {1, 1, 0, 0, 0};
  EXPECT_EQ(BulletBar::labelText(9, full, 4, 0), "+4");
  // With all five slots full and no extra, the 77 seconds left are ignored and the label reads
  // "MAX".
  EXPECT_EQ(BulletBar::labelText(5, full, 0, 77), "MAX");
  EXPECT_EQ(BulletBar::labelText(2, some, 0, 3725), "02:05");
  EXPECT_EQ(BulletBar::labelText(2, some, 0, 59), "00:59");
}

TEST_F(BulletBarTest, MissingNodesAreSkipped) {
  // With the icons and the label gone, refresh() has nothing to draw on but must still fill its
  // slots: three tickets set indices 0 to 2 and leave 3 clear.
  layer->removeAllChildren();
  app->m_nTicket = 3;
  updateBulletRecharge();
  bar.refresh(layer);
  EXPECT_EQ(bar.m_nSlot[2], 1);
  EXPECT_EQ(bar.m_nSlot[3], 0);
}

}  // namespace
