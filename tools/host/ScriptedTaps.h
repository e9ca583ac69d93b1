#pragma once
// Scripted taps for runs without a person: "--tap L/M/I" taps item I of the menu tagged
// M on the layer tagged L (or below it), once that item is on screen; taps run in the given order.
// The host also reports every scene it passes and can stop at a layer class.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"

namespace host {

class ScriptedTaps {
 public:
  // "L/M/I"; false when the text is not three numbers.
  bool add(const char* text) {
    Tap t;
    char tail = 0;
    if (std::sscanf(text, "%d/%d/%d%c", &t.layer, &t.menu, &t.item, &tail) != 3 || t.item < 0) return false;
    taps_.push_back(t);
    return true;
  }
  void stopAt(const std::string& layerClass) { stopAt_ = layerClass; }

  // Once a frame: reports a new scene, and queues the next tap when its item is there.
  void onFrame() {
    eng::Director& d = eng::Director::shared();
    eng::Scene* scene = d.getRunningScene();
    eng::Node* layer = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    if (layer && layer != lastLayer_) {
      lastLayer_ = layer;
      std::printf("host: scene %s (layer tag %d) at %.2f s\n", layer->className(), layer->getTag(), d.getTotalTime());
      std::fflush(stdout);
      if (!stopAt_.empty() && stopAt_ == layer->className()) stopFrame_ = d.getFrameCount() + 60;
    }
    if (next_ >= taps_.size() || !scene || d.getFrameCount() < waitUntil_) return;
    const Tap& t = taps_[next_];
    eng::Node* owner = scene->getChildByTag(t.layer);
    eng::Menu* menu = owner ? findMenu(owner, t.menu) : nullptr;
    if (!menu || !menu->isVisible() || !menu->isEnabled() || static_cast<size_t>(t.item) >= menu->getChildren().size())
      return;
    auto* item = dynamic_cast<eng::MenuItem*>(menu->getChildren()[static_cast<size_t>(t.item)]);
    if (!item || !item->isVisible() || !item->isEnabled()) return;
    const eng::Rect r = item->rect();
    const eng::Vec2 p = menu->convertToWorldSpace(eng::Vec2(r.midX(), r.midY()));
    d.queueTouchBegan(p);
    d.queueTouchEnded(p);
    std::printf("host: tap %d/%d/%d at (%.1f, %.1f)\n", t.layer, t.menu, t.item, p.x, p.y);
    ++next_;
    waitUntil_ = d.getFrameCount() + 6;  // let the tap land before looking for the next item
  }
  // The stop class was reached a second ago.
  bool done() const { return stopFrame_ != 0 && eng::Director::shared().getFrameCount() >= stopFrame_; }

 private:
  // The layer's menu with the tag, or one deeper down (a menu inside a table cell).
  static eng::Menu* findMenu(eng::Node* node, int tag) {
    if (auto* direct = dynamic_cast<eng::Menu*>(node->getChildByTag(tag))) return direct;
    for (eng::Node* child : node->getChildren())
      if (eng::Menu* deeper = findMenu(child, tag)) return deeper;
    return nullptr;
  }
  struct Tap {
    int layer = 0, menu = 0, item = 0;
  };
  std::vector<Tap> taps_;
  size_t next_ = 0;
  unsigned long long waitUntil_ = 0;
  unsigned long long stopFrame_ = 0;
  std::string stopAt_;
  eng::Node* lastLayer_ = nullptr;
};

}  // namespace host
