// The friend's magazine support: one refill per play, none in a linked or a
// weapon-test play; and the lending friend's picture name.
#include "support/BattleFixture.h"

namespace {

class FriendTest : public BattleFixture {
 protected:
  // Empties the weapon in hand and its pool, then taps the fire button.
  void fireDry(HelloWorld *b) {
    b->m_nMainAmmo = 0;
    b->m_nBullets[b->m_nGunType] = 0;
    const eng::Vec2 button = worldCentre(b->m_pFireButton);
    touchDown(button);
    touchUp(button);
  }
};

TEST_F(FriendTest, SupportRefillsOncePerPlayAndNeverInLinkedOrWeaponTestPlays) {
  const struct {
    const char *what;
    bool linked, weaponTest;
    bool support;
  } rows[] = {
      {"booked", false, false, true},
      {"linked account", true, false, false},
      {"weapon test", false, true, false},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    Play play;
    play.equipped = {0};
    play.linked = r.linked;
    play.weaponTest = r.weaponTest;
    play.testWeapon = 0;
    putStageScript(play.world, play.stage, {{{0, 30000, 1}}});
    app().m_bFriendMagazine = true;  // booked in the shop
    HelloWorld *b = enterAndSetUp(play);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->m_nGunType, 0);
    const int pool = b->m_nFireCount[0] * b->m_nMagazine[0];
    ASSERT_GT(pool, 0);

    fireDry(b);
    EXPECT_EQ(b->m_bFireBlocked, r.support);
    EXPECT_EQ(app().m_bFriendMagazine, !r.support) << "only a support that starts uses the booking";
    runFor(2.0f);
    EXPECT_FALSE(b->m_bFireBlocked);
    EXPECT_EQ(b->m_nMainAmmo, r.support ? pool : 0);
    EXPECT_EQ(b->m_nBullets[0], r.support ? b->m_nMagazine[0] : 0);

    fireDry(b);  // dry again in the same play
    EXPECT_FALSE(b->m_bFireBlocked);
    runFor(2.0f);
    EXPECT_EQ(b->m_nMainAmmo, 0) << "one refill per play";
  }
}

TEST_F(FriendTest, PictureNameTakesOnlySafeFileNames) {
  HelloWorld *b = enterAndSetUp(Play{});
  ASSERT_NE(b, nullptr);
  const struct {
    std::string url;
    std::string file;
    bool refused;
  } cases[] = {
      {"http://a/b", "", false},  // shorter than 11: no name is taken
      {"http://pictures.example/u/friend_01-x", "friend_01-x", false},
      {"http://pictures.example/u/face.jpg", "", true},
      {"http://pictures.example/u/..", "", true},
      {"http://pictures.example/u/", "", true},
      {"http://pictures.example/u/a%2F..%2Fsave", "", true},
      {"http://pictures.example/u/" + std::string(65, 'a'), "", true},
      {"http://pictures.example/u/" + std::string(64, 'a'), std::string(64, 'a'), false},
  };
  for (const auto &c : cases) {
    clearLog();
    b->callMagazineSupportImg(c.url);
    EXPECT_EQ(b->m_strFriendMagUrl, c.url);
    EXPECT_EQ(b->m_strFriendMagFile, c.file) << c.url;
    EXPECT_EQ(logContains("refused picture file name"), c.refused) << c.url;
  }
}

}  // namespace
