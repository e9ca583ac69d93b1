#pragma once
// The battle's particle effects start the same way; these make that start one place.
#include "engine/ParticleEmitter.h"

namespace battle_fx {

// An emitter of `count` particles of `texture` placed at `at`.
eng::ParticleEmitter* emitterAt(const char* texture, int count, eng::Vec2 at);

// A short spray in every direction that removes itself when spent.
struct Burst {
  const char* texture;
  int count;
  float duration, life, lifeVar;
  float startSize, endSize;
  float speed, speedVar;
  float emissionRate;
};
eng::ParticleEmitter* burstAt(const Burst& look, eng::Vec2 at);

}  // namespace battle_fx
