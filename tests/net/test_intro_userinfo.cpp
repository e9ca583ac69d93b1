// The user-information answer's parser.
#include <gtest/gtest.h>

#include <string>

#include "net/UserInfoJson.h"

namespace {

// Feeds the parser one body per row and checks both its verdict and the three strings it leaves
// behind. A body passes only with a non-empty string id, a name and a nested picture URL.
TEST(UserInfoJsonTest, BodiesTable) {
  // Longer than any field holds: the last row expects 5000 characters cut to 255 for the id and
  // name and 1023 for the URL.
  const std::string longText(5000, 'x');
  struct Row {
    std::string body;
    bool ok;
    std::string id, name, url;
  };
  const Row rows[] = {
      {R"({"id":"1","name":"Fay","picture":{"data":{"url":"u"}}})", true, "1", "Fay", "u"},
      {R"({"name":"Fay","picture":{"data":{"url":"u"}}})", false, "", "", ""},
      {R"({"id":"1","picture":{"data":{"url":"u"}}})", false, "", "", ""},
      {R"({"id":"1","name":"Fay","picture":{"data":{"url":7}}})", false, "", "", ""},
      {R"({"id":1,"name":"Fay","picture":{"data":{"url":"u"}}})", false, "", "", ""},
      {R"({"id":"1","name":"Fay","picture":"u"})", false, "", "", ""},
      {R"({"id":"","name":"Fay","picture":{"data":{"url":"u"}}})", false, "", "", ""},
      {R"(["id","name"])", false, "", "", ""},
      {"", false, "", "", ""},
      {std::string(100000, '['), false, "", "", ""},
      {R"({"id":"a\u0000b","name":"N","picture":{"data":{"url":"u"}}})", true, "a", "N", "u"},
      {"{\"id\":\"" + longText + "\",\"name\":\"" + longText + "\",\"picture\":{\"data\":{\"url\":\"" + longText +
           "\"}}}",
       true, std::string(255, 'x'), std::string(255, 'x'), std::string(1023, 'x')},
  };
  for (const Row& r : rows) {
    UserInfoJson info;
    EXPECT_EQ(info.Parse(r.body.data(), r.body.size()), r.ok) << r.body.substr(0, 80);
    // A refused body leaves all three fields empty, even when some were valid: the row without a
    // name has id "1" but expects "".
    EXPECT_EQ(info.m_strId, r.id);
    EXPECT_EQ(info.m_strName, r.name);
    EXPECT_EQ(info.m_strUrl, r.url);
  }
  UserInfoJson none;
  EXPECT_FALSE(none.Parse(nullptr, 0));
}

}  // namespace
