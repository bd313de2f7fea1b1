/*
 * Formats numbers, charges and durations with std::to_chars and plain integer arithmetic, so no
 * locale affects the texts. ChargeToText builds on FixedText, and DurationToText on the
 * microsecond unit constants and Padded2.
 */
#include "link/quantity_texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace SharedUtils {
namespace {

// Pads only one-character texts: 5 gives "05", while 42 stays "42".
std::string Padded2(std::int64_t value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

// Each unit in microseconds, so a duration divides by them directly; Day is 86,400,000,000.
constexpr std::int64_t Millisecond = 1000;
constexpr std::int64_t Second = 1000 * Millisecond;
constexpr std::int64_t Minute = 60 * Second;
constexpr std::int64_t Hour = 60 * Minute;
constexpr std::int64_t Day = 24 * Hour;

const char* const MicroSeconds =
    "\xB5"
    "s";

}  // namespace

std::string ScientificText(double value) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value < 0 ? "-INF" : "INF";
  // to_chars gives "d.ddddddddddddddde±xx" whatever the locale; only the exponent is reshaped.
  char buffer[40];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  if (error != std::errc())
    return std::string();
  std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
  std::string text;
  // A blank takes the sign's place for non-negative values, so finite results keep the same width.
  if (digits.front() == '-') {
    text = "-";
    digits.remove_prefix(1);
  } else {
    text = " ";
  }
  const std::size_t e = digits.find('e');
  text.append(digits.substr(0, e));
  text += 'E';
  text += digits[e + 1];  // the exponent's sign
  const std::string_view exponent = digits.substr(e + 2);
  // to_chars writes at least two exponent digits: 2.22e2 comes out as "e+02", and two zeros go
  // before the digits to make "0002".
  text.append(4 - std::min<std::size_t>(4, exponent.size()), '0');
  text.append(exponent);
  return text;
}

std::string ChargeToText(double coulombs) {
  const double size = std::fabs(coulombs);
  // The thresholds test the magnitude, so a negative charge gets the same unit as a positive one:
  // -2500 gives "-2500 C".
  if (size >= 1'000'000)
    return FixedText(coulombs / 1'000'000, 3) + " MC";
  if (size >= 1000)
    return FixedText(coulombs, 0) + " C";
  if (size >= 1)
    return FixedText(coulombs, 1) + " C";
  return FixedText(coulombs * 1000, 1) + " mC";
}

std::string DurationToText(std::int64_t u) {
  using std::to_string;
  // Each unit is used only when the duration is strictly more than one of it; the second figure
  // is the whole next-smaller units of the rest.
  if (u > Day)
    return to_string(u / Day) + "d " + to_string(u % Day / Hour) + "h";
  if (u > Hour)
    return to_string(u / Hour) + "h " + to_string(u % Hour / Minute) + "m";
  // Minutes and seconds as m:ss: 90 s (90,000,000) gives 1 minute with a remainder of 30 s, so the
  // text is "1:30".
  if (u > Minute)
    return to_string(u / Minute) + ":" + Padded2(u % Minute / Second);
  if (u > Second)
    return to_string(u / Second) + "s " + to_string(u % Second / Millisecond) + "ms";
  if (u > Millisecond)
    return to_string(u / Millisecond) + "ms " + to_string(u % Millisecond) + MicroSeconds;
  return to_string(u) + MicroSeconds;
}

std::string FixedText(double value, int decimals) {
  char buffer[400];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // This happens only when the text needs more than 400 characters, such as a huge value with many
  // decimals.
  if (error != std::errc())
    return "?";
  std::string text(buffer, end);
  // A text made only of minus, zeros and a point is a negative value that rounded to zero: -0.04
  // with one decimal gives "-0.0", which is kept as "0.0".
  if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);
  return text;
}

}  // namespace SharedUtils
