/*
 * Wraps one empty, autoreleased layer in a scene that callers can show.
 */
#include "core/PlaceholderScenes.h"

#include "engine/Log.h"

PlaceholderLayer* PlaceholderLayer::create(const char* sceneName) {
  auto* layer = new PlaceholderLayer();
  // Only the pointer is kept, so the name must outlive the layer, as a literal does.
  layer->name_ = sceneName;
  return eng::autoreleased(layer);
}

eng::Scene* PlaceholderLayer::makeScene(const char* sceneName, int tag) {
  eng::log("placeholder scene %s", sceneName);
  eng::Scene* scene = eng::Scene::create();
  scene->addChild(create(sceneName), 0, tag);
  return scene;
}
