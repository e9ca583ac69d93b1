// Weapons: the loaders, the change cycle, the HUD per weapon, round icons, reload from
// the pools and aiming by drag.
#include "battle/Magnifier.h"
#include "tests/battle/FireFixture.h"

namespace {

class Weapons : public FireFixture {
 protected:
  // Round icons are the layer's children with tags 4000 to 4255. Passing false also counts the
  // hidden ones, so comparing both results tells whether icons exist but are not shown.
  int icons(bool shownOnly) {
    int n = 0;
    for (eng::Node* c : layer->getChildren())
      if (c->getTag() >= 4000 && c->getTag() < 4256 && (!shownOnly || c->isVisible())) ++n;
    return n;
  }
};

TEST_F(Weapons, ChangeCycle) {
  struct Row {
    const char* what;
    std::vector<int> equipped;
    int inHand;
    std::vector<int> cycle;
  };
  // Each call of sliderEnded() is one weapon change, and `cycle` lists what must be in hand after
  // each. With {0, 3, 8} the hand goes 0, 3, 8, 0, 3. With {1, 4, 11} it goes 1, 4, 1, 4 and
  // passes over 11.
  const Row rows[] = {
      {"main and pistol only", {0, 3}, 0, {3, 0, 3, 0}},
      {"special weapon joins the cycle", {0, 3, 8}, 0, {3, 8, 0, 3}},
      {"upward scan finds nothing new, wrap-around does", {1, 4, 11}, 1, {4, 1, 4}},
      {"weapon 11 in hand wraps to 4", {1, 4, 11}, 1, {4}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    play.equipped = r.equipped;
    start();
    EXPECT_EQ(layer->m_nGunType, r.inHand);
    // The changes in the row above do not lead to weapon 11, so this row puts it in hand directly
    // before asking for the change to 4.
    if (std::string(r.what) == "weapon 11 in hand wraps to 4") {
      layer->m_nGunType = 11;
      layer->m_nGunGroup = 0;
    }
    for (int want : r.cycle) {
      layer->sliderEnded(nullptr);
      EXPECT_EQ(layer->m_nGunType, want);
    }
  }
}

TEST_F(Weapons, ChangeIsRefusedWhileReloadingOrShielded) {
  start();
  layer->m_bReloading = true;
  layer->sliderEnded(nullptr);
  EXPECT_EQ(layer->m_nGunType, 0);
  // The first flag is cleared before the second is set, so that the second refusal can come from
  // m_bSuperMode alone.
  layer->m_bReloading = false;
  layer->m_bSuperMode = true;
  layer->sliderEnded(nullptr);
  EXPECT_EQ(layer->m_nGunType, 0);
}

TEST_F(Weapons, ChangeRebuildsTheHud) {
  // Two values of this record come back below: 0.25 as the repeat interval of the fire button and
  // 12 as the number of round icons.
  setWeapons({{3, {10, 0.25f, 0.7f, 12, 3, 0}}});
  start();
  layer->sliderEnded(nullptr);
  ASSERT_EQ(layer->m_nGunType, 3);
  std::vector<eng::Node*> buttons;
  for (eng::Node* c : layer->getChildren())
    if (dynamic_cast<eng::HoldButton*>(c)) buttons.push_back(c);
  // Comparing the whole list proves two things at once: no button of the previous weapon stays on
  // the layer, and m_pFireButton points at the one that is there.
  EXPECT_EQ(buttons, std::vector<eng::Node*>{layer->m_pFireButton});
  EXPECT_EQ(layer->m_pFireButton->getTag(), 20);
  EXPECT_FLOAT_EQ(layer->m_pFireButton->getRepeatInterval(), 0.25f);
  EXPECT_EQ(layer->m_pSight->getPicture(), "playscene_ui/cross/cross_2.png");
  EXPECT_EQ(layer->m_pGun->getPicture(), "playscene_ui/weapon_3_0.png");
  EXPECT_EQ(icons(false), 12);
  EXPECT_EQ(icons(true), 12);
  EXPECT_TRUE(layer->m_pInfiniteIcon->isVisible());
  EXPECT_FALSE(layer->getChildByTag(HelloWorld::kTagAmmoLabel)->isVisible());
}

TEST_F(Weapons, RoundIconsAreCappedAtTheirTags) {
  start();
  // 400 rounds would need tags 4000 to 4399. The expected 256 icons fill 4000 to 4255 and stop
  // there.
  layer->m_nMagazine[0] = 400;
  layer->m_nBullets[0] = 400;
  layer->gunBulletReload();
  EXPECT_EQ(icons(false), 256);
  EXPECT_EQ(icons(true), 256);
}

TEST_F(Weapons, MissingRecordGivesZeroedValues) {
  setWeapons({});
  // Erasing shifts the later records down one place. Weapon 7 must still get its 100 rounds, so a
  // record has to be found by its weapon number and not by its position.
  app().m_vtWeaponInfo.erase(app().m_vtWeaponInfo.begin() + 4);
  start();
  EXPECT_EQ(layer->m_nMagazine[4], 0);
  EXPECT_EQ(layer->m_nAttack[4], 0);
  EXPECT_EQ(layer->m_nMagazine[3], 30);
  EXPECT_TRUE(logContains("no weapon record for weapon 4"));
  EXPECT_EQ(layer->m_nMagazine[7], 100);
  EXPECT_EQ(layer->m_nBullets[7], 100);
}

TEST_F(Weapons, ReloadTakesWhatThePoolHolds) {
  struct Row {
    int weapon, pool, rounds;
  };
  // Weapon 0 takes no more than the pool holds: 5 of 5, but 30 of 90. Weapon 4 fills up to 30
  // although both pools are empty, and weapon 6 draws its 12 from the special pool.
  const Row rows[] = {{0, 5, 5}, {0, 90, 30}, {4, 0, 30}, {6, 12, 12}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.weapon);
    start();
    layer->m_nGunType = r.weapon;
    // m_nGunType was set directly, without a weapon change, so this call brings the round icons in
    // line with the weapon now in hand.
    layer->gunBulletReload();
    layer->m_nBullets[r.weapon] = 0;
    // Only the pool the weapon should use is filled. A reload that drew on the other one would
    // find 0 there and miss the expected rounds.
    layer->m_nMainAmmo = r.weapon == 6 ? 0 : r.pool;
    layer->m_nSpecialAmmo = r.weapon == 6 ? r.pool : 0;
    layer->ReloadButtonCallback(nullptr);
    ASSERT_TRUE(layer->m_bReloading);
    // The node with tag 666 exists only while the reload runs; it must be gone again once the
    // rounds are in.
    ASSERT_NE(layer->getChildByTag(666), nullptr);
    runFor(0.75f);
    EXPECT_FALSE(layer->m_bReloading);
    EXPECT_EQ(layer->m_nBullets[r.weapon], r.rounds);
    EXPECT_EQ(icons(true), r.rounds);
    EXPECT_EQ(layer->getChildByTag(666), nullptr);
  }
}

TEST_F(Weapons, ReloadWaitsForTheHud) {
  start();
  layer->m_nBullets[0] = 0;
  layer->ReloadButtonCallback(nullptr);
  // With the HUD off, 1.5 s is twice the time the reload test above allows, and still the reload
  // must not finish. Once the HUD is back, 0.75 s is enough.
  layer->m_bHudOff = true;
  runFor(1.5f);
  EXPECT_TRUE(layer->m_bReloading);
  layer->m_bHudOff = false;
  runFor(0.75f);
  EXPECT_FALSE(layer->m_bReloading);
  EXPECT_EQ(layer->m_nBullets[0], 30);
}

TEST_F(Weapons, DragMovesAndClampsTheSight) {
  struct Row {
    const char* what;
    eng::Vec2 sight, from, to, expect;
  };
  // In the first row the finger moves by (20, -10), so the sight moves by (30, -15) to (270, 145).
  // In the third, 30 each way would give (475, 340), which is cut to (440, 300); in the fourth,
  // (5, -15) becomes (40, 20).
  const Row rows[] = {
      {"a drag moves 1.5 times the finger", {240, 160}, {100, 100}, {120, 90}, {270, 145}},
      {"a jump over 40 moves -1.5", {240, 160}, {100, 100}, {160, 100}, {238.5f, 160}},
      {"clamped right and top", {430, 295}, {100, 100}, {130, 130}, {440, 300}},
      {"clamped left and bottom", {50, 30}, {100, 100}, {70, 70}, {40, 20}},
  };
  start();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    aimAt(r.sight.x, r.sight.y);
    touchDown(r.from);
    touchMove(r.to);
    touchUp(r.to);
    EXPECT_EQ(layer->m_pSight->getPosition(), r.expect);
  }
}

TEST_F(Weapons, PausedTouchMovesNothing) {
  start();
  touchDown({100, 100});
  // The pause begins with the finger already down. The move must then leave both the sight and the
  // remembered touch point as they were.
  layer->m_bPaused = true;
  touchMove({120, 120});
  EXPECT_EQ(layer->m_pSight->getPosition(), eng::Vec2(240, 160));
  EXPECT_EQ(layer->m_ptLastTouch, eng::Vec2(100, 100));
}

TEST_F(Weapons, PoolLabelScale) {
  start();
  const struct {
    int pool;
    const char* text;
    // From 1000 on the text gains a dot between the thousands and is drawn at 0.6 of its size; 999
    // is the last value at full size.
    float scale;
  } rows[] = {{999, "999", 1.0f}, {1000, "1.000", 0.6f}, {1200, "1.200", 0.6f}};
  for (const auto& r : rows) {
    layer->m_nMainAmmo = r.pool;
    layer->magazine_visble_true();
    auto* label = eng::childAs<eng::LabelAtlas>(layer, HelloWorld::kTagAmmoLabel);
    EXPECT_EQ(label->getString(), r.text);
    EXPECT_FLOAT_EQ(label->getScale(), r.scale);
    EXPECT_TRUE(label->isVisible());
  }
}

}  // namespace

namespace {

class StoryTouches : public FireFixture {};

TEST_F(StoryTouches, TouchEndPagesTheStory) {
  // Each pair is the page before and after one tap. Pages 6, 9, 22, 25 and 27 end a run and lead
  // to 0, while 0 and 28 stay where they are.
  const std::pair<int, int> rows[] = {{1, 2},   {5, 6},  {6, 0},   {9, 0},  {10, 11}, {22, 0},
                                      {24, 25}, {25, 0}, {26, 27}, {27, 0}, {0, 0},   {28, 28}};
  start();
  for (const auto& [page, next] : rows) {
    layer->m_nStoryPage = page;
    tap({100, 100});
    EXPECT_EQ(layer->m_nStoryPage, next) << page;
  }
}

}  // namespace
