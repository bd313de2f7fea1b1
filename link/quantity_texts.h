#pragma once

#include <cstdint>
#include <string>

// The texts for charges and durations shown all over the windows. Always "." as the decimal
// separator, whatever the user's locale.
namespace SharedUtils {

// A number with a fixed count of decimals and no field width: "8.960", "100.0". A value that
// rounds to zero loses its sign.
std::string FixedText(double value, int decimals);

// A floating value as the files write one on its own, in 23 characters: a blank or "-", one
// digit, ".", 14 digits, "E", the exponent's sign and 4 digits (" 2.22000000000000E+0002").
// Infinities and NaN are written "INF", "-INF" and "NAN".
std::string ScientificText(double value);

// A charge in coulombs: "2.500 MC", "1000 C", "999.9 C", "0.5 mC" (a blank before the unit).
std::string ChargeToText(double coulombs);

// A duration in microseconds, in the largest unit it exceeds: "1d 12h", "5h 30m", "1:30",
// "12s 345ms", "12ms 345µs", "999µs". An exact whole unit stays in the smaller one (one minute is
// "60s 0ms"); zero and negative durations are written in microseconds.
std::string DurationToText(std::int64_t microseconds);

}  // namespace SharedUtils
