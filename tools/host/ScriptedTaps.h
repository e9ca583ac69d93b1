#pragma once
// Scripted taps for runs without a person: "--tap L/M/I" taps item I of the menu tagged
// M on the layer tagged L (the first such menu below the layer, so row buttons of a
// table count too), once that item is on screen; taps run in the given order. A step
// can also be an action (a report of the Java side, entering a battle), taken once the
// layer it is meant for runs.
// The host also reports every scene it passes and can stop at a layer class once
// every step is done.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/TreeDump.h"
#include "MenuTap.h"

namespace host {

class ScriptedTaps {
 public:
  // "L/M/I"; false when the text is not three numbers.
  bool add(const char* text) {
    int layer = 0, menu = 0, item = 0;
    char tail = 0;
    if (std::sscanf(text, "%d/%d/%d%c", &layer, &menu, &item, &tail) != 3 || item < 0) return false;
    addTap(layer, menu, item);
    return true;
  }
  void addTap(int layer, int menu, int item) {
    Tap t;
    t.layer = layer;
    t.menu = menu;
    t.item = item;
    taps_.push_back(t);
  }
  // A step that calls `report` once a layer tagged `layer` runs; `name` says what it did.
  void addStep(int layer, std::function<void()> report, std::string name) {
    Tap t;
    t.layer = layer;
    t.report = std::move(report);
    t.name = std::move(name);
    taps_.push_back(std::move(t));
  }
  void stopAt(const std::string& layerClass) { stopAt_ = layerClass; }
  // Prints the scene tree each tap acts on, just before the tap.
  void dumpBeforeTaps(bool on) { dumpTaps_ = on; }

  // Once a frame: reports a new scene, and queues the next tap when its item is there.
  void onFrame() {
    eng::Director& d = eng::Director::shared();
    eng::Scene* scene = d.getRunningScene();
    eng::Node* layer = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    if (layer && layer != lastLayer_) {
      lastLayer_ = layer;
      std::printf("host: scene %s (layer tag %d) at %.2f s\n", layer->className(), layer->getTag(), d.getTotalTime());
      std::fflush(stdout);
    }
    if (layer && stopFrame_ == 0 && next_ >= taps_.size() && !stopAt_.empty() && stopAt_ == layer->className())
      stopFrame_ = d.getFrameCount() + 60;
    if (next_ >= taps_.size() || !scene || d.getFrameCount() < waitUntil_) return;
    const Tap& t = taps_[next_];
    eng::Node* owner = scene->getChildByTag(t.layer);
    if (t.report) {
      if (!owner) return;
      t.report();
      std::printf("host: %s\n", t.name.c_str());
      ++next_;
      waitUntil_ = d.getFrameCount() + 6;
      return;
    }
    auto* menu = owner ? findMenu(owner, t.menu) : nullptr;
    auto* item = dynamic_cast<eng::MenuItem*>(tappableItem(menu, t.item));
    if (!item) return;
    const eng::Rect r = item->rect();
    const eng::Vec2 p = menu->convertToWorldSpace(eng::Vec2(r.midX(), r.midY()));
    tapItem(menu, t.item, dumpTaps_);
    std::printf("host: tap %d/%d/%d at (%.1f, %.1f), %.2f s\n", t.layer, t.menu, t.item, p.x, p.y, d.getTotalTime());
    ++next_;
    waitUntil_ = d.getFrameCount() + 6;  // let the tap land before looking for the next item
  }
  // The stop class was reached a second ago.
  bool done() const { return stopFrame_ != 0 && eng::Director::shared().getFrameCount() >= stopFrame_; }
  // A stop class was asked for and the run ended before it ran.
  bool stopMissed() const { return !stopAt_.empty() && stopFrame_ == 0; }

 private:
  struct Tap {
    int layer = 0, menu = 0, item = 0;
    std::function<void()> report;
    std::string name;
  };
  std::vector<Tap> taps_;
  size_t next_ = 0;
  unsigned long long waitUntil_ = 0;
  unsigned long long stopFrame_ = 0;
  std::string stopAt_;
  bool dumpTaps_ = false;
  eng::Node* lastLayer_ = nullptr;
};

}  // namespace host
