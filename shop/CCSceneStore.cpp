#include "shop/CCSceneStore.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCSceneStore::scene() { return PlaceholderLayer::makeScene("CCSceneStore", 3); }
