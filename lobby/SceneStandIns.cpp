/*
 * Each factory passes a name and a layer tag to makeScene; tag 2 is also the lobby layer's, so the
 * tag alone does not tell those two apart.
 */
#include "lobby/SceneStandIns.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCsceneStageScene::scene() { return PlaceholderLayer::makeScene("CCsceneStageScene", 2); }
eng::Scene* CCSceneStore::scene() { return PlaceholderLayer::makeScene("CCSceneStore", 3); }
eng::Scene* CCsceneMailBox::scene() { return PlaceholderLayer::makeScene("CCsceneMailBox", 12); }
eng::Scene* CCsceneSetting::scene() { return PlaceholderLayer::makeScene("CCsceneSetting", 14); }
eng::Scene* CCsceneCharge::scene() { return PlaceholderLayer::makeScene("CCsceneCharge", 15); }
