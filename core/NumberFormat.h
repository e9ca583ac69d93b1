#pragma once
// Numbers as text with a separator every three digits ("1.234.567", "100,000").
#include <string>

// Each scene passes its own separator: "." for scores, "," for money in most scenes.
std::string change3PointComa(int value, char separator = '.');
std::string changeReal3PointComa(int value, char separator = ',');
