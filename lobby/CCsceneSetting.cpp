#include "lobby/CCsceneSetting.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCsceneSetting::scene() { return PlaceholderLayer::makeScene("CCsceneSetting", 14); }
