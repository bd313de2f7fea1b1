/*
 * Checks that TRectifier::RefToDac turns a potential into per mille of MaxRefc: bipolar gives
 * potential*1000/MaxRefc and unipolar gives potential*2000/MaxRefc-1000, with halves rounded to
 * even. For example, unipolar 4000 with 5 gives -997.5, which rounds to -998. A zero range, a
 * result outside 32 bits, NaN or infinity gives 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "link/rectifier.h"

namespace {

TEST(RectifierRefToDac, PerMilleOfTheReferenceRange) {
  struct Case {
    TPolarity polarity;
    std::int32_t maxRefc;
    double potential;
    std::int32_t value;
  } cases[] = {
      {polBipolar, 3000, 1500, 500},
      {polUnipolar, 3000, 1500, 0},
      {polBipolar, 3000, -1500, -500},
      {polUnipolar, 3000, 3000, 1000},
      {polBipolar, 0, 1500, 0},
      {polUnipolar, 0, 1500, 0},
      // Halves go to the even neighbour: 0.5, 1.5, 2.5, -2.5.
      {polBipolar, 2000, 1, 0},
      {polBipolar, 2000, 3, 2},
      {polBipolar, 2000, 5, 2},
      {polBipolar, 2000, -5, -2},
      {polUnipolar, 4000, 5, -998},
      {polBipolar, -1000, 250, -250},
      // Beyond 32 bits, or no number at all.
      {polBipolar, 1, 3e6, 0},
      {polBipolar, 1, -3e6, 0},
      {polBipolar, 1000, 2147483647, 2147483647},
      {polUnipolar, 2000, -2147482648.0, std::numeric_limits<std::int32_t>::min()},
      {polUnipolar, 2000, -2147482649.0, 0},
      {polBipolar, 3000, std::nan(""), 0},
      {polBipolar, 3000, std::numeric_limits<double>::infinity(), 0},
  };
  // Each case gets a fresh rectifier, so only Polarity and MaxRefc differ, and a failure prints
  // the inputs.
  for (const Case& c : cases) {
    TRectifier r;
    r.Polarity = c.polarity;
    r.MaxRefc = c.maxRefc;
    EXPECT_EQ(r.RefToDac(c.potential), c.value)
        << int(c.polarity) << " " << c.maxRefc << " " << c.potential;
  }
}

}  // namespace
