// Reload gates, the empty-pool path and the three refills.
#include "tests/battle/FireFixture.h"

namespace {

// Tests fill `play` first, call start() to build the layer from it, and then overwrite the counts.
// m_nMainAmmo is the pool and m_nBullets holds the loaded magazine by gun type. Values written
// before start() would belong to no layer yet.
class Reload : public FireFixture {
 protected:
  // One press of the fire control; with a loaded magazine and nothing blocking it, it takes one
  // bullet, as from 30 to 29.
  void pull() { layer->valueChanged(nullptr, eng::HoldEvent::Pressed); }
};

TEST_F(Reload, RefillsByCause) {
  struct Row {
    const char* what;
    int fireCount;
    HelloWorld::Refill cause;
    int gain;
    bool animation;
  };
  // The gain is the magazine count times 30 bullets, so 3 gives 90 and 5 gives 150. The crate
  // ignores the weapon's count and gives 3 magazines.
  const Row rows[] = {
      {"friend support, 3 magazines", 3, HelloWorld::Refill::Friend, 90, true},
      {"bought magazines, 3", 3, HelloWorld::Refill::Bought, 90, true},
      {"supply crate, 3", 3, HelloWorld::Refill::Crate, 90, false},
      {"friend support, 5 magazines", 5, HelloWorld::Refill::Friend, 150, true},
      {"bought magazines, 5", 5, HelloWorld::Refill::Bought, 150, true},
      {"supply crate, always 3", 5, HelloWorld::Refill::Crate, 90, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    setWeapons({{0, {10, 0.1f, 0.7f, 30, r.fireCount, 0}}, {8, {10, 0.1f, 0.7f, 4, r.fireCount, 0}}});
    play.equipped = {0, 3, 8};
    start();
    layer->m_nMainAmmo = 7;
    layer->m_nSpecialAmmo = 0;
    layer->m_nBullets[0] = 2;
    // Only friend support starts with firing blocked, so that its row proves the refill lifts the
    // block.
    layer->m_bFireBlocked = r.cause == HelloWorld::Refill::Friend;
    audio().clearCalls();
    layer->refillAmmunition(r.cause);
    // The full magazine comes on top of the pool: 7 + 90 stays 97 although the magazine went from
    // 2 to 30.
    EXPECT_EQ(layer->m_nMainAmmo, 7 + r.gain);
    // The special weapon holds 4 a magazine, so the crate gives 12 and the other causes 4 times
    // the count, 20 for five.
    EXPECT_EQ(layer->m_nSpecialAmmo, r.cause == HelloWorld::Refill::Crate ? 12 : 4 * r.fireCount);
    EXPECT_EQ(layer->m_nBullets[0], 30);
    EXPECT_FALSE(layer->m_bFireBlocked);
    EXPECT_EQ(effectCount("weapon/EFF_Weapon_Reload"), r.animation ? 1u : 0u);
  }
}

TEST_F(Reload, CrateRefillRemovesItsEffectAndFillsWithoutMainWeapon) {
  play.equipped = {3};
  start();
  ASSERT_EQ(layer->m_nGunType, 1);  // nothing main equipped: the set-up leaves weapon 1
  layer->m_nGunType = 3;
  layer->m_nBullets[3] = 0;
  eng::Sprite* effect = eng::Sprite::create("playscene_ui/item/item_0_icon.png");
  layer->addChild(effect);
  // One callback does both jobs: it removes the finished effect and refills. Without a main weapon
  // the pool stays 0 and its label empty, while the gun in hand still gets 30.
  layer->sprBogupBulletEffEndCallBack(effect);
  EXPECT_EQ(effect->getParent(), nullptr);
  EXPECT_EQ(layer->m_nMainAmmo, 0);
  EXPECT_EQ(layer->m_nBullets[3], 30);
  EXPECT_EQ(eng::childAs<eng::LabelAtlas>(layer, HelloWorld::kTagAmmoLabel)->getString(), "");
}

TEST_F(Reload, EmptyPoolPath) {
  struct Row {
    const char* what;
    bool linked, friendMag, offered;
    bool support, offer;
  };
  const Row rows[] = {
      {"friend magazine first", false, true, false, true, false},
      {"then the buy offer", false, false, false, false, true},
      {"the offer comes once", false, false, true, false, true},
      {"a linked account gets neither", true, true, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    play.linked = r.linked;
    start();
    app().m_bFriendMagazine = r.friendMag;
    // Gold for the buy-now item: an offer the player cannot pay for is never built.
    app().m_nUserData[UserData::kGold] = app().GetItemInfo(6)->nPrice;
    // Set beforehand for the row where the offer was already made; the flag must then simply stay
    // set.
    layer->m_bBuyNowShown = r.offered;
    layer->m_nMainAmmo = 0;
    layer->m_nBullets[0] = 0;
    audio().clearCalls();
    pull();
    // With the pool at 0 there is nothing to reload from, so neither the reload lock nor its sound
    // may start, whichever way the row ends.
    EXPECT_FALSE(layer->m_bReloading);
    EXPECT_EQ(layer->m_bFireBlocked, r.support);
    EXPECT_EQ(layer->m_bBuyNowShown, r.offer);
    EXPECT_EQ(layer->m_pNoBulletEffect->isVisible(), !r.support);
    EXPECT_EQ(effectCount("weapon/EFF_Weapon_Reload"), 0u);
    if (!r.support) {
      runFor(0.35f);
      EXPECT_FALSE(layer->m_pNoBulletEffect->isVisible());
    }
  }
}

TEST_F(Reload, FriendSupportRunsToAFullMagazine) {
  start();
  app().m_bFriendMagazine = true;
  layer->m_nMainAmmo = 0;
  layer->m_nBullets[0] = 0;
  pull();
  ASSERT_TRUE(layer->m_bFireBlocked);
  // The friend's magazine is used up when support starts, not when it ends, so a second pull
  // cannot claim it again.
  EXPECT_FALSE(app().m_bFriendMagazine);
  pull();  // firing waits for the support
  EXPECT_EQ(layer->m_nBullets[0], 0);
  runFor(2.0f);
  EXPECT_FALSE(layer->m_bFireBlocked);
  EXPECT_EQ(layer->m_nMainAmmo, 90);
  EXPECT_EQ(layer->m_nBullets[0], 30);
  pull();
  EXPECT_EQ(layer->m_nBullets[0], 29);
}

TEST_F(Reload, ButtonReloadsAFullMagazineAndRespectsItsGates) {
  start();
  audio().clearCalls();
  layer->ReloadButtonCallback(nullptr);
  EXPECT_TRUE(layer->m_bReloading);
  EXPECT_EQ(effectCount("weapon/EFF_Weapon_Reload"), 1u);
  runFor(0.75f);
  EXPECT_FALSE(layer->m_bReloading);
  EXPECT_EQ(layer->m_nBullets[0], 30);
  // Pointers to members let one loop set each flag alone and clear it again, so a refused reload
  // can be put down to that one gate.
  for (PBool HelloWorld::*gate : {&HelloWorld::m_bWaveAlarm, &HelloWorld::m_bUberStarting, &HelloWorld::m_bTutorial}) {
    layer->*gate = true;
    layer->ReloadButtonCallback(nullptr);
    EXPECT_FALSE(layer->m_bReloading);
    layer->*gate = false;
  }
}

// The sound still plays for gun type 7, but m_bReloading stays false and no node appears under tag
// 666.
TEST_F(Reload, UberWeaponNeverLocksOnAReload) {
  start();
  layer->m_nGunType = 7;
  audio().clearCalls();
  layer->ReloadButtonCallback(nullptr);
  EXPECT_FALSE(layer->m_bReloading);
  EXPECT_EQ(effectCount("weapon/EFF_Weapon_Reload"), 1u);
  EXPECT_EQ(layer->getChildByTag(666), nullptr);
}

}  // namespace
