#pragma once
// Play energy ("bullets"): the once-a-second recharge step every scene runs, and
// the five-icon bar with its countdown that the lobby, stage select and shop show.
#include <string>

namespace eng {
class Layer;
}

// Counts the server's countdown down below five and recomputes the icon flags
// and the count above five in the application object. Adds no play energy.
void updateBulletRecharge();

class BulletBar {
 public:
  static constexpr int kFirstIconTag = 2552;
  static constexpr int kLabelTag = 2450;
  static constexpr const char* kIcon = "ranking_scene_ui/CCNickNameScene_icon.png";
  // Label x offsets from the visible centre.
  static constexpr float kLobbyLabelX = -45;
  static constexpr float kStageLabelX = -46;
  static constexpr float kShopLabelX = -14;

  // The five hidden icons and the "loading..." label.
  void build(eng::Layer* layer, float labelOffsetX);
  // Copies the flags, shows the icons that are set and writes the label.
  void refresh(eng::Layer* layer);

  // The label for a count, the icon flags, the count above five and the countdown.
  static std::string labelText(int count, const int slots[5], int extra, int timer);

  int m_nSlot[5] = {};
};
