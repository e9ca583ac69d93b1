#pragma once
// The road between the scenes: every scene has a name here, the module above the scenes
// registers how each is built, and a scene leaves for another by name only.
namespace eng {
class Scene;
}

namespace road {

enum class SceneId { Logo, Title, Lobby, StageSelect, Shop, Battle, MailBox, Settings, TopUp, LastWeek, Invitation };
inline constexpr int kSceneCount = static_cast<int>(SceneId::Invitation) + 1;

using SceneFactory = eng::Scene* (*)();

// Registers (or, with null, forgets) how the scene is built.
void registerScene(SceneId id, SceneFactory factory);
SceneFactory factoryOf(SceneId id);
// The scene's name as the logs give it ("Lobby").
const char* nameOf(SceneId id);

// A new scene of the kind (null, with a log line, when none is registered).
eng::Scene* sceneOf(SceneId id);
// Replaces the running scene by a new one of the kind; unregistered, nothing changes.
void goTo(SceneId id);

// How the shop is entered: for a stage play or for an endless play.
enum class ShopMode { Endless, Stage };
// Sets the shop's mode, then goes to the shop.
void goTo(ShopMode mode);

// Where the top-up's close button leads (the codes GameApp keeps).
enum class TopUpReturn { Lobby = 0, Shop = 1, StageSelect = 10 };
struct TopUpEntry {
  int tab;  // 0 play energy, 1 gold, 2 medals
  TopUpReturn back;
};
// Sets the top-up's tab and return place (and clears its gift flag), then goes there.
void goTo(TopUpEntry entry);

}  // namespace road
