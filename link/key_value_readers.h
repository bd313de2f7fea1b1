#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The key=value readers every configuration and recipe loader calls. A loader offers each line of
// a section to the reader of each of its keys in turn; a reader touches its target only when the
// line's key (the text before the first "=", untrimmed) equals its key exactly, case included.
// Numbers are read without regard to the user's locale: "." is the decimal separator.
// The results tell whether the line held the key with a well-formed value; most loaders ignore
// them. No reader throws.

// Two signed 32-bit integers in the order written ("10,-500").
struct IntPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
};

// A recipe's loop line: end element, target element (low 16 bits each) and count.
struct IntTriple {
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  std::int32_t third = 0;
};

namespace SharedUtils {

// The longest key or value a line is split into; longer parts are cut.
inline constexpr std::size_t MaxKeyValueLength = 255;

// Splits the line at its first "=": True with the text before and after it (each cut to its
// maximum length); False with both empty when the line holds no "=".
bool SplitKeyValue(std::string_view line, std::string& key, std::string& value,
                   std::size_t maxKeyLength = MaxKeyValueLength,
                   std::size_t maxValueLength = MaxKeyValueLength);

// "TRUE" in any case stores true, any other value false; True whenever the key matched.
bool ReadBoolValue(std::string_view key, std::string_view line, bool& target);

// A decimal integer: leading blanks, an optional sign, digits. True when the whole value
// converted. A malformed value stores the signed value of the digits read before the first bad
// character (0 when there are none) and answers False; a value outside 32 bits leaves the target
// unchanged and answers False.
bool ReadIntegerValue(std::string_view key, std::string_view line, std::int32_t& target);

// As ReadIntegerValue, keeping the low 16 bits ("-1" stores 65535, "70000" stores 4464).
bool ReadWordValue(std::string_view key, std::string_view line, std::uint16_t& target);

// A decimal number: leading blanks, an optional sign, digits with an optional "." fraction and
// an optional exponent (E or e, optional sign, digits). True when the whole value converted; a
// malformed value or one outside the type's range leaves the target unchanged and answers False.
bool ReadSingleValue(std::string_view key, std::string_view line, float& target);
bool ReadDoubleValue(std::string_view key, std::string_view line, double& target);

// Stores the value cut to maxLength characters; True whenever the key matched.
bool ReadStringValue(std::string_view key, std::string_view line, std::string& target,
                     std::size_t maxLength);

// The value split at its first ","; each part must be a whole decimal integer (leading blanks
// and a sign allowed). Parts are stored in order as they convert: a bad part answers False and
// keeps the parts stored before it.
bool ReadIntPair(std::string_view key, std::string_view line, IntPair& target);
// As ReadIntPair with three parts split at the first two ","; the first two keep their low 16
// bits.
bool ReadIntTriple(std::string_view key, std::string_view line, IntTriple& target);

// A whole text as the readers take a value: leading blanks, an optional sign, then the number
// and nothing after it. True with the number stored; false with the target unchanged.
bool TextToInteger(std::string_view text, std::int32_t& target);
bool TextToSingle(std::string_view text, float& target);
bool TextToDouble(std::string_view text, double& target);

}  // namespace SharedUtils
