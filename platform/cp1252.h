#pragma once

#include <string>
#include <string_view>

// Windows-1252, the one code page of every file and serial line: one byte per character. Every
// byte has a character (the five bytes the code page leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D, stand for the control characters of the same number), so any byte string survives a trip
// to Unicode and back. A character the code page lacks becomes "?".
namespace Cp1252 {

// The Unicode character of a byte.
char16_t ToUnicode(unsigned char byte);

// The byte of a Unicode character, "?" when the code page lacks it.
char FromUnicode(char32_t character);

// Whole texts to and from UTF-8 (the terminal, file names). Bytes that are not UTF-8 become "?",
// one per byte.
std::string ToUtf8(std::string_view text);
std::string FromUtf8(std::string_view utf8);

}  // namespace Cp1252
