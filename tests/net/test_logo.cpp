// The logo scene's timeline.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/TavJniUse.h"
#include "engine/Jni.h"
#include "engine/Sprite.h"
#include "net/IntroLayer.h"
#include "net/StartScene.h"
#include "support/CoreFixture.h"

namespace {

class LogoTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    SetJavaClassPaths();
    app().m_bSfxOn = true;
  }
  // Null when the child found for 0 is not a StartScene, so the tests use it both to reach the
  // scene and to see that it has gone.
  StartScene* logo() { return dynamic_cast<StartScene*>(FindSceneChild(0)); }
  bool hasPicture(const char* picture) {
    if (!logo()) return false;
    for (eng::Node* n : logo()->getChildren())
      if (auto* s = dynamic_cast<eng::Sprite*>(n); s && s->getPicture() == picture) return true;
    return false;
  }
  // Counts over the whole call record without clearing it, so a second showing of the scene takes
  // the total from 1 to 2.
  size_t jingles() {
    const auto& calls = audioCalls();
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
      return c.find("crennick") != std::string::npos;
    }));
  }
  size_t adRequests() {
    size_t n = 0;
    for (const auto& c : eng::jni::calls()) n += c.find("callLoadInterstitialAds") != std::string::npos;
    return n;
  }
};

TEST_F(LogoTest, RunsItsTimelineAndOpensTheTitle) {
  setScene(StartScene::scene());
  EXPECT_EQ(adRequests(), 1u);
  EXPECT_TRUE(hasPicture("Logo/Images/Orvane CI.png"));
  ASSERT_NE(logo(), nullptr);
  EXPECT_EQ(logo()->getChildren().front()->getZOrder(), 0);
  EXPECT_STREQ(logo()->getChildren().front()->className(), "LayerColor");

  // The stops are placed about half a tick away from the events, so frame rounding cannot carry an
  // event across one. The picture comes between 3.45 and 3.55 s, the second tick between 3.65 and
  // 3.75 s, and the 21st between 5.55 and 5.65 s.
  runFor(3.45f);
  EXPECT_FALSE(hasPicture("Logo/Images/logo.png"));
  runFor(0.1f);  // 3.55 s
  EXPECT_TRUE(hasPicture("Logo/Images/logo.png"));
  runFor(0.1f);  // 3.65 s: first tick only
  EXPECT_EQ(jingles(), 0u);
  runFor(0.1f);  // 3.75 s: the jingle on the second tick
  EXPECT_EQ(jingles(), 1u);

  runFor(1.8f);  // 5.55 s: 20 ticks
  EXPECT_EQ(logo()->tickB(), 9);
  runFor(0.1f);  // 5.65 s: the 21st tick starts the fade and stops the tick
  EXPECT_EQ(logo()->tickB(), 10);
  EXPECT_FALSE(logo()->isScheduled(ENG_TIMER(StartScene::setTime)));
  runFor(1.4f);  // 7.05 s
  EXPECT_NE(logo(), nullptr);
  EXPECT_EQ(logo()->tickB(), 10);
  // This reaches 7.15 s, and the extra step gives the scene change a frame to take effect before
  // the children are looked up.
  runFor(0.1f);
  step();
  EXPECT_EQ(logo(), nullptr);
  EXPECT_NE(dynamic_cast<IntroLayer*>(FindSceneChild(1)), nullptr);
  EXPECT_EQ(jingles(), 1u);
}

TEST_F(LogoTest, EnteringAgainRepeatsTheWholeSequence) {
  setScene(StartScene::scene());
  // 7.3 s lies beyond the 7.15 s at which the title is open in the test above.
  runFor(7.3f);
  ASSERT_NE(dynamic_cast<IntroLayer*>(FindSceneChild(1)), nullptr);
  director().replaceScene(StartScene::scene());
  step();
  ASSERT_NE(logo(), nullptr);
  EXPECT_EQ(adRequests(), 2u);
  runFor(7.3f);
  EXPECT_NE(dynamic_cast<IntroLayer*>(FindSceneChild(1)), nullptr);
  EXPECT_EQ(jingles(), 2u);
}

}  // namespace
