#pragma once

#include <cstdint>
#include <string>

// The "Value error" box: a value typed into a dialog is refused with the dialog's own text, in
// one box (exclamation, OK) through the current prompter, while the dialog stays open. Every
// dialog that refuses a value this way shows it from here, and the integer checks the dialogs run
// before they store anything live beside it. Main thread only.
namespace ValueError {

void Show(const std::string& text);
// "'<text>' is not a valid integer value."
void ShowNotInteger(const std::string& text);

// The text is a whole decimal integer (leading blanks and a sign allowed) from low to high.
bool IsInteger(const std::string& text, std::int64_t low, std::int64_t high);
// A 32-bit signed integer.
bool IsInt32(const std::string& text);

}  // namespace ValueError
