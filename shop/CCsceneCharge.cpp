#include "shop/CCsceneCharge.h"

#include "core/PlaceholderScenes.h"

eng::Scene* CCsceneCharge::scene() { return PlaceholderLayer::makeScene("CCsceneCharge", 15); }
