/*
 * Tests the charge and duration formatters, case by case, including rounding at the unit
 * boundaries, signs and the int64 extremes.
 */
#include "link/quantity_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using SharedUtils::ChargeToText;
using SharedUtils::DurationToText;

// The unit suffix the expected texts use for values held in the smallest unit.
const std::string Us =
    "\xB5"
    "s";

TEST(ChargeToText, PicksTheUnitByTheSize) {
  struct Case {
    double coulombs;
    const char* text;
  };
  // Below 1 C the unit is mC with one decimal; from 1 C up to 1000 it is C with one decimal. From
  // 1000 it is whole coulombs, and from 1000000 it is MC with three decimals. The unit is chosen
  // before rounding, so 0.99996 gives 1000.0 mC.
  const Case cases[] = {
      {0.0005, "0.5 mC"},
      {1, "1.0 C"},
      {999.94, "999.9 C"},
      {1000, "1000 C"},
      {2'500'000, "2.500 MC"},
      {-3, "-3.0 C"},
      {0, "0.0 mC"},
      {0.99994, "999.9 mC"},
      {0.99996, "1000.0 mC"},  // still below one coulomb
      {999.96, "1000.0 C"},
      {1234.6, "1235 C"},
      {999'999.4, "999999 C"},
      {1'000'000, "1.000 MC"},
      {-1'000'000, "-1.000 MC"},
      {-1000, "-1000 C"},
      {-0.0004, "-0.4 mC"},
      {-0.00001, "0.0 mC"},  // rounds to zero: no sign
      {-0.0, "0.0 mC"},
  };
  // The streamed value names the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(ChargeToText(c.coulombs), c.text) << c.coulombs;
}

TEST(DurationToText, UsesTheLargestUnitExceededAndExactRests) {
  // The unit constants in microseconds, built up from milliseconds to days.
  constexpr int64_t Ms = 1000, S = 1000 * Ms, Min = 60 * S, H = 60 * Min, D = 24 * H;
  struct Case {
    int64_t microseconds;
    std::string text;
  };
  // A unit is used only once a value exceeds one of it, so exactly 1000 stays in the smaller unit
  // and exactly one hour shows as 60:00. Minutes are written m:ss. Every other unit shows with the
  // next smaller one as its remainder.
  const Case cases[] = {
      {0, "0" + Us},
      {999, "999" + Us},
      {1000, "1000" + Us},  // exactly one unit stays in the smaller one
      {1001, "1ms 1" + Us},
      {1500, "1ms 500" + Us},
      {12'345, "12ms 345" + Us},
      {1'000'000, "1000ms 0" + Us},
      {1'000'001, "1s 0ms"},
      {12'345'000, "12s 345ms"},
      {60'000'000, "60s 0ms"},
      {60'000'001, "1:00"},
      {90'000'000, "1:30"},
      {5 * Min + 7 * S, "5:07"},
      {H, "60:00"},
      {H + 1, "1h 0m"},
      {5 * H + 30 * Min, "5h 30m"},
      {D - 1, "23h 59m"},
      {D, "24h 0m"},
      {D + 1, "1d 0h"},
      {36 * H, "1d 12h"},
      {2 * D + 5 * H, "2d 5h"},
      {100 * H, "4d 4h"},
      // Rests that a floating-point split loses by one.
      {1003, "1ms 3" + Us},
      {1'001'000, "1s 1ms"},
      {1'009'000, "1s 9ms"},
      {61'000'000, "1:01"},
      {H + Min, "1h 1m"},
      // Negative durations are written in microseconds.
      {-1, "-1" + Us},
      {-90'000'000, "-90000000" + Us},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808" + Us},
      {std::numeric_limits<int64_t>::max(), "106751991d 4h"},
  };
  // The int64 limits show that the minimum is written in full and the maximum does not overflow.
  for (const Case& c : cases)
    EXPECT_EQ(DurationToText(c.microseconds), c.text) << c.microseconds;
}

}  // namespace
