#pragma once
// Stand-in until the real scene is built: its factory makes a scene holding one
// placeholder layer under the real layer's tag (4).

namespace eng {
class Scene;
}

class HelloWorld {
 public:
  static eng::Scene* scene();
};
