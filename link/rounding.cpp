#include "link/rounding.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Rounding {
namespace {

using Wide = __int128;

// numerator / denominator (denominator above 0) to the nearest, halves to even.
Wide WideQuotient(Wide numerator, Wide denominator) {
  Wide quotient = numerator / denominator;
  Wide remainder = numerator % denominator;
  if (remainder < 0) {  // floor division
    --quotient;
    remainder += denominator;
  }
  // remainder < denominator, so twice it stays in range.
  if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0))
    ++quotient;
  return quotient;
}

// The shortest decimal text of a finite value as digits × 10^exponent.
struct Decimal {
  Wide digits = 0;
  int exponent = 0;
};

Decimal ShortestDecimal(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  Decimal decimal;
  bool negative = false;
  bool fraction = false;
  const char* at = text;
  for (; at < written.ptr && *at != 'e'; ++at) {
    if (*at == '-') {
      negative = true;
    } else if (*at == '.') {
      fraction = true;
    } else {
      decimal.digits = decimal.digits * 10 + (*at - '0');
      if (fraction)
        --decimal.exponent;
    }
  }
  if (at < written.ptr) {
    const char* from = at + 1;
    if (from < written.ptr && *from == '+')
      ++from;
    int power = 0;
    std::from_chars(from, written.ptr, power);
    decimal.exponent += power;
  }
  if (negative)
    decimal.digits = -decimal.digits;
  return decimal;
}

}  // namespace

double Round(double value) {
  const double away = std::round(value);
  // A half lies exactly between two whole numbers: take the even one.
  if (std::fabs(away - value) == 0.5)
    return 2 * std::round(value / 2);
  return away;
}

long double Round(long double value) {
  const long double away = std::round(value);
  if (std::fabs(away - value) == 0.5L)
    return 2 * std::round(value / 2);
  return away;
}

std::int64_t Quotient(std::int64_t numerator, std::int64_t denominator) {
  Wide n = numerator;
  Wide d = denominator;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return static_cast<std::int64_t>(WideQuotient(n, d));
}

std::optional<std::int64_t> DecimalProduct(double value, std::int32_t numerator,
                                           std::int32_t denominator) {
  if (!std::isfinite(value) || denominator == 0)
    return std::nullopt;
  const Decimal decimal = ShortestDecimal(value);
  // Some 22 digits at most (below 2^74) times a 32-bit numerator: well inside 128 bits.
  Wide top = decimal.digits * numerator;
  Wide bottom = denominator;
  if (bottom < 0) {
    top = -top;
    bottom = -bottom;
  }
  constexpr Wide Limit = Wide{1} << 100;
  if (decimal.exponent >= 0) {
    for (int i = 0; i < decimal.exponent; ++i) {
      // Beyond this the result cannot fit in 64 bits whatever the denominator.
      if (top > Limit || top < -Limit)
        return std::nullopt;
      top *= 10;
    }
  } else {
    // 10^28 times a 32-bit denominator still fits; a smaller value rounds to 0 and is no half.
    if (decimal.exponent < -28)
      return 0;
    for (int i = 0; i < -decimal.exponent; ++i)
      bottom *= 10;
  }
  const Wide result = WideQuotient(top, bottom);
  if (result < std::numeric_limits<std::int64_t>::min() ||
      result > std::numeric_limits<std::int64_t>::max())
    return std::nullopt;
  return static_cast<std::int64_t>(result);
}

}  // namespace Rounding
