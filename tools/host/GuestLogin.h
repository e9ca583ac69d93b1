#pragma once
// The sign-in every scripted road starts with: on the title, tick both terms boxes and
// confirm them, press the guest button, then OK on the guest question.
#include "net/IntroLayer.h"
#include "net/SceneHandlers.h"
#include "ScriptedTaps.h"

namespace host {

// The guest question is a standard popup; its menu carries this tag.
inline constexpr int kGuestQuestionMenu = 3243;

inline void addGuestLogin(ScriptedTaps& taps) {
  constexpr int kTaps[][2] = {{IntroLayer::kTagTermsMenu, 0},
                              {IntroLayer::kTagTermsMenu, 1},
                              {IntroLayer::kTagTermsMenu, 2},
                              {IntroLayer::kTagLoginMenu, 1},
                              {kGuestQuestionMenu, 1}};
  for (const auto& t : kTaps) taps.addTap(kTagIntroLayer, t[0], t[1]);
}

}  // namespace host
