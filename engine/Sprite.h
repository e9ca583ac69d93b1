#pragma once
// A picture on screen. Content size = the picture's (or rectangle's) design size.
#include <string>

#include "engine/Node.h"
#include "engine/Tinted.h"

namespace eng {

class Texture;
class SpriteFrame;

class Sprite : public Tinted<Node> {
 public:
  // nullptr only for a missing picture at an absolute path; assets fall back to a placeholder.
  static Sprite* create(const std::string& picture);
  static Sprite* create(const std::string& picture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& name);
  ~Sprite() override;

  const char* className() const override { return "Sprite"; }
  std::string describe() const override;

  void setDisplayFrame(SpriteFrame* frame);
  SpriteFrame* displayFrame() const { return frame_; }
  const std::string& getPicture() const;
  Texture* getTexture() const;
  void setTextureRect(const Rect& rect);

  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

 protected:
  Sprite();
  bool initWithFrame(SpriteFrame* frame);

 private:
  SpriteFrame* frame_ = nullptr;
  bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
