/*
 * Looks texts up by id and fills in their arguments. The format comes from data, so fill first
 * parses it and compares its conversions with the arguments by count and kind; only then does
 * snprintf see it, one conversion at a time. A refused format is logged and returned unfilled.
 */
#include "lobby/TableText.h"

#include <cstdio>
#include <cstring>

#include "core/GameApp.h"
#include "engine/Log.h"

namespace {

struct Conversion {
  // end is one past the letter: in "Hi %3d!" begin is 3 and end is 6.
  size_t begin, end;  // the whole "%...x" in the format
  char kind;
};

// The conversions of a format, or false when one is not %d, %i or %s with plain flags and width.
bool conversionsOf(const char* format, std::vector<Conversion>& out) {
  for (size_t i = 0; format[i]; ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] == '%') {
      ++i;
      continue;
    }
    const size_t begin = i++;
    while (format[i] && std::strchr("-+ 0#", format[i])) ++i;
    while (format[i] >= '0' && format[i] <= '9') ++i;
    // For a lone % at the end this is the terminator, which is refused like %.2f or %ld.
    const char kind = format[i];
    if (kind != 'd' && kind != 'i' && kind != 's') return false;
    out.push_back({begin, i + 1, kind});
  }
  return true;
}

}  // namespace

std::string TableText::get(uint8_t id, const std::vector<Arg>& args) {
  GameApp* app = GameApp::shared();
  // Without a GameApp the text is null and fill returns an empty string.
  const char* text = app ? app->GetTextData(id) : nullptr;
  return fill(text, args);
}

std::string TableText::fill(const char* format, const std::vector<Arg>& args) {
  if (!format) return "";
  std::vector<Conversion> conv;
  bool ok = conversionsOf(format, conv) && conv.size() == args.size();
  for (size_t k = 0; ok && k < conv.size(); ++k) ok = (conv[k].kind == 's') == args[k].isText;
  if (!ok) {
    eng::log("TableText: format refused: %s", format);
    return format;
  }
  std::string out;
  size_t at = 0;
  // Copies plain text up to end and writes each "%%" as a single %.
  auto literal = [&](size_t end) {
    for (; at < end; ++at) {
      out += format[at];
      if (format[at] == '%' && format[at + 1] == '%') ++at;
    }
  };
  for (size_t k = 0; k < conv.size(); ++k) {
    literal(conv[k].begin);
    const std::string conversion(format + conv[k].begin, conv[k].end - conv[k].begin);
    // The first call only measures: 42 with "%5d" gives 5. The second prints into a string of that
    // size, its terminator landing on the string's own.
    const int n = args[k].isText ? std::snprintf(nullptr, 0, conversion.c_str(), args[k].text.c_str())
                                 : std::snprintf(nullptr, 0, conversion.c_str(), args[k].number);
    std::string piece(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) {
      if (args[k].isText)
        std::snprintf(piece.data(), piece.size() + 1, conversion.c_str(), args[k].text.c_str());
      else
        std::snprintf(piece.data(), piece.size() + 1, conversion.c_str(), args[k].number);
    }
    out += piece;
    at = conv[k].end;
  }
  literal(std::strlen(format));
  return out;
}
