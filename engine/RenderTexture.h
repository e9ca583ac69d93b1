#pragma once
// Off-screen canvas and the magnifier that shows a zoomed part of another node.
// Nothing is drawn headless; both record what they were asked to do.
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class RenderTexture : public Node {
 public:
  static RenderTexture* create(int width, int height);
  const char* className() const override { return "RenderTexture"; }
  void begin();
  void end();
  void clear(float r, float g, float b, float a);
  void draw(Node* node);  // records the node as drawn into the canvas
  bool isDrawing() const { return drawing_; }
  // What the last pass (from begin() on) was asked to do.
  const std::vector<std::string>& events() const { return events_; }

 protected:
  RenderTexture() = default;

 private:
  bool drawing_ = false;
  std::vector<std::string> events_;
};

class MagnifierNode : public Node {
 public:
  static MagnifierNode* create();
  const char* className() const override { return "MagnifierNode"; }
  std::string describe() const override;
  // The target is not retained: it is the battlefield, which outlives the scope.
  void setSource(Node* target, const Rect& rect, float zoom);
  Node* getSourceNode() const { return target_; }
  const Rect& getSourceRect() const { return rect_; }
  void setSourceRect(const Rect& r) { rect_ = r; }
  float getZoom() const { return zoom_; }
  void setZoom(float z) { zoom_ = z; }
  void setEnabled(bool on) { enabled_ = on; }
  bool isEnabled() const { return enabled_; }

 protected:
  MagnifierNode() = default;

 private:
  Node* target_ = nullptr;
  Rect rect_;
  float zoom_ = 1;
  bool enabled_ = false;
};

}  // namespace eng
