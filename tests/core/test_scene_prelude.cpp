// The start the scenes' layers share and the pictures most of them stand on.
#include <gtest/gtest.h>

#include "core/Popup.h"
#include "core/ScenePrelude.h"
#include "engine/Notification.h"
#include "support/EngineFixture.h"

namespace {

// A layer with the clock and notice handlers every scene has.
class Scene : public eng::Layer {
 public:
  // The layer is autoreleased, so it has to be added to a scene to stay alive, as SetUp does.
  static Scene* create() { return eng::autoreleased(new Scene()); }
  // Counts calls and ignores the elapsed time, so the test sees the number of ticks.
  void setTime(float) { ++seconds; }
  void pauseGameSceneNotification(const eng::Payload&) { ++pauses; }
  void resumeGameSceneNotification(const eng::Payload&) { ++resumes; }
  int seconds = 0, pauses = 0, resumes = 0;
};

class ScenePreludeTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    layer = Scene::create();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    setScene(scene);
  }
  Scene* layer = nullptr;
};

TEST_F(ScenePreludeTest, StartTagsTakesTheBackKeyTicksEachSecondAndHearsPauseAndResume) {
  startScene(layer, 14);
  EXPECT_EQ(layer->getTag(), 14);
  EXPECT_TRUE(layer->isKeypadEnabled());
  EXPECT_TRUE(layer->isScheduled(ENG_TIMER(Scene::setTime)));
  // Ticks fall after one and two seconds and none at the start, which gives 2. The extra 0.05
  // seconds keeps rounding of the frame times from losing the second one.
  runFor(2.05f);
  EXPECT_EQ(layer->seconds, 2);
  auto& nc = eng::NotificationCenter::shared();
  // No frame runs between posting and checking, so the handlers must be called within post()
  // itself.
  nc.post("pauseGameScene");
  nc.post("resumeGameScene");
  nc.post("resumeGameScene");
  EXPECT_EQ(layer->pauses, 1);
  EXPECT_EQ(layer->resumes, 2);
}

TEST_F(ScenePreludeTest, BackdropPicturesKeepTheirTagsZAndPlaceInOrder) {
  addSceneBackground(layer, 1);
  addWindowFrame(layer, "stage/stage_frame.png", 7);
  addSceneOverlay(layer, 41);
  addScenePopupFrame(layer, "setting/popup_setting_frame.png");
  const auto& kids = layer->getChildren();
  // The loop below indexes want by child position, so a different number of children has to stop
  // the test here.
  ASSERT_EQ(kids.size(), 4u);
  // Listed in the order the parts were added. The background and window frame sit at the centre of
  // the visible area, the overlay and popup frame at a fixed 240, 160, and the popup frame keeps
  // the untagged value -1.
  const struct {
    int tag;
    eng::Vec2 at;
  } want[] = {{1, visibleCentre()}, {7, visibleCentre()}, {41, {240, 160}}, {-1, {240, 160}}};
  for (size_t i = 0; i < kids.size(); ++i) {
    EXPECT_EQ(kids[i]->getTag(), want[i].tag) << i;
    EXPECT_EQ(kids[i]->getZOrder(), 2) << i;
    EXPECT_EQ(kids[i]->getPosition(), want[i].at) << i;
  }
}

}  // namespace
