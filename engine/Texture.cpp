/*
 * Finds the pixel size of a picture from its file header, without decoding it, and caches textures
 * and named sprite frames. SpriteFrame::create() gets its texture through
 * TextureCache::addImage(), which tries the cache, then registered sizes, then the file, then a
 * placeholder. Each cache owns one reference per entry, and each frame owns one to its texture.
 * Unused frames therefore have to be removed before unused textures, or the frames still keep
 * their textures in use.
 */
#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {

// Converts pixels to design units: 960 pixels at a scale factor of 2 give 480. A factor of 0 or
// less counts as 1, which also avoids a division by zero.
Size Texture::contentSize() const {
  float s = Director::shared().getContentScaleFactor();
  if (s <= 0) s = 1;
  return Size(static_cast<float>(w_) / s, static_cast<float>(h_) / s);
}

// --- picture headers ---

namespace {

uint32_t be32(const std::vector<uint8_t>& b, size_t i) {
  // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit an
  // int.
  return (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) | b[i + 3];
}
uint16_t be16(const std::vector<uint8_t>& b, size_t i) { return uint16_t((b[i] << 8) | b[i + 1]); }

bool readPng(const std::vector<uint8_t>& b, int& w, int& h) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The 24 bytes are the signature (8), the chunk length (4), the chunk name (4), the width (4)
  // and the height (4); all reads below stay within them.
  if (b.size() < 24) return false;
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return false;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  uint32_t pw = be32(b, 16), ph = be32(b, 20);
  // Larger values would turn negative or change when stored in an int.
  if (pw == 0 || ph == 0 || pw > 0x7fffffff || ph > 0x7fffffff) return false;
  w = int(pw);
  h = int(ph);
  return true;
}

// Start-of-frame markers carry the size; C4 (DHT), C8 (JPG) and CC (DAC) share the range.
bool isSof(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks from marker to marker until one carries the size. Each pass starts on an 0xFF byte, and
// anything else there ends the search as a failure.
bool readJpeg(const std::vector<uint8_t>& b, int& w, int& h) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) return false;
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) return false;
    uint8_t m = b[i++];
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue;  // no length field
    if (m == 0xD9 || m == 0xDA) return false;             // image data before any size
    if (i + 2 > b.size()) return false;
    uint16_t len = be16(b, i);
    // The length counts its own two bytes, so a value below 2 is invalid, and 0 would keep the
    // walk from moving past the segment.
    if (len < 2 || i + len > b.size()) return false;
    if (isSof(m)) {
      if (len < 7) return false;
      // After the length (2 bytes) and the precision (1 byte) comes the height, then the width,
      // which is why 7 bytes are required.
      uint16_t ph = be16(b, i + 3), pw = be16(b, i + 5);
      if (pw == 0 || ph == 0) return false;
      w = pw;
      h = ph;
      return true;
    }
    // With i on the length field at 4 and a length of 16, the next marker is expected at 20.
    i += len;
  }
  return false;
}

}  // namespace

bool readImageSize(const std::vector<uint8_t>& bytes, int& w, int& h) {
  // Both readers set w and h only on success, so a failed PNG check leaves them untouched for the
  // JPEG one.
  return readPng(bytes, w, h) || readJpeg(bytes, w, h);
}

// --- texture cache ---

TextureCache& TextureCache::shared() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::addImage(const std::string& path) {
  std::string full = files::assetPath(path);
  // The resolved path is the key, so different spellings that resolve to the same path share one
  // texture.
  auto it = textures_.find(full);
  if (it != textures_.end()) return it->second;

  int w = 0, h = 0;
  bool placeholder = false;
  // A registered size wins over the file, which is then not read at all; it may be registered
  // under the given or the resolved path.
  auto reg = registered_.find(path);
  if (reg == registered_.end()) reg = registered_.find(full);
  if (reg != registered_.end()) {
    w = reg->second.first;
    h = reg->second.second;
  } else {
    std::vector<uint8_t> bytes;
    bool ok = files::readFile(full, bytes) && readImageSize(bytes, w, h);
    if (!ok) {
      // A writable-directory picture (a download) fails quietly: the caller logs its own way.
      if (!path.empty() && path[0] == '/') return nullptr;
      // Logged once per path, even if the placeholder is later removed and added again.
      if (!warned_[full]) {
        warned_[full] = true;
        log("picture missing or unreadable: %s", full.c_str());
      }
      w = h = Texture::kPlaceholderPixels;
      placeholder = true;
    }
  }
  // The starting reference stays with the cache; callers that keep the texture must retain it.
  auto* t = new Texture();
  t->key_ = full;
  t->w_ = w;
  t->h_ = h;
  t->placeholder_ = placeholder;
  textures_[full] = t;
  events_.push_back("add " + full);
  return t;
}

Texture* TextureCache::textureForKey(const std::string& fullPath) const {
  auto it = textures_.find(fullPath);
  return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& fullPath) {
  events_.push_back("remove " + fullPath);
  auto it = textures_.find(fullPath);
  if (it == textures_.end()) return;
  Texture* t = it->second;
  textures_.erase(it);
  ++generation_;
  // Holders that retained the texture keep it alive, but the next addImage() for this path makes a
  // new one.
  t->release();
}

void TextureCache::removeUnusedTextures() {
  events_.push_back("removeUnused");
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 means that only the cache holds it.
    if (it->second->refCount() == 1) {
      it->second->release();
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::removeAll() {
  ++generation_;
  // The entries are moved out first, so the cache is already empty while the releases run.
  auto old = std::move(textures_);
  textures_.clear();
  for (auto& kv : old) kv.second->release();
  registered_.clear();
  warned_.clear();
  events_.clear();
}

void TextureCache::registerImageSize(const std::string& path, int pixelWidth, int pixelHeight) {
  registered_[path] = {pixelWidth, pixelHeight};
}

void TextureCache::clearRegisteredSizes() { registered_.clear(); }

// --- sprite frames ---

SpriteFrame* SpriteFrame::create(const std::string& picture, const Rect& rect) {
  Texture* t = TextureCache::shared().addImage(picture);
  if (!t) return nullptr;
  auto* f = new SpriteFrame();
  t->retain();
  f->texture_ = t;
  f->rect_ = rect;
  f->picture_ = picture;
  return autoreleased(f);
}

SpriteFrame* SpriteFrame::create(const std::string& picture) {
  Texture* t = TextureCache::shared().addImage(picture);
  if (!t) return nullptr;
  Size s = t->contentSize();
  // The texture is in the cache by now, so the second lookup inside this call finds the same one.
  return create(picture, Rect(0, 0, s.width, s.height));
}

SpriteFrame::~SpriteFrame() {
  if (texture_) texture_->release();
}

SpriteFrameCache& SpriteFrameCache::shared() {
  static SpriteFrameCache cache;
  return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  // Retained before the old entry is released, so adding the same frame again under its name
  // cannot destroy it.
  frame->retain();
  frame->setName(name);
  auto it = frames_.find(name);
  if (it != frames_.end()) {
    it->second->release();
    it->second = frame;
  } else {
    frames_[name] = frame;
  }
  events_.push_back("add " + name);
}

SpriteFrame* SpriteFrameCache::addFrameFromSheet(const std::string& name, const std::string& sheet,
                                                 const Rect& rect) {
  SpriteFrame* f = SpriteFrame::create(sheet, rect);
  // A null frame is ignored here and returned to the caller, and an earlier entry of that name
  // stays.
  addSpriteFrame(f, name);
  return f;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  events_.push_back("remove " + name);
  auto it = frames_.find(name);
  if (it == frames_.end()) return;
  SpriteFrame* f = it->second;
  frames_.erase(it);
  f->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  events_.push_back("removeUnused");
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second->refCount() == 1) {
      // Destroying a frame also gives up its reference to the texture, which may then become
      // unused itself.
      it->second->release();
      it = frames_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteFrameCache::removeAll() {
  auto old = std::move(frames_);
  frames_.clear();
  for (auto& kv : old) kv.second->release();
  events_.clear();
}

}  // namespace eng
