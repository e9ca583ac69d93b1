// The stage select waiting for its friends' ranking (3/1) or a stage opening (3/2), answered
// with arbitrary bytes through the real socket, frame layer and dispatcher.
#include "fuzz/scene_fuzz.h"
#include "stage/CCsceneStageScene.h"

namespace {
using Stage = CCsceneStageScene;
using scenefuzz::Harness;

Stage* layer() { return dynamic_cast<Stage*>(FindSceneChild(Stage::kTagLayer)); }
eng::Node* itemOf(int menuTag, size_t index) { return scenefuzz::menuItem(layer(), menuTag, index); }

// A new player on stage 1-1 with medals enough to open 1-2.
void openScene(GameApp& app) {
  app.m_nTicket = 5;
  app.m_nUserData[UserData::kMedals] = 20;
  ST_STAGE_INFO s{};
  s.nOpen = 1, s.nStage = 1, s.nCost = 1, s.nStarValue = 1000;
  app.m_vtStage[0].assign(1, s);
  app.m_nStageSel[StageSel::kCode] = 1;
  eng::Director::shared().runWithScene(Stage::scene());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  GameApp& app = h.begin();
  openScene(app);
  h.expectSent("3/1");
  if (in.wait & 1) {
    // Selects the locked 1-2 and confirms its opening with medals.
    h.serve(scenefuzz::makeFrame(3, 1, [](CPacket& p) { p.SPacket<uint8_t>(0); }));
    eng::Menu* stages = layer() ? dynamic_cast<eng::Menu*>(layer()->getChildByTag(Stage::kTagStageMenu)) : nullptr;
    scenefuzz::press(stages ? stages->getChildByTag(2) : nullptr);
    driver::step();
    scenefuzz::press(itemOf(Stage::kTagInfoMenu, Stage::kItemUse));
    driver::step();
    scenefuzz::press(itemOf(Stage::kTagPopupMenu, 1));
    driver::step();
    h.expectSent("3/2");
  }
  h.answer(in);
  h.expectUsable("the stage select", Stage::kTagLayer);
  h.end();
  return 0;
}
