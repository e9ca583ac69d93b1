// The mailbox waiting for its gift list (5/0) or a collected gift (5/1), answered with
// arbitrary bytes through the real socket, frame layer and dispatcher.
#include "engine/TableView.h"
#include "fuzz/scene_fuzz.h"
#include "lobby/CCsceneMailBox.h"

namespace {
using Box = CCsceneMailBox;
using scenefuzz::Harness;

Box* box() { return dynamic_cast<Box*>(FindSceneChild(Box::kTagLayer)); }

// One gift from the development server's welcome mail.
std::string oneGift() {
  return scenefuzz::makeFrame(5, 0, [](CPacket& p) {
    p.SPacket<uint8_t>(1);
    p.SPacket<int32_t>(101);
    p.SPacket<uint8_t>(2);
    p.SPacket<uint8_t>(0);
    p.SPacket<int32_t>(500);
    p.SPText8("Zed");
    p.SPText16("Welcome gold");
  });
}

eng::Node* collectButton() {
  auto* table = box() ? dynamic_cast<eng::TableView*>(box()->getChildByTag(Box::kTagTable)) : nullptr;
  eng::TableViewCell* cell = table ? table->cellAtIndex(0) : nullptr;
  return scenefuzz::menuItem(cell, Box::kTagRowMenu, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const scenefuzz::Input in = scenefuzz::split(data, size);
  Harness& h = Harness::shared();
  h.begin();
  eng::Director::shared().runWithScene(Box::scene());
  driver::step();
  h.expectSent("5/0");
  if (in.wait & 1) {
    h.serve(oneGift());
    scenefuzz::press(collectButton());
    h.expectSent("5/1");
  }
  h.answer(in);
  h.expectUsable("the mailbox", Box::kTagLayer);
  h.end();
  return 0;
}
