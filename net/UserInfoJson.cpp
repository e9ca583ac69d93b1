/*
 * Takes the id, name and picture link out of a JSON body. Parse empties the three strings first
 * and fills them only when all have been read, so a failure leaves them empty rather than half
 * filled or holding an older answer. A missing key or a non-object becomes null in member, and
 * takeString turns that null into a failure.
 */
#include "net/UserInfoJson.h"

#include <algorithm>
#include <cstring>

#include <rapidjson/document.h>

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

bool takeString(const rapidjson::Value* v, size_t cap, std::string& out) {
  if (!v || !v->IsString()) return false;
  // Counts no further than the text's own length or the cap, whichever is smaller: a 300-byte id
  // keeps its first 255 bytes.
  const size_t n = strnlen(v->GetString(), std::min<size_t>(v->GetStringLength(), cap));
  out.assign(v->GetString(), n);
  return true;
}

}  // namespace

bool UserInfoJson::Parse(const char* body, size_t length) {
  m_strId.clear();
  m_strName.clear();
  m_strUrl.clear();
  if (!body) return false;
  rapidjson::Document doc;
  // Iterative parsing: a deeply nested body cannot exhaust the stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(body, length);
  if (doc.HasParseError() || !doc.IsObject()) return false;
  const rapidjson::Value* picture = member(doc, "picture");
  const rapidjson::Value* data = picture ? member(*picture, "data") : nullptr;
  const rapidjson::Value* url = data ? member(*data, "url") : nullptr;
  std::string id, name, link;
  if (!takeString(member(doc, "id"), kIdCap, id) || !takeString(member(doc, "name"), kNameCap, name) ||
      !takeString(url, kUrlCap, link) || id.empty())
    return false;
  m_strId = std::move(id);
  m_strName = std::move(name);
  m_strUrl = std::move(link);
  return true;
}
