/*
 * Keeps a text log of canvas calls and the settings of a magnifier, so that a caller can read back
 * what was requested. A pass runs from begin(), which drops the previous log, to end(); clear()
 * and draw() add their entries whether or not a pass is open.
 */
#include "engine/RenderTexture.h"

#include <cstdio>

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
  auto* r = new RenderTexture();
  r->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
  return autoreleased(r);
}

void RenderTexture::begin() {
  drawing_ = true;
  events_.clear();  // a canvas redrawn every frame keeps only its last pass
  events_.push_back("begin");
}

void RenderTexture::end() {
  drawing_ = false;
  events_.push_back("end");
}

void RenderTexture::clear(float r, float g, float b, float a) {
  char buf[96];
  snprintf(buf, sizeof buf, "clear %g,%g,%g,%g", r, g, b, a);
  events_.push_back(buf);
}

void RenderTexture::draw(Node* node) {
  if (!node) return;
  // Only the class name and tag are copied into the log, so the node may go away afterwards.
  std::string e = std::string("draw ") + node->className();
  // A tag of -1 counts as no tag and is left out.
  if (node->getTag() != -1) e += " tag=" + std::to_string(node->getTag());
  events_.push_back(e);
}

MagnifierNode* MagnifierNode::create() { return autoreleased(new MagnifierNode()); }

void MagnifierNode::setSource(Node* target, const Rect& rect, float zoom) {
  target_ = target;
  rect_ = rect;
  zoom_ = zoom;
}

std::string MagnifierNode::describe() const {
  char buf[160];
  snprintf(buf, sizeof buf, "rect=(%g,%g,%g,%g) zoom=%g enabled=%d source=%s", rect_.origin.x, rect_.origin.y,
           rect_.size.width, rect_.size.height, zoom_, enabled_ ? 1 : 0, target_ ? target_->className() : "none");
  return buf;
}

}  // namespace eng
