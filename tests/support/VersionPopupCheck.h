#pragma once
// The version popup every menu scene carries: no overlay, frame 42 at the centre,
// text 35 in 43 and its OK alone in menu 44, above every other node.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"

// The popup's OK button, after checking the popup's nodes; null when it is not there.
inline eng::MenuItem* checkVersionPopup(eng::Layer* layer) {
  if (!layer) return nullptr;
  eng::Node* frame = layer->getChildByTag(42);
  auto* text = dynamic_cast<eng::Label*>(layer->getChildByTag(43));
  auto* menu = dynamic_cast<eng::Menu*>(layer->getChildByTag(44));
  EXPECT_NE(frame, nullptr);
  EXPECT_NE(text, nullptr);
  EXPECT_NE(menu, nullptr);
  if (!frame || !text || !menu) return nullptr;
  EXPECT_EQ(frame->getZOrder(), 1000010);
  EXPECT_EQ(frame->getPosition(), eng::Vec2(240, 160));
  EXPECT_EQ(text->getZOrder(), 1500000010);
  EXPECT_EQ(menu->getZOrder(), 1500000010);
  const char* expected = GameApp::shared() ? GameApp::shared()->GetTextData(35) : nullptr;
  EXPECT_EQ(text->getString(), std::string(expected ? expected : ""));
  EXPECT_FALSE(text->getString().empty());
  if (menu->getChildren().size() != 1) return nullptr;
  return dynamic_cast<eng::MenuItem*>(menu->getChildren().front());
}

// How often the popup buttons' sound was played, among the audio calls.
inline size_t versionOkSounds(const std::vector<std::string>& audioCalls) {
  return static_cast<size_t>(
      std::count(audioCalls.begin(), audioCalls.end(), "playEffect sound/ui/EFF_UI_Button_OK.ogg"));
}

// A fixture with the check of the whole popup: shown by `show`, its nodes, and its OK
// playing the button sound and ending the process with status 0.
template <class Fixture>
class WithVersionPopup : public Fixture {
 protected:
  void expectVersionPopupEndsTheProcess(eng::Layer* layer, const std::function<void()>& show) {
    show();
    eng::MenuItem* ok = checkVersionPopup(layer);
    ASSERT_NE(ok, nullptr);
    const size_t exits = this->exitCodes().size();
    const size_t sounds = versionOkSounds(this->audioCalls());
    this->tapItem(ok);
    ASSERT_EQ(this->exitCodes().size(), exits + 1);
    EXPECT_EQ(this->exitCodes().back(), 0);
    EXPECT_EQ(versionOkSounds(this->audioCalls()), sounds + 1);
  }
};
