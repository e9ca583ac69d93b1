/*
 * Holds particle settings, fills in a snow preset and removes finished one-shot emitters. Entering
 * the scene starts a timer that takes the emitter off its parent when it fires.
 */
#include "engine/ParticleEmitter.h"

#include <cstdio>

#include "engine/Director.h"

namespace eng {

ParticleEmitter* ParticleEmitter::create(int total) {
  auto* e = new ParticleEmitter();
  e->totalParticles = total;
  return autoreleased(e);
}

ParticleEmitter* ParticleEmitter::createSnow() {
  auto* e = new ParticleEmitter();
  Size win = Director::shared().getWinSize();
  e->preset = "snow";
  e->totalParticles = 700;
  e->duration = -1;
  e->gravity = Vec2(0, -1);
  e->speed = 5;
  e->speedVar = 1;
  e->angle = -90;
  e->angleVar = 5;
  e->radialAccel = 0;
  e->radialAccelVar = 1;
  e->tangentialAccel = 0;
  e->tangentialAccelVar = 1;
  e->life = 45;
  e->lifeVar = 15;
  e->startSize = 10;
  e->startSizeVar = 5;
  e->endSize = 10;  // flakes keep their size
  e->endSizeVar = 0;
  e->startColor = Color4F{1, 1, 1, 1};
  e->startColorVar = Color4F{0, 0, 0, 0};
  e->endColor = Color4F{1, 1, 1, 0};
  e->endColorVar = Color4F{0, 0, 0, 0};
  // Spreads the whole total over one average life: 700 / 45 is about 15.6 particles a second.
  e->emissionRate = static_cast<float>(e->totalParticles) / e->life;
  // Flakes start along the top edge, across the whole width.
  e->setPosition(win.width / 2, win.height + 10);
  e->posVar = Vec2(win.width / 2, 0);
  return autoreleased(e);
}

// The settings are filled in between create and addChild, so entering the scene is
// the first moment they are known.
void ParticleEmitter::onEnter() {
  Node::onEnter();
  // The timer check lets an emitter that leaves without clean-up and returns continue its count
  // instead of starting over.
  if (!autoRemoveOnFinish || duration < 0 || isScheduled(ENG_TIMER(ParticleEmitter::finishTick))) return;
  const float lastParticle = life + (lifeVar > 0 ? lifeVar : 0);
  // Negative values count as zero. Duration 2 with life 1 and lifeVar 0.5 fires after 3.5 seconds.
  schedule(ENG_TIMER(ParticleEmitter::finishTick), duration + (lastParticle > 0 ? lastParticle : 0));
}

void ParticleEmitter::finishTick(float) {
  unschedule(ENG_TIMER(ParticleEmitter::finishTick));
  // Keep this last: the parent may hold the final reference, so members must not be touched
  // afterwards.
  removeFromParent(true);
}

std::string ParticleEmitter::describe() const {
  char buf[96];
  snprintf(buf, sizeof buf, "total=%d rate=%g active=%d", totalParticles, emissionRate, active ? 1 : 0);
  std::string d;
  if (!preset.empty()) d = "preset=" + preset + " ";
  d += buf;
  if (!texture.empty()) d += " texture=" + texture;
  return d;
}

}  // namespace eng
