#include "net/SceneHandlers.h"

#include "engine/Director.h"
#include "engine/Layer.h"

namespace {
SceneMaker g_lobbyMaker = nullptr;
}

eng::Node* FindSceneChild(int tag) {
  eng::Scene* scene = eng::Director::shared().getRunningScene();
  return scene ? scene->getChildByTag(tag) : nullptr;
}

void SetLobbySceneMaker(SceneMaker maker) { g_lobbyMaker = maker; }
SceneMaker GetLobbySceneMaker() { return g_lobbyMaker; }
