// The lending friend's picture name: only safe file names are kept.
#include "support/BattleFixture.h"

namespace {

class FriendTest : public BattleFixture {};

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
