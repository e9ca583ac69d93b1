#include "core/ProfileSprite.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/Util.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

bool isSafeProfileId(const char* id) {
  if (!id) return false;
  const size_t n = std::strlen(id);
  if (n < 1 || n > 64) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    if (!std::isalnum(c) && c != '-' && c != '_') return false;
  }
  return true;
}

eng::Sprite* loadProfileSprite(const char* profileId, const char* pictureUrl) {
  if (!isSafeProfileId(profileId)) {
    // The id comes from the server and names a file: anything else could leave the directory.
    eng::log("loadProfileSprite: refused profile id of %zu chars", profileId ? std::strlen(profileId) : 0);
    return nullptr;
  }
  std::string name = std::string(profileId) + ".jpg";
  const std::string path = eng::files::writableDir() + name;
  // Looked for on disk, not in the texture cache, so a deleted picture is fetched again.
  if (!eng::files::exists(path) || !eng::Sprite::create(path)) {
    eng::log("%s File not found", path.c_str());
    std::string url = pictureUrl ? pictureUrl : "";
    if (Tav::Util::noticeDownLoadImage(url.data(), name.data()) == 0) eng::log("bRet = return false");
  }
  // A picture downloaded again must not show the old one from the cache.
  eng::TextureCache::shared().removeTextureForKey(eng::files::assetPath(path));
  eng::Sprite* sprite = eng::Sprite::create(path);
  if (!sprite) {
    eng::log("csProfileImg = return false");
    eng::log("%s not found", path.c_str());
    return nullptr;
  }
  sprite->setScale(1.2f);
  return sprite;
}
