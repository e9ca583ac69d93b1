#pragma once
// Texts of the text table as the stage select shows them. A text is a printf format from
// a data file: it is only filled when its conversions are exactly the ones the caller
// passes (for example "ds": an int, then a string); otherwise it is shown as it stands.
#include <cstdint>
#include <string>

// The conversion letters of a format ('d' for d and i, 's', '?' for any other); "%%" is none.
std::string FormatConversions(const char* format);

// Text `id` filled with the arguments that `conversions` names; "" when the text is missing.
std::string StageText(uint8_t id, const char* conversions = "", ...);
