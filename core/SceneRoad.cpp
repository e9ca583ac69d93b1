/*
 * Holds one factory pointer per scene and builds or switches scenes through it. The shop and
 * top-up versions of goTo write their entry state into GameApp, then take the plain goTo.
 */
#include "core/SceneRoad.h"

#include <array>

#include "core/GameApp.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace road {
namespace {

std::array<SceneFactory, kSceneCount> g_factories{};

// Indexed by SceneId, so the names must stay in the enum's order.
constexpr std::array<const char*, kSceneCount> kNames = {
    "Logo", "Title", "Lobby", "StageSelect", "Shop", "Battle", "MailBox", "Settings", "TopUp", "LastWeek", "Invitation"};

// An id outside the enum gives -1: registering it does nothing and its factory is null.
int indexOf(SceneId id) {
  const int i = static_cast<int>(id);
  return i >= 0 && i < kSceneCount ? i : -1;
}

// Logs the way that has no scene behind it.
bool registered(SceneId id) {
  if (factoryOf(id)) return true;
  eng::log("SceneRoad: no scene registered for %s; the running scene stays", nameOf(id));
  return false;
}

}  // namespace

void registerScene(SceneId id, SceneFactory factory) {
  if (const int i = indexOf(id); i >= 0) g_factories[i] = factory;
}

SceneFactory factoryOf(SceneId id) {
  const int i = indexOf(id);
  return i >= 0 ? g_factories[i] : nullptr;
}

const char* nameOf(SceneId id) {
  const int i = indexOf(id);
  return i >= 0 ? kNames[i] : "unknown";
}

eng::Scene* sceneOf(SceneId id) { return registered(id) ? factoryOf(id)() : nullptr; }

void goTo(SceneId id) {
  if (eng::Scene* scene = sceneOf(id)) eng::Director::shared().replaceScene(scene);
}

void goTo(ShopMode mode) {
  // Checked before anything is written, so a refused trip leaves GameApp as it was.
  if (!registered(SceneId::Shop)) return;
  if (GameApp* app = GameApp::shared()) app->m_bStageMode = mode == ShopMode::Stage;
  goTo(SceneId::Shop);
}

void goTo(TopUpEntry entry) {
  if (!registered(SceneId::TopUp)) return;
  // Set before goTo, since that call already runs the factory that builds the scene.
  if (GameApp* app = GameApp::shared()) {
    app->m_nChargeTab = entry.tab;
    app->m_nChargeGift = 0;
    app->m_nChargeReturn = static_cast<int>(entry.back);
  }
  goTo(SceneId::TopUp);
}

}  // namespace road
