/*
 * Supplies a placeholder scene for the battle, passing tag 4.
 */
#include "battle/HelloWorld.h"

#include "core/PlaceholderScenes.h"

eng::Scene* HelloWorld::scene() { return PlaceholderLayer::makeScene("HelloWorld", 4); }
