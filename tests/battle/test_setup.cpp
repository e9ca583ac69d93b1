// The set-up: barricade and background tables, weapons in hand and their rounds,
// carried items, the per-play values and the observers' life.
#include <cstdio>

#include "enemies/CCObjectMonster.h"
#include "support/BattleFixture.h"

namespace {

// Tests here change the app's records and fill a Play first, then call enterAndSetUp and read the
// layer's fields. That order matters, because the set-up works out the layer's values from those
// records while it runs.
class SetUpTest : public BattleFixture {
 protected:
  // Hands out the table's own record by reference, so an edit made through it is what a later
  // set-up reads. The id and level must have a record.
  ST_WEAPON_INFO& weaponRecord(int id, int level) {
    ST_WEAPON_INFO* r = app().GetWeaponInfo(id, level);
    EXPECT_NE(r, nullptr);
    return *r;
  }
  static std::string picture(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s ? s->getPicture() : "<none>";
  }
};

// The rows sit on both sides of the steps: levels 0 to 19 share one picture, 20 to 39 the next,
// and 40 starts the last. Life grows by two for a level, so level 19 gives 2 * 19 + 100 = 138 and
// level 50 gives 200.
TEST_F(SetUpTest, BarricadePictureAndLifeFollowTheHpLevel) {
  const struct {
    int hp;
    const char* picture;
  } cases[] = {{0, "rerodor_car_01.png"}, {19, "rerodor_car_01.png"}, {20, "rerodor1_1.png"},
               {39, "rerodor1_1.png"},    {40, "rerodor2_1.png"},     {50, "rerodor2_1.png"}};
  for (const auto& c : cases) {
    Play play;
    play.hpLevel = c.hp;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(picture(b->m_pBarricade), std::string("playscene_ui/btg/") + c.picture) << c.hp;
    EXPECT_EQ(b->m_pBarricade->getParent(), b->m_pBgSprite);
    EXPECT_EQ(b->m_pBarricade->getPosition(), eng::Vec2(830, 170));
    EXPECT_EQ(b->m_nLife, 2 * c.hp + 100);
    EXPECT_EQ(b->m_nLifeMax, 2 * c.hp + 100);
  }
}

// In stage mode the map world picks the picture, except that kind 3 gives the sewer even in world
// 4. In an endless play the drawn number picks it: 2 gives the bridge and 13 the subway. World 4
// of kind 0 shows the night picture on a draw of 5.
TEST_F(SetUpTest, BackgroundFollowsTheWorldAndTheSewerKind) {
  const struct {
    bool stageMode;
    int mapWorld, kind;
    long draw;
    const char* picture;
  } cases[] = {
      {true, 1, 0, 0, "bg_mongsland.jpg"}, {true, 2, 0, 0, "bg_subway.jpg"}, {true, 3, 0, 0, "bg_airport.jpg"},
      {true, 4, 0, 5, "bg_night001.jpg"},  {true, 5, 0, 0, "bg_sewer.jpg"},  {true, 6, 0, 0, "bg_bridge.jpg"},
      {true, 7, 0, 0, "bg_desert.jpg"},    {true, 4, 3, 0, "bg_sewer.jpg"},  {false, 0, 0, 2, "bg_bridge.jpg"},
      {false, 0, 0, 13, "bg_subway.jpg"},
      {false, 0, 3, 2, "bg_bridge.jpg"},  // an endless play clears the stage kind first
  };
  for (const auto& c : cases) {
    Play play;
    play.stageMode = c.stageMode;
    play.world = c.stageMode ? c.mapWorld : 1;
    play.mapWorld = c.mapWorld;
    play.stageKind = c.kind;
    // The draws are used up in order, so the tip's value has to stand in front of the background's
    // or the row would test the wrong number.
    play.draws = {0, c.draw, 5};  // tip, background, start of play
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(picture(b->m_pBgSprite), c.picture) << c.mapWorld << " kind " << c.kind;
    EXPECT_EQ(b->m_pBgSprite->getContentSize(), eng::Size(960, 320));
    EXPECT_EQ(b->m_pBgSprite->getTag(), 1);
  }
}

// Weapons that are not main ones are passed over when the hand is filled: {1, 3, 6} leaves weapon
// 1 in hand although 3 and 6 come after it. Weapon 2 differs from the others here in its sight
// picture and in hanging 20 lower.
TEST_F(SetUpTest, TheLastEquippedMainWeaponIsInHand) {
  const struct {
    std::vector<int> equipped;
    int inHand;
    const char* gun;
    const char* cross;
    float lift;
  } cases[] = {
      {{0, 9}, 9, "playscene_ui/weapon_9_0.png", "playscene_ui/cross/cross_0.png", 80},
      {{2}, 2, "playscene_ui/weapon_2_0.png", "playscene_ui/cross/cross_1.png", 100},
      {{1, 3, 6}, 1, "playscene_ui/weapon_1_0.png", "playscene_ui/cross/cross_0.png", 80},
  };
  for (const auto& c : cases) {
    Play play;
    play.equipped = c.equipped;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nGunType, c.inHand);
    EXPECT_EQ(picture(b->m_pGun), c.gun);
    EXPECT_EQ(picture(b->m_pSight), c.cross);
    EXPECT_EQ(b->m_pSight->getPosition(), eng::Vec2(240, 160));
    const eng::Size s = b->m_pGun->getContentSize();
    // Half the height minus the lift puts the lower edge of a centred sprite that far under the
    // visible area, so guns of different heights are cut off at the same depth.
    EXPECT_FLOAT_EQ(b->m_pGun->getPositionY(), b->m_visibleOrigin.y + s.height / 2 - c.lift);
    EXPECT_FLOAT_EQ(b->m_pGun->getPositionX(),
                    b->m_visibleOrigin.x + b->m_visibleSize.width + 150 - s.width / 2);
    for (int id = 0; id < HelloWorld::kWeapons; ++id) {
      const bool on = std::find(c.equipped.begin(), c.equipped.end(), id) != c.equipped.end();
      EXPECT_EQ(static_cast<bool>(b->m_bWeaponOn[id]), on) << id;
    }
    // Of the three rows just the last ends in 6, so the flag has to be off for the first two.
    EXPECT_EQ(static_cast<bool>(b->m_bSpecialWeapon), c.equipped.back() == 6);
  }
}

// The extra magazines are added to the clips of both pools before multiplying. With two extra,
// weapon 1 gets (3 + 2) * 30 = 150 and weapon 6 gets (2 + 2) * 10 = 40; with none they get 90 and
// 20.
TEST_F(SetUpTest, SpareRoundsAreClipsTimesMagazineWithTheExtraMagazines) {
  ST_WEAPON_INFO& one = weaponRecord(1, 0);
  one.nFireCount = 3;
  one.nMagazine = 30;
  ST_WEAPON_INFO& six = weaponRecord(6, 0);
  six.nFireCount = 2;
  six.nMagazine = 10;
  const struct {
    int extra;
    int main, special;
  } cases[] = {{0, 90, 20}, {2, 150, 40}};
  for (const auto& c : cases) {
    Play play;
    play.equipped = {1, 6};
    play.items[PlayItem::kItem1] = c.extra;
    app().m_nUserData[UserData::kItem1Count] = 4;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nMainAmmo, c.main);
    EXPECT_EQ(b->m_nSpecialAmmo, c.special);
    // The extra magazines are already inside the two pools, so the layer's counter has to end at
    // zero. The stored count of 4 drops to zero too, even in the row that carries none.
    EXPECT_EQ(b->m_nExtraMagazines, 0);
    EXPECT_EQ(app().m_nUserData[UserData::kItem1Count], 0);
  }
}

// The second row carries both kinds of air item: the triple wins, one of it gives three strikes,
// and the two singles are not added. The last row carries items 0 and 2, and both stocks fall from
// 5 to 4.
TEST_F(SetUpTest, CarriedItemsAreTakenAndClearedForTheNextPlay) {
  const struct {
    std::array<int, 7> items;
    int single, triple;
    bool tripleMode;
    int stock1, stock3;
  } cases[] = {
      {{0, 0, 0, 2, 0, 0, 0}, 2, 0, false, 5, 5},  // no shield carried: its stock stays
      {{0, 0, 0, 2, 0, 0, 1}, 0, 3, true, 5, 5},
      {{1, 0, 1, 0, 0, 0, 0}, 0, 0, false, 4, 4},
  };
  for (const auto& c : cases) {
    // Refilled in each pass, since a set-up that takes an item lowers the stock and the next row
    // counts from 5 again.
    app().m_nUserData[UserData::kItem0Count] = 5;
    app().m_nUserData[UserData::kItem2Count] = 5;
    Play play;
    play.items = c.items;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nAirSingle, c.single);
    EXPECT_EQ(b->m_nAirTripleLeft, c.triple);
    EXPECT_EQ(static_cast<bool>(b->m_bAirTriple), c.tripleMode);
    EXPECT_EQ(b->m_pAirButton->isVisible(), c.single + c.triple > 0);
    EXPECT_EQ(app().m_nUserData[UserData::kItem0Count], c.stock1);
    EXPECT_EQ(app().m_nUserData[UserData::kItem2Count], c.stock3);
    EXPECT_EQ(b->m_nLightningGuard, c.items[PlayItem::kItem0]);
    EXPECT_EQ(b->m_nItem2Count, c.items[PlayItem::kItem2]);
    for (int i = 0; i < GameApp::kPlayItems; ++i) EXPECT_EQ(app().m_nPlayItem[i], 0) << i;
  }
}

// The same world 3 and kind 2 go into both modes. The stage play keeps them, while the endless
// play has to drop them: hp mode 0, kind 0, and the fourth mode on instead.
TEST_F(SetUpTest, PerPlayValuesOfBothModes) {
  for (bool stage : {true, false}) {
    Play play;
    play.stageMode = stage;
    play.world = 3;
    play.stageKind = 2;
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nScriptWave, 1);
    EXPECT_EQ(b->m_nWave, 1);
    EXPECT_EQ(b->m_nWaveRound, 0);
    EXPECT_EQ(b->m_nWaveShown, 1);
    EXPECT_EQ(b->m_nGameLevel, 1);
    EXPECT_EQ(b->m_nUberComboStep, 30);
    EXPECT_EQ(b->m_nKeyCounter, 0);
    EXPECT_TRUE(b->m_bGunReady);
    EXPECT_EQ(b->m_nHpMode, stage ? 3 : 0);
    EXPECT_EQ(b->m_nFourthMode, stage ? 0 : 1);
    EXPECT_EQ(app().m_nStageSel[StageSel::kKind], stage ? 2 : 0);
    EXPECT_EQ(b->m_ptTouch, eng::Vec2(240, 160));
    EXPECT_EQ(b->m_ptSlider, eng::Vec2(150, 160));
    EXPECT_EQ(b->m_strMyRankName, "게스트");
    EXPECT_EQ(intervalOf(ENG_TIMER(HelloWorld::setTime)), 1.0f);
    for (int tag : {286, 287, 288}) EXPECT_NE(b->m_pBgSprite->getChildByTag(tag), nullptr) << tag;
  }
}

TEST_F(SetUpTest, OwnRankingEntryAndNicknamesAreTheSetUpsOwn) {
  std::snprintf(g_pFaceName, sizeof g_pFaceName, "%s", "player one");
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_strNickname, "player one");
  EXPECT_EQ(b->m_strNickname2, "player one");
  EXPECT_EQ(b->m_strNickname3, "player one");
  // Old values are planted first, so that the checks after loadMyScore prove a reset and don't
  // just see what the set-up had left.
  b->m_strMyPictureUrl = "http://pictures/old.jpg";
  b->m_nMyScore = 77;
  b->m_nMyRank = 4;
  b->m_strMyRankName = "someone";
  b->loadMyScore();
  EXPECT_EQ(b->m_strMyPictureUrl, "");
  EXPECT_EQ(b->m_nMyScore, 0);
  EXPECT_EQ(b->m_nMyRank, 1);
  EXPECT_EQ(b->m_strMyRankName, "게스트");
  EXPECT_EQ(b->countFriens(), 0);
}

// Either flag alone is enough. One layer serves all four rows, so the answer has to be worked out
// from the app's flags at the time of the call.
TEST_F(SetUpTest, FriendDataIsTheLinkedFlagElseTheWeaponTest) {
  const struct {
    bool linked, weaponTest, expected;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  for (const auto& c : cases) {
    app().m_bFacebookLinked = c.linked;
    app().m_bWeaponTest = c.weaponTest;
    EXPECT_EQ(b->readFriendData(), c.expected) << c.linked << c.weaponTest;
  }
}

// Here the equipment list is empty and the weapon under test decides what is usable. Weapon 2 goes
// straight into the hand, while 11 and 6 leave weapon 0 there. Testing 7 sets the type to 1, which
// is not among the usable ones, so there is no gun, no sight and no ammunition.
TEST_F(SetUpTest, WeaponTestPlaysEquipByTheWeaponUnderTest) {
  const struct {
    int t;
    int inHand;
    std::vector<int> usable;
    const char* gun;
  } cases[] = {
      {2, 2, {2, 3, 8}, "playscene_ui/weapon_2_0.png"},
      {11, 0, {0, 11, 8}, "playscene_ui/weapon_0_0.png"},
      {6, 0, {0, 3, 6}, "playscene_ui/weapon_0_0.png"},
      {7, 1, {0, 3, 6}, nullptr},
  };
  for (const auto& c : cases) {
    Play play;
    play.weaponTest = true;
    play.testWeapon = c.t;
    play.equipped = {};
    HelloWorld* b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nGunType, c.inHand) << c.t;
    for (int id = 0; id < HelloWorld::kWeapons; ++id) {
      const bool on = std::find(c.usable.begin(), c.usable.end(), id) != c.usable.end();
      EXPECT_EQ(static_cast<bool>(b->m_bWeaponOn[id]), on) << c.t << " weapon " << id;
    }
    if (c.gun) {
      EXPECT_EQ(picture(b->m_pGun), c.gun);
      // Weapon 2 hangs at 80 with the plain sight in this mode, unlike a normal play, where it
      // gets 100 and cross_1.
      EXPECT_FLOAT_EQ(b->m_pGun->getPositionY(), b->m_visibleOrigin.y + b->m_pGun->getContentSize().height / 2 - 80);
      EXPECT_EQ(picture(b->m_pSight), "playscene_ui/cross/cross_0.png");
    } else {
      EXPECT_EQ(b->m_pGun, nullptr);
      EXPECT_EQ(b->m_pSight, nullptr);
      EXPECT_EQ(b->m_nMainAmmo, 0);
      EXPECT_EQ(b->m_nSpecialAmmo, 0);
    }
  }
}

// Tier, magazine and reload levels are held to their ranges one by one: tier 9 shows picture 2,
// magazine level 99 reads the highest record and reload level -3 reads level 0.
TEST_F(SetUpTest, ServerLevelsOutsideTheTableAreClamped) {
  app().m_nWeaponState[WeaponState::kTier][1] = 9;   // tier
  app().m_nWeaponState[WeaponState::kMagazine][1] = 99;  // magazine level
  app().m_nWeaponState[WeaponState::kReload][1] = -3;  // reload level
  // The highest level is looked up in the table, so the test holds when records are added.
  int top = 0;
  for (const auto& r : app().m_vtWeaponInfo)
    if (r.nWeaponId == 1) top = std::max(top, static_cast<int>(r.nLevel));
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(picture(b->m_pGun), "playscene_ui/weapon_1_2.png");
  EXPECT_EQ(b->m_nMagazine[1], app().GetWeaponInfo(1, top)->nMagazine);
  EXPECT_FLOAT_EQ(b->m_fReloadTime[1], app().GetWeaponInfo(1, 0)->fReloadTime);
  EXPECT_EQ(b->m_nMagazine[7], 100);
  EXPECT_EQ(b->m_nBullets[7], 100);
}

TEST_F(SetUpTest, ALevelWithoutARecordFallsBackToTheHighestPresent) {
  int top = 0;
  for (const auto& r : app().m_vtWeaponInfo)
    if (r.nWeaponId == 1) top = std::max(top, static_cast<int>(r.nLevel));
  // Level 1 is removed below. It must not be the highest level itself, or the fallback could not
  // be told from the gap.
  ASSERT_GE(top, 2);
  auto& v = app().m_vtWeaponInfo;
  v.erase(std::remove_if(v.begin(), v.end(), [](const ST_WEAPON_INFO& r) { return r.nWeaponId == 1 && r.nLevel == 1; }),
          v.end());
  app().m_nWeaponState[WeaponState::kMagazine][1] = 1;
  HelloWorld* b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  // The fallback goes to the highest level and not to a neighbour such as level 0.
  EXPECT_EQ(b->m_nMagazine[1], app().GetWeaponInfo(1, top)->nMagazine);
  EXPECT_TRUE(logContains("weapon 1 has no level 1"));
}

TEST_F(SetUpTest, ObserversLiveAsLongAsTheLayer) {
  enterAndSetUp(Play{});
  auto& nc = eng::NotificationCenter::shared();
  ASSERT_EQ(HelloWorld::observedNotices().size(), 21u);
  for (const auto& name : HelloWorld::observedNotices()) EXPECT_EQ(nc.observerCount(name), 1u) << name;
  newScene();
  // The old layer has to be gone before the counts are read, which the null battle() confirms.
  step(2);
  ASSERT_EQ(battle(), nullptr);
  for (const auto& name : HelloWorld::observedNotices()) EXPECT_EQ(nc.observerCount(name), 0u) << name;
  // With no observer left these posts must do nothing; a registration that outlived the layer
  // would call into a destroyed object.
  nc.post("damage10BTG", eng::Payload::ofText("10"));
  nc.post("removeCCNpc", eng::Payload::ofInt(1));
}

}  // namespace
