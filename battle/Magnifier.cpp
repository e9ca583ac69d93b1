/*
 * Draws an enlarged part of another node into a texture. Initialising sets the source and builds
 * the texture, and must come before enabling, which shows the node and schedules a pass per frame.
 * Disabling hides it and stops the passes.
 */
#include "battle/Magnifier.h"

Magnifier* Magnifier::create() { return eng::autoreleased(new Magnifier()); }

bool Magnifier::initWithNodeToMagnifyNew(eng::Node* node, const eng::Rect& rect, float zoom) {
  setVisible(false);
  setSource(node, rect, zoom);
  // A repeated initialisation replaces the old texture instead of stacking a second child.
  if (m_pTexture) m_pTexture->removeFromParent();
  m_pTexture = eng::RenderTexture::create(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
  addChild(m_pTexture);
  return true;
}

void Magnifier::setRect(const eng::Rect& rect) { setSourceRect(rect); }

void Magnifier::enable() {
  setVisible(true);
  setEnabled(true);
  schedule(ENG_TIMER(Magnifier::step), 0);
}

void Magnifier::disable() {
  setVisible(false);
  setEnabled(false);
  unschedule(ENG_TIMER(Magnifier::step));
}

// Headless, a pass that nobody can see is skipped: it would only grow the texture's
// record and cost a walk of the whole field every frame.
void Magnifier::step(float) {
  if (isVisible()) drawAreaToTexture();
}

void Magnifier::drawAreaToTexture() {
  eng::Node* target = getSourceNode();
  if (!target || !m_pTexture) return;
  const eng::Rect& r = getSourceRect();
  m_pTexture->begin();
  m_pTexture->clear(0, 0, 0, 1);
  const eng::Vec2 p = target->getPosition();
  const float sx = target->getScaleX(), sy = target->getScaleY();
  // Shifts the rectangle's corner to the texture's origin: a target at 0, 0 with a corner at 100,
  // 50 moves to -100, -50.
  target->setPosition(p.x - r.origin.x, p.y - r.origin.y);
  target->setScale(getZoom());
  m_ptDrawnAt = target->getPosition();
  m_fDrawnScale = target->getScaleX();
  m_pTexture->draw(target);
  target->setPosition(p);
  target->setScale(sx, sy);
  m_pTexture->end();
  ++m_nPasses;
}
