#pragma once
// Logo scene: the company logo, then the studio logo with its jingle, then the title.
#include "engine/Layer.h"

namespace eng {
class LayerColor;
class Sprite;
}  // namespace eng

class StartScene : public eng::Layer {
 public:
  static eng::Scene* scene();
  static StartScene* create();
  ~StartScene() override;
  const char* className() const override { return "StartScene"; }

  void keyBackClicked() override {}
  void ORV_Logo_fadeout_callback();
  void setTime(float dt);
  void CLogoMove();
  void Crenn_Logo_fadeout_callback();

  int tickA() const { return m_nTickA; }
  int tickB() const { return m_nTickB; }

 private:
  StartScene() = default;
  bool init();

  eng::Size m_winSize;
  eng::Size m_visibleSize;
  eng::Vec2 m_visibleOrigin;
  eng::LayerColor* m_pBackground = nullptr;
  eng::Sprite* m_pCompanyLogo = nullptr;
  eng::Sprite* m_pStudioLogo = nullptr;
  int m_nTickA = 0;
  int m_nTickB = 0;
};
