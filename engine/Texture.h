#pragma once
// Pictures and the texture cache. A picture's pixel size is read from its PNG or
// JPEG header (or registered by a test). A missing or unreadable asset picture is
// logged once and stands in as a placeholder of kPlaceholderPixels square; a
// missing picture at an absolute path (the writable directory) gives nullptr.
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Texture : public Ref {
 public:
  static constexpr int kPlaceholderPixels = 64;
  const std::string& key() const { return key_; }  // the full path
  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  bool isPlaceholder() const { return placeholder_; }
  // Size in design units: pixels / content scale.
  Size contentSize() const;

 private:
  friend class TextureCache;
  std::string key_;
  int w_ = 0, h_ = 0;
  bool placeholder_ = false;
};

class TextureCache {
 public:
  static TextureCache& shared();

  // `path` is asset-relative, or absolute for the writable directory.
  Texture* addImage(const std::string& path);
  Texture* textureForKey(const std::string& fullPath) const;
  void removeTextureForKey(const std::string& fullPath);
  void removeUnusedTextures();  // drops those only the cache holds (reference count 1)
  // A fresh cache: drops every texture, registered size, once-only warning and event.
  void removeAll();

  // Tests: give a picture a size without a file (path as passed to addImage).
  void registerImageSize(const std::string& path, int pixelWidth, int pixelHeight);
  void clearRegisteredSizes();
  // "add <key>", "remove <key>", "removeUnused" in call order.
  const std::vector<std::string>& events() const { return events_; }
  // Changes whenever a texture that frames may hold leaves the cache, so whoever keeps
  // built frames knows to build them again.
  unsigned generation() const { return generation_; }

 private:
  std::map<std::string, Texture*> textures_;
  std::map<std::string, std::pair<int, int>> registered_;
  std::map<std::string, bool> warned_;
  std::vector<std::string> events_;
  unsigned generation_ = 0;
};

// Reads the pixel size from a PNG or JPEG header; false when it is neither.
bool readImageSize(const std::vector<uint8_t>& bytes, int& w, int& h);

// A rectangle of a picture, in design units (pixels / content scale).
class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(const std::string& picture, const Rect& rect);
  static SpriteFrame* create(const std::string& picture);  // the whole picture
  ~SpriteFrame() override;
  Texture* getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  const std::string& getPicture() const { return picture_; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& n) { name_ = n; }

 private:
  Texture* texture_ = nullptr;
  Rect rect_;
  std::string picture_;
  std::string name_;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& shared();
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // A frame cut from a sheet by rectangle (design units).
  SpriteFrame* addFrameFromSheet(const std::string& name, const std::string& sheet, const Rect& rect);
  SpriteFrame* spriteFrameByName(const std::string& name) const;
  void removeSpriteFrameByName(const std::string& name);
  void removeUnusedSpriteFrames();
  void removeAll();
  const std::vector<std::string>& events() const { return events_; }

 private:
  std::map<std::string, SpriteFrame*> frames_;
  std::vector<std::string> events_;
};

}  // namespace eng
