#include "lobby/CCsceneMailBox.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCsceneMailBox::scene() { return PlaceholderLayer::makeScene("CCsceneMailBox", 12); }
