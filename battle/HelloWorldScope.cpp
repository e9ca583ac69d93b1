// The weapon-5 scope: a magnifier over the battlefield that follows the sight.
#include "battle/HelloWorld.h"
#include "battle/Magnifier.h"

void HelloWorld::createScope() {
  if (m_pMagnifier) m_pMagnifier->removeFromParent();
  m_pMagnifier = Magnifier::create();
  m_pMagnifier->initWithNodeToMagnifyNew(m_pBgSprite, eng::Rect(240, 160, 250, 250), 2.0f);
  m_pMagnifier->setPosition(240, 100);
  addChild(m_pMagnifier, 9, kTagMagnifier);
  m_pMagnifier->enable();
  m_pMagnifier->setVisible(false);
}

// The aimed point of the field, from the sight and the field's scroll. The weapon
// change and the drag place the rectangle's bottom by slightly different rules.
eng::Rect HelloWorld::scopeArea(bool dragging) const {
  const eng::Vec2 sight = m_pSight ? m_pSight->getPosition() : eng::Vec2(240, 160);
  const float fieldX = m_pBgSprite ? m_pBgSprite->getPositionX() : 480;
  const float x = 480 - fieldX + sight.x - 530 + sight.x * 420 / 480 - 15;
  const float lift = dragging ? (sight.y - 20) * 300 / 320 : sight.y * 300 / 320;
  return eng::Rect(x, sight.y - 270 + lift + 17, 220, 220);
}

void HelloWorld::showScopeAtSight(bool dragging) {
  if (!m_pMagnifier) return;
  m_pMagnifier->setVisible(true);
  if (m_pSight) m_pMagnifier->setPosition(m_pSight->getPosition());
  m_pMagnifier->setRect(scopeArea(dragging));
}

void HelloWorld::hideScope() {
  if (m_pMagnifier) m_pMagnifier->setVisible(false);
}
