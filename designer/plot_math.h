#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "link/rounding.h"

// The roundings the plot's arithmetic is written in: Round to the nearest integer with halves to
// the even neighbour (from the integer numerator where the value is a ratio of whole numbers),
// Trunc toward zero. Pure functions; any thread.
namespace PlotMath {

// Round as a 32-bit value, or nothing when the value is not finite or the result does not fit.
inline std::optional<std::int32_t> RoundChecked(double value) {
  if (!std::isfinite(value))
    return std::nullopt;
  const double rounded = Rounding::Round(value);
  if (rounded < -2147483648.0 || rounded > 2147483647.0)
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// Pixels are kept within a billion each way: far outside any window, yet every sum of two of
// them still fits in 32 bits. Not a number counts as 0.
inline constexpr double PixelLimit = 1'000'000'000.0;

// Round for a pixel coordinate.
inline std::int32_t RoundPixel(double value) {
  if (std::isnan(value))
    return 0;
  const double limited = value < -PixelLimit  ? -PixelLimit
                         : value > PixelLimit ? PixelLimit
                                              : value;
  return static_cast<std::int32_t>(Rounding::Round(limited));
}

// A whole pixel coordinate kept within the same limits.
inline std::int32_t LimitPixel(std::int64_t value) {
  const auto limit = static_cast<std::int64_t>(PixelLimit);
  return static_cast<std::int32_t>(value < -limit ? -limit : value > limit ? limit : value);
}

// Round of numerator / denominator (the denominator not 0) for a pixel coordinate.
inline std::int32_t RoundPixelQuotient(std::int64_t numerator, std::int64_t denominator) {
  return LimitPixel(Rounding::Quotient(numerator, denominator));
}

// Trunc of a value that is known to fit (a count of ticks or grid rows); not finite or too large
// gives 0.
inline std::int32_t TruncCount(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 2147483647.0)
    return 0;
  return static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace PlotMath
