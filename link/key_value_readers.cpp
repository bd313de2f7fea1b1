/*
 * Implements the key=value readers over one shared path: ValueForKey matches the key and cuts the
 * value, then ParseInteger or ParseFloat checks the whole value before anything is stored.
 * Integers are built digit by digit in 64 bits and stop early once out of range. Floats are first
 * validated by hand, then converted by std::from_chars from just after the sign; an underflow
 * reads as zero and an overflow is refused. The group readers split at commas and take only whole
 * integers for each part.
 */
#include "link/key_value_readers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "link/name_tables.h"
#include "platform/ascii_text.h"

namespace SharedUtils {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only spaces count as blanks; a tab before a number makes it malformed.
std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && text[i] == ' ')
    ++i;
  return i;
}

// The value of the line when the text before its first "=" is exactly the key.
std::optional<std::string_view> ValueForKey(std::string_view key, std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  // The key side is cut to MaxKeyValueLength before comparing, so a key longer than that never
  // matches.
  if (line.substr(0, std::min(equals, MaxKeyValueLength)) != key)
    return std::nullopt;
  // The value is cut to MaxKeyValueLength as well, whatever limit the reader itself applies.
  return line.substr(equals + 1, MaxKeyValueLength);
}

enum class Conversion { Whole, Malformed, OutOfRange };

struct ParsedInteger {
  Conversion conversion;
  // Whole: the number. Malformed: the signed value of the digits before the first bad character.
  std::int32_t value;
};

// Blanks, an optional sign, decimal digits, and nothing after them.
ParsedInteger ParseInteger(std::string_view text) {
  // 2^31 is the largest magnitude kept: -2147483648 needs it, and stopping just above it keeps the
  // 64-bit accumulator from overflowing however many digits follow.
  constexpr std::int64_t Limit = std::int64_t{1} << 31;
  std::size_t i = SkipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // The range stop comes before any later bad character is seen: "99999999999x" is out of range,
    // not malformed.
    if (magnitude > Limit)
      return {Conversion::OutOfRange, 0};
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Only the positive side can pass the limit here: "2147483648" reaches 2^31 and is refused,
  // while "-2147483648" fits.
  if (value > std::numeric_limits<std::int32_t>::max())
    return {Conversion::OutOfRange, 0};
  // Malformed covers trailing text ("12 " gives 12) and no digits at all ("" or "-" give 0).
  const bool whole = i == text.size() && i > firstDigit;
  return {whole ? Conversion::Whole : Conversion::Malformed, static_cast<std::int32_t>(value)};
}

std::uint16_t Low16(std::int32_t value) {
  // Two's complement low half: 65536 keeps 0, and -65536 keeps 0 as well.
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// The decimal exponent of the first significant digit of a validated number's digits, used only
// to tell an underflow (a tiny number reads as zero) from an overflow.
long long LeadingDecimalExponent(std::string_view integerDigits, std::string_view fractionDigits,
                                 long long exponent) {
  // For digits "123" with exponent 5 this gives 5 + 3 - 1 = 7 (1.23e7); for fraction "0005" with
  // exponent -300 it gives -300 - 3 - 1 = -304.
  std::size_t nonZero = integerDigits.find_first_not_of('0');
  if (nonZero != std::string_view::npos)
    return exponent + static_cast<long long>(integerDigits.size() - nonZero) - 1;
  nonZero = fractionDigits.find_first_not_of('0');
  return exponent - static_cast<long long>(nonZero) - 1;
}

// Blanks, an optional sign, digits with an optional "." fraction (at least one digit in all),
// an optional exponent; nothing after it. No "inf", "nan", hexadecimal or ",".
template <typename Float>
bool ParseFloat(std::string_view text, Float& result) {
  std::size_t i = SkipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t numberStart = i;
  const std::size_t integerStart = i;
  while (i < text.size() && IsDigit(text[i]))
    ++i;
  const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
  std::string_view fractionDigits;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i]))
      ++i;
    fractionDigits = text.substr(fractionStart, i - fractionStart);
  }
  // At least one digit is required, so "." and "-" alone are refused.
  if (integerDigits.empty() && fractionDigits.empty())
    return false;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    const std::size_t exponentStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
    if (i == exponentStart)
      return false;
    if (negativeExponent)
      exponent = -exponent;
  }
  if (i != text.size())
    return false;

  Float value{};
  const char* end = text.data() + text.size();
  // Conversion starts after the sign, which is applied afterwards, because from_chars does not
  // take a leading "+".
  const auto [stop, error] =
      std::from_chars(text.data() + numberStart, end, value, std::chars_format::general);
  // On out-of-range from_chars leaves value untouched, so the case is decided here: a leading
  // exponent of zero or more is too large ("1e400" for double is refused), a negative one too
  // small ("1e-400" reads as 0, "-1e-400" as -0).
  if (error == std::errc::result_out_of_range) {
    if (LeadingDecimalExponent(integerDigits, fractionDigits, exponent) >= 0)
      return false;  // too large for the type
    value = 0;       // too small: reads as zero
  } else if (error != std::errc() || stop != end) {
    return false;
  }
  // The target is written only here, so every refusal above leaves it unchanged.
  result = negative ? -value : value;
  return true;
}

template <typename Float>
bool ReadFloatValue(std::string_view key, std::string_view line, Float& target) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  return value && ParseFloat(*value, target);
}

// A group part: only a whole decimal integer converts.
std::optional<std::int32_t> WholeInteger(std::string_view text) {
  const ParsedInteger parsed = ParseInteger(text);
  if (parsed.conversion != Conversion::Whole)
    return std::nullopt;
  return parsed.value;
}

// The integer readers' conversion: True for a whole number; a malformed value still stores the
// digits read; a value outside 32 bits stores nothing.
template <typename Store>
bool ReadInteger(std::string_view key, std::string_view line, Store store) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  if (!value)
    return false;
  const ParsedInteger parsed = ParseInteger(*value);
  if (parsed.conversion == Conversion::OutOfRange)
    return false;
  // Runs for whole and malformed values alike, so the target changes even when the answer is
  // false.
  store(parsed.value);
  return parsed.conversion == Conversion::Whole;
}

}  // namespace

bool SplitKeyValue(std::string_view line, std::string& key, std::string& value,
                   std::size_t maxKeyLength, std::size_t maxValueLength) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    key.clear();
    value.clear();
    return false;
  }
  key.assign(line.substr(0, std::min(equals, maxKeyLength)));
  value.assign(line.substr(equals + 1, maxValueLength));
  return true;
}

bool ReadBoolValue(std::string_view key, std::string_view line, bool& target) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  if (!value)
    return false;
  // Only "TRUE" in any case is true: " TRUE", "1" or "yes" store false, and the answer is still
  // true.
  target = AsciiText::SameText(*value, "TRUE");
  return true;
}

bool ReadIntegerValue(std::string_view key, std::string_view line, std::int32_t& target) {
  return ReadInteger(key, line, [&target](std::int32_t value) { target = value; });
}

bool ReadWordValue(std::string_view key, std::string_view line, std::uint16_t& target) {
  return ReadInteger(key, line, [&target](std::int32_t value) { target = Low16(value); });
}

bool ReadSingleValue(std::string_view key, std::string_view line, float& target) {
  return ReadFloatValue(key, line, target);
}

bool ReadDoubleValue(std::string_view key, std::string_view line, double& target) {
  return ReadFloatValue(key, line, target);
}

bool ReadStringValue(std::string_view key, std::string_view line, std::string& target,
                     std::size_t maxLength) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  if (!value)
    return false;
  // The value is already cut to MaxKeyValueLength, so the limit in effect is the smaller of that
  // and maxLength.
  target.assign(value->substr(0, maxLength));
  return true;
}

bool ReadIntPair(std::string_view key, std::string_view line, IntPair& target) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  if (!value)
    return false;
  const std::size_t comma = value->find(',');
  if (comma == std::string_view::npos)
    return false;
  const std::optional<std::int32_t> first = WholeInteger(value->substr(0, comma));
  if (!first)
    return false;
  target.first = *first;
  // The second part is everything after the first comma, so "1,2,3" stores first = 1 and then
  // fails on "2,3".
  const std::optional<std::int32_t> second = WholeInteger(value->substr(comma + 1));
  if (!second)
    return false;
  target.second = *second;
  return true;
}

bool ReadIntTriple(std::string_view key, std::string_view line, IntTriple& target) {
  const std::optional<std::string_view> value = ValueForKey(key, line);
  if (!value)
    return false;
  std::string_view rest = *value;
  std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos)
    return false;
  const std::optional<std::int32_t> first = WholeInteger(rest.substr(0, comma));
  if (!first)
    return false;
  target.first = Low16(*first);
  rest.remove_prefix(comma + 1);
  comma = rest.find(',');
  if (comma == std::string_view::npos)
    return false;
  const std::optional<std::int32_t> second = WholeInteger(rest.substr(0, comma));
  if (!second)
    return false;
  target.second = Low16(*second);
  // The third part takes the rest after the second comma and keeps all 32 bits.
  const std::optional<std::int32_t> third = WholeInteger(rest.substr(comma + 1));
  if (!third)
    return false;
  target.third = *third;
  return true;
}

bool TextToInteger(std::string_view text, std::int32_t& target) {
  const std::optional<std::int32_t> value = WholeInteger(text);
  if (value)
    target = *value;
  return value.has_value();
}

bool TextToSingle(std::string_view text, float& target) {
  return ParseFloat(text, target);
}

bool TextToDouble(std::string_view text, double& target) {
  return ParseFloat(text, target);
}

}  // namespace SharedUtils
