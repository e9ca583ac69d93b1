#pragma once
// The stage lights of the lobby's side pages (mailbox, settings, last-week ranking,
// invitation): a left and a right light that blink at random for ever, and a light
// that swings. Each page ends a blink in its own call-back, which starts the next one.
#include "engine/Layer.h"

class BlinkingLights {
 public:
  static constexpr const char* kLeft = "ranking_scene_ui/ranking_left_light.png";
  static constexpr const char* kRight = "ranking_scene_ui/ranking_right_light.png";

  // Both lights with their first blink, and the swinging light when asked; z 2.
  static void add(eng::Layer* layer, bool swinging, eng::Ref* target, eng::CallNodeSel leftEnd,
                  eng::CallNodeSel rightEnd);
  // The next blink of a light (nothing without one): a double blink on two draws of three,
  // a short one on the third; then `onEnd` with the light again.
  static void blink(eng::Node* light, bool left, eng::Ref* target, eng::CallNodeSel onEnd);
};
