#pragma once
// Tags of the lobby's reward and test-weapon popups, which the last-week ranking's
// reward popup shares.

namespace reward_popup {
inline constexpr int kOverlay = 6641;
inline constexpr int kFrame = 6642;
inline constexpr int kMenu = 6644;
}  // namespace reward_popup
