/*
 * Turns the seconds an answer left in m_nRankResetTimer into an absolute deadline and writes the
 * shrinking remainder back into that same field. A value that differs from the last one written
 * here is therefore taken as a new answer.
 */
#include "lobby/WeeklyCountdown.h"

#include <algorithm>

#include "core/GameApp.h"
#include "engine/Platform.h"

namespace {

struct State {
  const GameApp* app = nullptr;  // a new application object starts afresh
  int lastWritten = 0;
  time_t deadline = 0;
  bool expiryTaken = false;
};
State s_state;

}  // namespace

time_t WeeklyCountdown::now() { return eng::platform::now(); }

bool WeeklyCountdown::sync() {
  GameApp* app = GameApp::shared();
  if (!app) return false;
  const int value = app->m_nRankResetTimer;
  if (s_state.app == app && value == s_state.lastWritten) return false;
  s_state.app = app;
  s_state.lastWritten = value;
  s_state.deadline = now() + value;
  s_state.expiryTaken = false;
  return true;
}

int WeeklyCountdown::remaining() {
  GameApp* app = GameApp::shared();
  if (!app) return 0;
  sync();
  // A deadline 5 seconds past gives -5, raised to 0; the upper bound keeps the cast within int.
  const time_t left = std::max<time_t>(0, s_state.deadline - now());
  const int seconds = static_cast<int>(std::min<time_t>(left, 0x7fffffff));
  app->m_nRankResetTimer = seconds;
  s_state.lastWritten = seconds;
  return seconds;
}

bool WeeklyCountdown::takeExpiry() {
  if (s_state.app != GameApp::shared() || s_state.expiryTaken || remaining() != 0) return false;
  s_state.expiryTaken = true;
  return true;
}
