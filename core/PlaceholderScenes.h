#pragma once
// Stand-ins for scenes that are not built yet: a scene holding one empty layer
// with the tag the real scene's layer carries.
#include "engine/Layer.h"

class PlaceholderLayer : public eng::Layer {
 public:
  static PlaceholderLayer* create(const char* sceneName);
  const char* className() const override { return "PlaceholderLayer"; }
  std::string describe() const override { return std::string("scene=") + name_; }
  // A scene holding one placeholder layer with `tag`.
  static eng::Scene* makeScene(const char* sceneName, int tag);

 private:
  const char* name_ = "";
};

// The lobby is built; its header keeps this include working for the callers.
#include "lobby/CCsceneRankingScene.h"
