#include "stage/CCsceneStageScene.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCsceneStageScene::scene() { return PlaceholderLayer::makeScene("CCsceneStageScene", 2); }
