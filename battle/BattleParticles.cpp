/*
 * Builds emitters in two layers: emitterAt sets count, texture and place, and burstAt adds a
 * Burst's timing, sizes and speeds.
 */
#include "battle/BattleParticles.h"

namespace battle_fx {

eng::ParticleEmitter* emitterAt(const char* texture, int count, eng::Vec2 at) {
  eng::ParticleEmitter* p = eng::ParticleEmitter::create(count);
  p->setTexture(texture);
  p->setPosition(at);
  return p;
}

eng::ParticleEmitter* burstAt(const Burst& look, eng::Vec2 at) {
  eng::ParticleEmitter* p = emitterAt(look.texture, look.count, at);
  p->duration = look.duration;
  p->life = look.life;
  p->lifeVar = look.lifeVar;
  p->startSize = look.startSize;
  p->endSize = look.endSize;
  p->speed = look.speed;
  p->speedVar = look.speedVar;
  // 180 degrees to either side of the base angle covers the full circle, whatever that angle is.
  p->angleVar = 180;
  p->emissionRate = look.emissionRate;
  p->autoRemoveOnFinish = true;
  return p;
}

}  // namespace battle_fx
