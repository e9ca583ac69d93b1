/*
 * String replacement and URL splitting for the scenes, plus an in-place quicksort that carries a
 * second array along with its keys; no state is kept between calls.
 */
#include "core/TextUtil.h"

#include <utility>

namespace text_util {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a `to` that contains `from` cannot loop: "a"
  // to "aa" turns "aba" into "aabaa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string urlFileName(const std::string& url) {
  const size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

namespace {
// The middle key is parked at hi while smaller keys gather before i; it then lands at its final
// index, which is returned.
int splitAt(int* keys, int* values, int lo, int hi) {
  const int pivot = keys[(lo + hi) / 2];
  std::swap(keys[(lo + hi) / 2], keys[hi]);
  std::swap(values[(lo + hi) / 2], values[hi]);
  int i = lo;
  for (int j = lo; j < hi; ++j)
    if (keys[j] < pivot) {
      std::swap(keys[i], keys[j]);
      std::swap(values[i], values[j]);
      ++i;
    }
  std::swap(keys[i], keys[hi]);
  std::swap(values[i], values[hi]);
  return i;
}
}  // namespace

void sortWithValues(int* keys, int n, int* values) {
  if (!keys || !values || n < 2) return;
  int lo = 0, hi = n - 1;
  // Recurse into the smaller side only, so the depth stays logarithmic on any input.
  while (lo < hi) {
    const int p = splitAt(keys, values, lo, hi);
    if (p - lo < hi - p) {
      sortWithValues(keys + lo, p - lo, values + lo);
      lo = p + 1;
    } else {
      sortWithValues(keys + p + 1, hi - p, values + p + 1);
      hi = p - 1;
    }
  }
}

}  // namespace text_util
