#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text helpers for lines as they cross the serial line: 8-bit bytes in std::string, quick-command
// numbers, strict decimal numbers and the escaped form the transcript and the control channel
// use. Pure functions.
namespace WireText {

// The line with every byte outside 0x20..0x7E, and "\" itself, written as "\xHH".
std::string Escape(std::string_view bytes);

// The bytes an escaped text stands for: "\r", "\n", "\\" and "\xHH" are understood; any other
// backslash sequence makes the text invalid.
std::optional<std::string> Unescape(std::string_view text);

// "*" and a table index 0..69 become the command's name; any other text stays as it is.
std::string DecodeQuick(std::string_view line);

// A whole decimal integer: an optional "-", then digits only. No blanks, no "+", no fraction.
std::optional<std::int64_t> ParseInteger(std::string_view text);

// A decimal number with "." as separator ("3.10", "-0.5"); the whole text must be the number.
std::optional<double> ParseDecimal(std::string_view text);

// Case-insensitive comparison of ASCII letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

}  // namespace WireText
