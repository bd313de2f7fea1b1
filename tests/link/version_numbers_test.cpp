/*
 * Checks the packing of dotted version texts into one 32-bit number, with the first number in the
 * lowest byte. It also checks the byte swap that turns packed versions into numbers whose unsigned
 * order is the version order. Bytes builds the expected packed value from four byte values.
 */
#include "link/version_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using SharedUtils::DottedToPacked;
using SharedUtils::SwapBytes32;

uint32_t Bytes(uint32_t b0, uint32_t b1, uint32_t b2, uint32_t b3) {
  return b0 | b1 << 8 | b2 << 16 | b3 << 24;
}

TEST(VersionNumbers, ProgramVersionText) {
  EXPECT_EQ(SharedUtils::VersionText(), "3.1.1.0");
}

TEST(VersionNumbers, DottedToPackedPutsTheFirstNumberInTheLowestByte) {
  struct Case {
    const char* text;
    uint32_t packed;
  };
  // Each part keeps its leading digits and only their low 8 bits, so 300 is 256 + 44 and gives 44,
  // and 257 gives 1. A part starting with a non-digit, even a minus sign, reads as 0. Parts after
  // the fourth are ignored.
  const Case cases[] = {
      {"3.1.0.16", Bytes(3, 1, 0, 16)},
      {"3.1.1.0", Bytes(3, 1, 1, 0)},
      {"3", Bytes(3, 3, 3, 3)},  // a missing "." repeats the same number
      {"3.1", Bytes(3, 1, 1, 1)},
      {"", 0},
      {"3a.1b.2.3", Bytes(3, 1, 2, 3)},  // digits up to the first other character
      {"x.1.2.3", Bytes(0, 1, 2, 3)},
      {"-3.1.2.3", Bytes(0, 1, 2, 3)},
      {"1.2.3.4.5", Bytes(1, 2, 3, 4)},
      {"300.257.2.255", Bytes(44, 1, 2, 255)},  // low 8 bits
      {"99999999999999999999.1.1.1", Bytes(255, 1, 1, 1)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DottedToPacked(c.text), c.packed) << c.text;
}

TEST(VersionNumbers, SwappedPackedVersionsCompareInVersionOrder) {
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes32(0x80000001u), 0x01000080u);
  const char* ascending[] = {"0.0.0.0", "3.1.0.16", "3.1.1.0",   "3.1.1.200",
                             "3.2.0.0", "10.0.0.0", "128.0.0.0", "255.255.255.255"};
  for (std::size_t i = 1; i < std::size(ascending); ++i)
    EXPECT_LT(SwapBytes32(DottedToPacked(ascending[i - 1])),
              SwapBytes32(DottedToPacked(ascending[i])))
        << ascending[i - 1] << " < " << ascending[i];
}

}  // namespace
