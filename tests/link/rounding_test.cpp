/*
 * Checks three rounding helpers that all send exact halves to the even neighbour. Round works on
 * floating values, and Quotient on a 64-bit integer division. DecimalProduct scales a double by a
 * ratio of 32-bit integers and rounds halves as the value's decimal text has them. DecimalProduct
 * gives no value for a non-finite input, a zero denominator, or a result beyond the 64-bit range,
 * as 1.5e20 shows against 1e18.
 */
#include "link/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

TEST(Rounding, FloatingHalvesGoToTheEvenNeighbour) {
  const struct {
    double value;
    double rounded;
  } cases[] = {{0.5, 0},       {1.5, 2},
               {2.5, 2},       {-2.5, -2},
               {-3.5, -4},     {2.4999, 2},
               {2.5001, 3},    {-0.4, -0.0},
               {1e300, 1e300}, {4503599627370497.0, 4503599627370497.0}};
  // 4503599627370497 is 2^52 + 1. At that size every double is already whole, so Round must leave
  // it unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(Rounding::Round(c.value), c.rounded) << c.value;
  EXPECT_TRUE(std::isnan(Rounding::Round(std::nan(""))));
  EXPECT_EQ(Rounding::Round(std::numeric_limits<double>::infinity()),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(Rounding::Round(2.5L), 2.0L);
  EXPECT_EQ(Rounding::Round(-5.5L), -6.0L);
}

TEST(Rounding, QuotientsRoundTheirExactHalvesToEven) {
  const struct {
    std::int64_t numerator;
    std::int64_t denominator;
    std::int64_t rounded;
  } cases[] = {
      // -895 × 110 / 100 = -984.5, which 110 / 100 in floating point misses.
      {-895 * 110, 100, -984},
      {-885 * 110, 100, -974},
      {5 * 30, 100, 2},
      {15 * 30, 100, 4},
      {5 * 70, 100, 4},
      {7, 2, 4},
      {-7, 2, -4},
      {9, -2, -4},
      {10, 4, 2},
      {-10, 4, -2},
      {11, 4, 3},
      {-11, 4, -3},
      {0, 7, 0},
      {std::numeric_limits<std::int64_t>::max(), 1, std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rounding::Quotient(c.numerator, c.denominator), c.rounded)
        << c.numerator << " / " << c.denominator;
}

TEST(Rounding, DecimalProductsKeepTheHalvesTheirDecimalTextHas) {
  const struct {
    double value;
    std::int32_t numerator;
    std::int32_t denominator;
    std::optional<std::int64_t> rounded;
  } cases[] = {
      // 3 mOhms give 1228.5 in the converter's code, 1 mOhm 409.5.
      {0.003, 409500, 1, 1228},
      {0.001, 409500, 1, 410},
      {0.0025, 1000, 1, 2},
      {0.0035, 1000, 1, 4},
      // 0.09 V of a 12 V scale is 7.5 per mille.
      {0.09, 1000, 12, 8},
      {0.03, 1000, 12, 2},
      {-0.09, 1000, 12, -8},
      {2.35, 10, 1, 24},
      {1e-30, 1, 1, 0},
      {1.5e20, 1, 1, std::nullopt},
      {1e18, 1, 1, 1000000000000000000},
      {12345.5, 1, 1, 12346},
      {std::nan(""), 1, 1, std::nullopt},
      {std::numeric_limits<double>::infinity(), 1, 1, std::nullopt},
      {1.0, 1, 0, std::nullopt},
      {1.0, 1, -2, 0},
      {3.0, 1, -2, -2},
  };
  // 0.09 × 1000 / 12 is 7.5 and goes to 8, while 0.03 gives 2.5 and goes to 2. 2.35 × 10 is taken
  // as 23.5 and goes to 24. With denominator -2, 1.0 gives -0.5 and so 0, and 3.0 gives -1.5 and
  // so -2.
  for (const auto& c : cases)
    EXPECT_EQ(Rounding::DecimalProduct(c.value, c.numerator, c.denominator), c.rounded)
        << c.value << " × " << c.numerator << " / " << c.denominator;
}

}  // namespace
