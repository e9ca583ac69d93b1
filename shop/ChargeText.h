#pragma once
// What the top-up scene prints: prices by language and the text of a purchase answer.
#include <string>
#include <vector>

namespace charge {

// A price label. Medal prices are money: with `cents` (languages other than Korean)
// printed from the integer as "%d.%02d" (299 gives "2.99"), else with ',' separators.
std::string priceText(int price, bool cents);

// Text ids of the answers to message 6/1. Only 1 is a success; 0 and unknown codes
// fail: for play energy and gold 0 is a lack of medals, for a store report (`medal`)
// the server refused to credit it, and the purchase waits for the next try.
enum : int { kTextNoMedals = 53, kTextNotNow = 114, kTextComplete = 115 };
int resultTextId(int result, bool medal);

// A table text with its "%s" filled in order. A text whose conversions are not
// exactly that many "%s" (besides "%%") is shown as it stands.
std::string formatText(const char* format, const std::vector<std::string>& args);

}  // namespace charge
