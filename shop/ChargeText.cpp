/*
 * Turns prices, result codes and table texts into what the top-up scene prints; the functions keep
 * no state.
 */
#include "shop/ChargeText.h"

#include <cstdio>
#include <cstdlib>

#include "core/NumberFormat.h"
#include "core/Popup.h"

namespace charge {

std::string priceText(int price, bool cents) {
  if (!cents) return changeReal3PointComa(price);
  // Widened first, so the lowest int has an absolute value. The sign is printed apart: -5 gives
  // "-0.05", where a plain division would lose the minus.
  const long long v = std::llabs(static_cast<long long>(price));
  char out[32];
  std::snprintf(out, sizeof out, "%s%lld.%02lld", price < 0 ? "-" : "", v / 100, v % 100);
  return out;
}

int resultTextId(int result, bool medal) {
  switch (result) {
    case 1: return kTextComplete;
    case 2: return kTextNotNow;
    case 0: return medal ? kTextServerError : kTextNoMedals;
    default: return kTextServerError;
  }
}

std::string formatText(const char* format, const std::vector<std::string>& args) {
  if (!format) return "";
  std::string out;
  size_t used = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.push_back(*p);
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      ++p;
    } else if (p[1] == 's' && used < args.size()) {
      out += args[used++];
      ++p;
    } else {
      // A lone '%', another conversion or one "%s" too many gives up the whole text; leftover
      // arguments do the same below.
      return format;
    }
  }
  return used == args.size() ? out : std::string(format);
}

}  // namespace charge
