#pragma once
// Texts of the text table used as printf formats. A format is filled only when its
// conversions match the arguments in kind and number; anything else is shown as it
// stands, so a changed table can never read an argument that is not there.
#include <cstdint>
#include <string>
#include <vector>

class TableText {
 public:
  struct Arg {
    Arg(int v) : isText(false), number(v) {}
    Arg(const char* t) : isText(true), text(t ? t : "") {}
    Arg(const std::string& t) : isText(true), text(t) {}
    bool isText;
    int number = 0;
    std::string text;
  };

  // The text of `id` (empty when the table has none), filled with `args`.
  static std::string get(uint8_t id, const std::vector<Arg>& args = {});
  static std::string fill(const char* format, const std::vector<Arg>& args);
};
