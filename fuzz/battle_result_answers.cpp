// The battle's result screens waiting for their answers (the stage score post 4/0, the
// endless score post 4/3, the review 4/4 and the result shop's item 4/2), answered with
// arbitrary bytes through the real socket, frame layer and dispatcher.
#include "battle/HelloWorld.h"
#include "engine/Label.h"
#include "fuzz/scene_fuzz.h"
#include "tools/host/BattleEntry.h"

namespace {
using scenefuzz::Harness;

constexpr int kTagResultItemCount = 2472;
constexpr size_t kResultBuyButton = 5;
constexpr int kStartSeconds = 3;

HelloWorld* battle() { return FindSceneLayer<HelloWorld>(kTagBattleLayer); }

// Enters a stage play of 1-2 or an endless play as the shop's game start hands it over,
// through the briefing when there is one.
HelloWorld* enter(GameApp& app, bool stageMode) {
  app.m_nUserData[UserData::kTutorialDone] = 1;
  for (int flag : UserData::kGuideFlags) app.m_nUserData[flag] = 1;
  app.m_vtStage[0].assign(2, ST_STAGE_INFO{});
  host::BattleChoice choice;
  choice.wanted = true;
  choice.stageMode = stageMode;
  choice.stage = 2;
  choice.weapons = {{0, 0}};
  host::enterBattle(choice);
  driver::step(kStartSeconds * 60);
  if (stageMode) {
    scenefuzz::press(scenefuzz::menuItem(battle(), HelloWorld::kTagMissionMenu, 0));
    driver::step(kStartSeconds * 60);
  }
  return battle();
}

struct Wait {
  const char* request;
  bool stageMode;
  int polls;  // until the request leaves
  void (*setUp)(HelloWorld*);
};
const Wait kWaits[] = {
    {"4/0", true, 60,
     [](HelloWorld* b) {
       // Both missions cleared: only a won stage is posted.
       for (auto& mission : b->m_stageMission) mission.m_nCleared = 1;
       b->m_nKillScore = 4990;
       b->endStage();
     }},
    {"4/3", false, 10, [](HelloWorld* b) { b->runBTGdie_EndBack2(nullptr); }},
    {"4/4", false, 10,
     [](HelloWorld* b) {
       GameApp::shared()->m_nUserData[UserData::kReviewed] = 0;
       b->showReviewPopup();
       auto* menu = dynamic_cast<eng::Menu*>(b->getChildByTag(500000004));
       if (menu && !menu->getChildren().empty()) scenefuzz::press(menu->getChildren().front());  // OK
     }},
    {"4/2", false, 10,
     [](HelloWorld* b) {
       // The result screen's item count, which the menu's purchase updates.
       auto* count = eng::LabelAtlas::create("0", "shop/shop_number.png", 10, 14, '0');
       count->setVisible(false);
       b->addChild(count, 21, kTagResultItemCount);
       b->m_nResultItem = 2;
       b->showReseultShopMenu();
       GameApp::shared()->m_nUserData[UserData::kGold] = 100000;
       scenefuzz::press(scenefuzz::menuItem(b, HelloWorld::kTagResultMenu, kResultBuyButton));
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  GameApp& app = h.begin();
  const Wait& w = kWaits[in.wait % (sizeof kWaits / sizeof kWaits[0])];
  HelloWorld* b = enter(app, w.stageMode);
  if (!b) std::abort();
  b->m_bSpawnOn = false;
  h.sent();
  w.setUp(b);
  h.expectSent(w.request, w.polls);
  h.answer(in);
  h.expectUsable("the battle result", kTagBattleLayer, {kLoadingIconTag, HelloWorld::kTagReviewIcon});
  h.end();
  return 0;
}
