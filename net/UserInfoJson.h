#pragma once
// The social-login service's user-information answer:
// {"id": "...", "name": "...", "picture": {"data": {"url": "..."}}}.
#include <cstddef>
#include <string>

class UserInfoJson {
 public:
  static constexpr size_t kIdCap = 255;
  static constexpr size_t kNameCap = 255;
  static constexpr size_t kUrlCap = 1023;

  // False for a body that is not JSON or lacks one of the three strings, or whose id is empty.
  // Texts are cut to the caps above (bytes) and stop at an embedded NUL.
  bool Parse(const char* body, size_t length);

  std::string m_strId;
  std::string m_strName;
  std::string m_strUrl;
};
