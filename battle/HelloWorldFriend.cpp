// The lending friend's picture for the magazine support. The support itself
// runs in the reload (the empty-pool path and its refill).
#include <cstring>

#include "battle/HelloWorld.h"
#include "core/ProfileSprite.h"

void HelloWorld::callMagazineSupportImg(const std::string &url) {
  m_strFriendMagUrl = url;
  m_strFriendMagFile.clear();
  if (url.size() < 11) return;
  const std::string name = url.substr(url.find_last_of('/') + 1);
  // The name comes from outside and would name a file: only the safe names
  // pass.
  if (!isSafeProfileId(name.c_str())) {
    eng::log(
        "HelloWorld::callMagazineSupportImg: refused picture file name of "
        "%zu chars",
        name.size());
    return;
  }
  m_strFriendMagFile = name;
}

void HelloWorld::MagazineSupportImg_onNewHttpRequestCompleted(eng::Node *, void *) {}
