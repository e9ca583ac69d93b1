#pragma once
// Particle emitter: stores every setting; simulates nothing. A one-shot emitter
// (duration 0 or more) marked autoRemoveOnFinish leaves its parent once its
// duration and its longest particle life (life + lifeVar) have passed in the
// running scene.
#include <string>

#include "engine/Node.h"

namespace eng {

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

// How particles mix with what lies below them: source and destination factors.
enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor };
struct BlendFunc {
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
};

class ParticleEmitter : public Node {
 public:
  static ParticleEmitter* create(int totalParticles);
  static ParticleEmitter* createSnow();  // the snow preset; settings may then be changed one by one
  const char* className() const override { return "ParticleEmitter"; }
  std::string describe() const override;

  std::string preset;  // "snow" or empty
  std::string texture;
  int totalParticles = 0;
  float duration = -1;  // -1: forever
  float life = 0, lifeVar = 0;
  float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
  float speed = 0, speedVar = 0;
  float angle = 0, angleVar = 0;
  float emissionRate = 0;
  float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  Vec2 gravity, posVar, sourcePosition;
  Color4F startColor, startColorVar, endColor, endColorVar;
  BlendFunc blendFunc;
  bool additive = false;  // set: (source alpha, one) whatever blendFunc holds
  bool autoRemoveOnFinish = false;
  bool active = true;

  void setTexture(const std::string& picture) { texture = picture; }
  void stopSystem() { active = false; }
  void resetSystem() { active = true; }

  void onEnter() override;

 protected:
  ParticleEmitter() = default;

 private:
  void finishTick(float);
};

}  // namespace eng
