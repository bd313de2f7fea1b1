#pragma once

#include <cstdint>
#include <optional>

// Round as the program's arithmetic is written: to the nearest whole number, halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2). A value that is exact in whole numbers
// (per mille times a percentage, pixels times a ratio of pixels) is rounded from its integer
// numerator and denominator, so its exact halves are met exactly; floating arithmetic such as
// y × (110 / 100) would land beside them. Pure functions; any thread.
namespace Rounding {

// A floating value, whatever the processor's rounding mode; not a number and infinities come
// back as they are.
double Round(double value);
long double Round(long double value);

// numerator / denominator; the denominator must not be 0.
std::int64_t Quotient(std::int64_t numerator, std::int64_t denominator);

// value × numerator / denominator, with value taken as the shortest decimal that reads back as
// it: a value typed or read as decimal text ("0.003", "2.35") keeps the halves it has in decimal.
// Nothing when value is not finite, the denominator is 0 or the result does not fit in 64 bits.
std::optional<std::int64_t> DecimalProduct(double value, std::int32_t numerator,
                                           std::int32_t denominator);

}  // namespace Rounding
