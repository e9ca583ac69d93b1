// The shop waiting for one of its answers (game start 2/4, HP level-up 2/5, item 4/2,
// weapon purchase 2/6, equip 2/7), answered with arbitrary bytes through the real socket,
// frame layer and dispatcher.
#include "fuzz/scene_fuzz.h"
#include "shop/CCSceneStore.h"

namespace {
using S = CCSceneStore;
using scenefuzz::Harness;

S* shop() { return dynamic_cast<S*>(FindSceneChild(S::kTagLayer)); }
void press(size_t index, int menuTag = S::kTagMenu) { scenefuzz::press(scenefuzz::menuItem(shop(), menuTag, index)); }
// The weapon popup's action button (buy or equip).
void pressAction() {
  auto* m = shop() ? dynamic_cast<eng::Menu*>(shop()->getChildByTag(S::kTagPopupMenu)) : nullptr;
  if (m && !m->getChildren().empty()) scenefuzz::press(m->getChildren().back());
}

// A player with the first main and secondary weapons, play energy and money for everything.
void prepare(GameApp& app) {
  app.m_nTicket = 5;
  app.m_nUserData[UserData::kGold] = 100000;
  app.m_nUserData[UserData::kMedals] = 999;
  app.m_nStageSel[StageSel::kCost] = 1;
  app.m_nHpLevel = 10;
  for (int id : {0, 3}) app.m_nWeaponState[WeaponState::kOwned][id] = app.m_nWeaponState[WeaponState::kEquipped][id] = 1;
}

struct Wait {
  const char* request;
  void (*setUp)(GameApp&);
};
const Wait kWaits[] = {
    {"2/4", [](GameApp&) { press(S::kItemStart); }},
    {"2/5", [](GameApp&) { press(S::kItemLevelUpHp); }},
    {"4/2",
     [](GameApp&) {
       shop()->selectedItemMenu(3);
       press(S::kItemBuy);
     }},
    {"2/6",
     [](GameApp&) {
       press(S::kItemChangeMain);
       shop()->UIButtonTableViewWeaponCallback(1);
       pressAction();
     }},
    {"2/7",
     [](GameApp& app) {
       app.m_nWeaponState[WeaponState::kOwned][1] = 1;
       press(S::kItemChangeMain);
       shop()->UIButtonTableViewWeaponCallback(1);
       pressAction();
     }},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  GameApp& app = h.begin();
  prepare(app);
  eng::Director::shared().runWithScene(S::scene());
  driver::step();
  h.sent();
  const Wait& w = kWaits[in.wait % (sizeof kWaits / sizeof kWaits[0])];
  w.setUp(app);
  h.expectSent(w.request);
  h.answer(in);
  h.expectUsable("the shop", S::kTagLayer);
  h.end();
  return 0;
}
