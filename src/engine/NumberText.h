#pragma once
// Numbers as text in the "C" form, whatever the locale: the shortest text that reads back as the
// same value, and a strict reader (the whole text must be the number: no blanks, no "+", no hex).
#include <string>
#include <string_view>

namespace engine {

std::string ShortestText(double value);
std::string ShortestText(float value);
// False (and `out` untouched) unless all of `text` is one decimal number.
bool ParseNumber(std::string_view text, double& out);

}  // namespace engine
