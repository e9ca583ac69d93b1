#pragma once
// Text and list helpers the scenes share.
#include <string>

namespace text_util {

// Every occurrence of `from` replaced by `to`, left to right; an empty `from` changes nothing.
std::string replaceAll(std::string text, const std::string& from, const std::string& to);
// The part after the last '/' (the whole text without one).
std::string urlFileName(const std::string& url);
// Sorts keys[0..n) ascending by quicksort and moves values[] in step; nothing for null arrays or n < 2.
void sortWithValues(int* keys, int n, int* values);

}  // namespace text_util
