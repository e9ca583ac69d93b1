/*
 * Writes an int with a separator between groups of three digits, through one routine behind both
 * public functions.
 */
#include "core/NumberFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string separate(int value, char separator) {
  // Digits of the magnitude only, so a negative number reads "-1,234", not "-,1,234".
  char digits[32];
  // Widened first because the magnitude of the smallest int does not fit an int.
  long long magnitude = std::llabs(static_cast<long long>(value));
  std::snprintf(digits, sizeof digits, "%lld", magnitude);
  std::string out = value < 0 ? "-" : "";
  const int n = static_cast<int>(std::string(digits).size());
  for (int i = 1; i <= n; ++i) {
    out += digits[i - 1];
    // n - i digits are still to come: 1234567 gets separators after the 1 and the 4, none at the
    // end.
    if (n - i > 0 && (n - i) % 3 == 0) out += separator;
  }
  return out;
}

}  // namespace

std::string change3PointComa(int value, char separator) { return separate(value, separator); }
std::string changeReal3PointComa(int value, char separator) { return separate(value, separator); }
