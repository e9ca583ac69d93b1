// Table texts as formats: filled only when the conversions match the arguments.
#include <gtest/gtest.h>

#include "lobby/TableText.h"

namespace {

TEST(TableTextTest, FillsOnlyMatchingFormats) {
  struct Row {
    const char* format;
    std::vector<TableText::Arg> args;
    std::string out;
  };
  const Row rows[] = {
      {"%d days", {3}, "3 days"},
      {"%s %s %s", {"Gold", "'5'", ""}, "Gold '5' "},
      {"From %s", {"'%s%n'"}, "From '%s%n'"},
      {"100%% %3d", {7}, "100%   7"},
      {"no placeholders", {}, "no placeholders"},
      // Anything else is shown as it stands.
      {"%s days", {3}, "%s days"},
      {"%d %d", {1}, "%d %d"},
      {"%n", {}, "%n"},
      {"%.1f", {2}, "%.1f"},
      {"%*d", {2}, "%*d"},
  };
  for (const Row& r : rows) EXPECT_EQ(TableText::fill(r.format, r.args), r.out) << r.format;
  EXPECT_EQ(TableText::fill(nullptr, {}), "");
}

}  // namespace
