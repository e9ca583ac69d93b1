#pragma once
// Texts of the text table are printf formats; the shop fills them only with the
// arguments it checked the format asks for.
#include <string>

namespace store {

// The format filled with one text when it holds exactly one %s; otherwise the format as it stands.
std::string formatWithText(const char* format, const char* text);
// The format filled with an int and a text when it asks for exactly "%d ... %s".
std::string formatIntText(const char* format, int value, const char* text);
// The format filled with one floating-point value when it asks for exactly one (%f, %e, %g).
std::string formatReal(const char* format, double value);
// A text the shop shows without arguments ("%%" reads as "%").
std::string plainText(const char* format);
// Text `id` of the loaded text table as the shop shows it; empty without an application.
std::string tableText(int id);

}  // namespace store
