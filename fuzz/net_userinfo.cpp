// The user-information answer's parser on arbitrary bodies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/UserInfoJson.h"

// Aborts when a body that Parse accepts leaves an empty id, or an id, name or URL over its cap.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UserInfoJson info;
  if (info.Parse(reinterpret_cast<const char*>(data), size)) {
    if (info.m_strId.empty() || info.m_strId.size() > UserInfoJson::kIdCap ||
        info.m_strName.size() > UserInfoJson::kNameCap || info.m_strUrl.size() > UserInfoJson::kUrlCap)
      std::abort();
  }
  // A refused body also ends here, its fields unchecked.
  return 0;
}
