/*
 * Tests how a friend's picture is found on disk, downloaded when absent, or refused because of its
 * id. A local TLS server supplies the picture, which is kept as the id plus ".jpg" in the writable
 * directory. Log lines tell whether a download took place, so tests that load more than once clear
 * the log in between.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ProfileSprite.h"
#include "core/Util.h"
#include "TlsServerFixture.h"

namespace {

class ProfileSpriteTest : public TlsServerFixture {
 protected:
  void writePicture(const std::string& name) {
    // The stream is a temporary, so the file is closed and complete at the end of this statement.
    std::ofstream(writableDir() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(TlsTestServer::kJpeg), sizeof TlsTestServer::kJpeg);
  }
};

TEST_F(ProfileSpriteTest, AnExistingPictureIsShownWithoutDownload) {
  writePicture("friend_1.jpg");
  // The address leads to no picture, so a sprite can only come from the file on disk.
  eng::Sprite* s = loadProfileSprite("friend_1", server_->url("/missing").c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->getScaleX(), 1.2f);
  EXPECT_FLOAT_EQ(s->getScaleY(), 1.2f);
  EXPECT_EQ(s->getContentSize(), eng::Size(32, 24));  // 64 x 48 pixels at scale 2
  EXPECT_FALSE(logContains("File not found"));
  EXPECT_FALSE(logContains("curl post"));
}

TEST_F(ProfileSpriteTest, AMissingPictureIsDownloadedAndADeletedOneAgain) {
  const std::string url = server_->url("/pic.jpg");
  ASSERT_NE(loadProfileSprite("1234567890", url.c_str()), nullptr);
  EXPECT_TRUE(logContains("File not found"));
  EXPECT_TRUE(eng::files::exists(writableDir() + "1234567890.jpg"));

  // Without this, the "curl post" line of the first download would fail the check below.
  clearLog();
  ASSERT_NE(loadProfileSprite("1234567890", url.c_str()), nullptr);
  EXPECT_FALSE(logContains("curl post"));

  // Only the file is removed. The new download shows that the file on disk decides, not a picture
  // loaded earlier.
  std::remove((writableDir() + "1234567890.jpg").c_str());
  ASSERT_NE(loadProfileSprite("1234567890", url.c_str()), nullptr);
  EXPECT_TRUE(logContains("curl post"));
}

TEST_F(ProfileSpriteTest, AFailedDownloadShowsNoPicture) {
  EXPECT_EQ(loadProfileSprite("friend-2", server_->url("/missing").c_str()), nullptr);
  EXPECT_TRUE(logContains("bRet = return false"));
  EXPECT_TRUE(logContains("csProfileImg = return false"));
  // A failed download must leave no file, since an existing one would be taken as the picture next
  // time.
  EXPECT_FALSE(eng::files::exists(writableDir() + "friend-2.jpg"));
}

TEST_F(ProfileSpriteTest, UnsafeIdsAreRefusedWithoutDownload) {
  const std::string url = server_->url("/pic.jpg");
  // 65 characters is one more than the longest accepted id, the 64 checked at the end.
  const std::string tooLong(65, 'a');
  const char* ids[] = {"", "..", "../evil", "a/b", "a\\b", "a.b", "id with space", tooLong.c_str(), nullptr};
  for (const char* id : ids) {
    clearLog();
    EXPECT_EQ(loadProfileSprite(id, url.c_str()), nullptr) << (id ? id : "null");
    EXPECT_TRUE(logContains("refused profile id")) << (id ? id : "null");
    EXPECT_FALSE(logContains("curl post")) << (id ? id : "null");
  }
  // None of the refused ids may have left a file behind.
  EXPECT_TRUE(std::filesystem::is_empty(writableDir()));
  EXPECT_TRUE(isSafeProfileId(std::string(64, 'Z').c_str()));
  EXPECT_TRUE(isSafeProfileId("A-z_09"));
}

}  // namespace
