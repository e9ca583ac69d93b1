#pragma once
// Layout values, popup ids and picture names the stage select's source files share.
#include <string>

#include "core/Popup.h"
#include "engine/Types.h"

namespace stage_ids {

inline constexpr float kEnergyLabelX = -14;      // from the visible centre
inline constexpr float kFirstEnergyIconX = -152;

// Confirm of an opening (with the dim overlay) and its failure popup share the frame,
// text and menu tags; the not-enough popups are the shared stage message popup.
inline constexpr PopupIds kOpenConfirm{3000000, 3000000, 3240, 3241, 3242, 3243};
inline constexpr PopupIds kOpenFailed{2000000, 2000000, -1, 3241, 3242, 3243};

// Texts.
inline constexpr int kTextNoEnergy = 41;
inline constexpr int kTextFirstKind = 45;  // kinds 1-5: 45-49
inline constexpr int kTextCost = 50;       // int cost, string kind text
inline constexpr int kTextOpen = 51;
inline constexpr int kTextLockedFar = 52;
inline constexpr int kTextNoMedals = 53;
inline constexpr int kTextOpenFailed = 138;

// Place of stage 1-9 on the 3 x 3 grid, from the visible centre.
inline eng::Vec2 gridOffset(int stage) {
  static constexpr float kX[3] = {-155, -95, -35};
  static constexpr float kY[3] = {30, -11, -53};
  const int i = stage >= 1 && stage <= 9 ? stage - 1 : 0;
  return eng::Vec2(kX[i % 3], kY[i / 3]);
}

// "stage/star_%d.png" for 0-6 stars; anything else shows no star rather than a missing picture.
inline std::string starPicture(int stars) {
  return "stage/star_" + std::to_string(stars >= 0 && stars <= 6 ? stars : 0) + ".png";
}

}  // namespace stage_ids
