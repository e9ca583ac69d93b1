// The top-up scene waiting for its catalogue (6/0) or a purchase with medals (6/1),
// answered with arbitrary bytes through the real socket, frame layer and dispatcher.
#include "fuzz/scene_fuzz.h"
#include "shop/CCsceneCharge.h"
#include "shop/ChargePurchase.h"

namespace {
using Scene = CCsceneCharge;
using scenefuzz::Harness;

Scene* topUp() { return dynamic_cast<Scene*>(FindSceneChild(Scene::kTagLayer)); }

// The development server's catalogue: two products a list.
std::string catalogue() {
  return scenefuzz::makeFrame(6, 0, [](CPacket& p) {
    for (uint8_t list = 0; list < 3; ++list) {
      p.SPacket(list);
      p.SPacket<uint8_t>(2);
      for (uint8_t slot = 0; slot < 2; ++slot) {
        p.SPacket<uint8_t>(static_cast<uint8_t>(list * 10 + slot + 1));
        p.SPacket(slot);
        p.SPText8("Product");
        p.SPacket<int32_t>(5);
        p.SPacket<int32_t>(1);
      }
    }
  });
}

eng::Node* product(int tab, size_t slot) {
  eng::Node* panel = topUp() ? topUp()->getChildByTag(Scene::kTagPanel + tab) : nullptr;
  return scenefuzz::menuItem(panel, Scene::kTagProducts + tab, slot);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  GameApp& app = h.begin();
  charge::clearHeldReports();
  app.m_nUserData[UserData::kMedals] = 50;
  app.m_nChargeTab = (in.wait >> 1) % 2;  // energy or gold
  eng::Director::shared().runWithScene(Scene::scene());
  driver::step();
  h.expectSent("6/0");
  if (in.wait & 1) {
    h.serve(catalogue());
    scenefuzz::press(product(app.m_nChargeTab, 0));
    scenefuzz::press(scenefuzz::menuItem(topUp(), 3243, 1));  // OK
    h.expectSent("6/1");
  }
  h.answer(in);
  h.expectUsable("the top-up", Scene::kTagLayer);
  h.end();
  return 0;
}
