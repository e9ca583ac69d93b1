/*
 * Shows one sprite frame at a time and takes picture, texture and content size from it. The create
 * functions all end in createWithSpriteFrame(), and each change of frame goes through
 * setDisplayFrame(), the one place that moves the reference held in frame_.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Sprite::~Sprite() {
  if (frame_) frame_->release();
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
  if (!frame) return false;
  setDisplayFrame(frame);
  return true;
}

Sprite* Sprite::create(const std::string& picture) { return createWithSpriteFrame(SpriteFrame::create(picture)); }

Sprite* Sprite::create(const std::string& picture, const Rect& rect) {
  return createWithSpriteFrame(SpriteFrame::create(picture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return nullptr;
  auto* s = new Sprite();
  s->initWithFrame(frame);
  return autoreleased(s);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  SpriteFrame* f = SpriteFrameCache::shared().spriteFrameByName(name);
  if (!f) {
    // Keep the game running: an unknown frame is shown as a placeholder picture.
    log("sprite frame not found: %s", name.c_str());
    // The name itself serves as the picture path here, so the result is null if it is an absolute
    // path that cannot be read.
    return create(name);
  }
  return createWithSpriteFrame(f);
}

std::string Sprite::describe() const {
  if (!frame_) return "";
  std::string d = "picture=" + frame_->getPicture();
  if (!frame_->getName().empty()) d += " frame=" + frame_->getName();
  return d;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  // Setting the current frame again changes nothing, not even the content size.
  if (!frame || frame == frame_) return;
  frame->retain();
  if (frame_) frame_->release();
  frame_ = frame;
  setContentSize(frame->getRect().size);
}

const std::string& Sprite::getPicture() const {
  // Gives the returned reference something lasting to point at when there is no frame.
  static const std::string none;
  return frame_ ? frame_->getPicture() : none;
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::setTextureRect(const Rect& rect) {
  if (!frame_) return;
  // Builds a new frame, because the current one may be shared with the frame cache or other
  // sprites.
  setDisplayFrame(SpriteFrame::create(frame_->getPicture(), rect));
}

}  // namespace eng
