// Ending the director lets go of everything the engine holds, so a process exits clean.
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

std::vector<std::string> g_events;

class EndProbe : public Scene {
 public:
  static EndProbe* create(bool endsInTimer) {
    auto* s = new EndProbe();
    s->endsInTimer = endsInTimer;
    return autoreleased(s);
  }
  ~EndProbe() override { g_events.push_back("destroyed"); }
  void onExit() override {
    g_events.push_back("exit");
    Scene::onExit();
  }
  void tick(float) {
    g_events.push_back("tick");
    if (endsInTimer) {
      Director::shared().end();
      g_events.push_back(isRunning() ? "still here" : "gone");
    }
  }
  bool endsInTimer = false;
};

class DirectorEndTest : public EngineFixture {};

TEST_F(DirectorEndTest, EndLetsGoOfScenesTimersAndPictures) {
  for (bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "ended by a timer inside a frame" : "ended between frames");
    director().reset();
    g_events.clear();
    TextureCache::shared().registerImageSize("a.png", 8, 8);
    EndProbe* s = EndProbe::create(inFrame);
    s->addChild(Sprite::create("a.png"));
    director().runWithScene(s);
    const std::string key = files::assetPath("a.png");
    ASSERT_NE(TextureCache::shared().textureForKey(key), nullptr);
    if (inFrame) {
      s->schedule(ENG_TIMER(EndProbe::tick));
      step();  // the scene outlives the call-back that ends the game, not the frame
      EXPECT_EQ(g_events, (std::vector<std::string>{"tick", "still here", "exit", "destroyed"}));
    } else {
      director().replaceScene(Scene::create());  // a pending scene goes as well
      director().end();
      EXPECT_EQ(g_events, (std::vector<std::string>{"exit", "destroyed"}));
    }
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(TextureCache::shared().textureForKey(key), nullptr);
    step(3);  // nothing runs any more
    EXPECT_EQ(g_events.back(), "destroyed");
  }
}

}  // namespace
