#pragma once

#include <cstdint>
#include <string>

// The one box of a value a dialog cannot take (caption "Value error"), and the integer checks
// the dialogs run before they store anything. Through the current prompter; main thread only.
namespace ValueError {

// "'<text>' is not a valid integer value."
void ShowNotInteger(const std::string& text);
// Any other value message ("Select a time unit.").
void Show(const std::string& text);

// The text is a whole decimal integer (leading blanks and a sign allowed) from low to high.
bool IsInteger(const std::string& text, std::int64_t low, std::int64_t high);
// A 32-bit signed integer.
bool IsInt32(const std::string& text);

}  // namespace ValueError
