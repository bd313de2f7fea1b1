#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The program's version and the conversions recipe files use to compare dotted versions.
namespace SharedUtils {

// The program version, in the order its numbers are written ("3.1.1.0").
inline constexpr std::array<std::uint8_t, 4> ProgramVersion = {3, 1, 1, 0};

// The four ProgramVersion numbers joined by ".".
std::string VersionText();

// A dotted version text packed into four bytes in text order, the first number in the lowest
// byte. Each number is the leading digits of what is left (none: 0), kept to its low 8 bits;
// when a "." is missing the following numbers repeat the same one.
std::uint32_t DottedToPacked(std::string_view text);

// The word with its byte order reversed. A swapped packed version compares as an unsigned number
// in version order.
std::uint32_t SwapBytes32(std::uint32_t word);

}  // namespace SharedUtils
