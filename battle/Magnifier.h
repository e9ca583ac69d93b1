#pragma once
// The weapon-5 scope: every frame it renders a rectangle of its target node, zoomed,
// into a texture it carries as its only child.
#include "engine/Node.h"
#include "engine/RenderTexture.h"

class Magnifier : public eng::MagnifierNode {
 public:
  static Magnifier* create();
  const char* className() const override { return "Magnifier"; }

  // Hidden until enabled; the texture takes the rectangle's size for good.
  virtual bool initWithNodeToMagnifyNew(eng::Node* node, const eng::Rect& rect, float zoom);
  virtual void setRect(const eng::Rect& rect);
  virtual void enable();
  virtual void disable();
  // Moves and scales the target for one pass into the texture, then puts it back.
  virtual void drawAreaToTexture();

  eng::RenderTexture* texture() const { return m_pTexture; }
  // Where the target stood while it was drawn in the last pass (tests).
  const eng::Vec2& lastDrawnAt() const { return m_ptDrawnAt; }
  float lastDrawnScale() const { return m_fDrawnScale; }
  int passes() const { return m_nPasses; }

 protected:
  Magnifier() = default;
  void step(float dt);

 private:
  eng::RenderTexture* m_pTexture = nullptr;
  eng::Vec2 m_ptDrawnAt;
  float m_fDrawnScale = 0;
  int m_nPasses = 0;
};
