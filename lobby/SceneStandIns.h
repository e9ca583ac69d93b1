#pragma once
// Scenes the lobby leads to that are not built yet: each factory makes a scene with
// one placeholder layer under the real layer's tag. A real scene class replaces its
// stand-in here.

namespace eng {
class Scene;
}

// Stage select (layer tag 2).
class CCsceneStageScene {
 public:
  static eng::Scene* scene();
};

// Shop (layer tag 3).
class CCSceneStore {
 public:
  static eng::Scene* scene();
};

// Mailbox (layer tag 12).
class CCsceneMailBox {
 public:
  static eng::Scene* scene();
};

// Settings (layer tag 14).
class CCsceneSetting {
 public:
  static eng::Scene* scene();
};

// Top-up (layer tag 15).
class CCsceneCharge {
 public:
  static eng::Scene* scene();
};
