#pragma once
// Stand-in until the real scene is built: its factory makes a scene holding one
// placeholder layer under the real layer's tag (2).

namespace eng {
class Scene;
}

class CCsceneStageScene {
 public:
  static eng::Scene* scene();
};
