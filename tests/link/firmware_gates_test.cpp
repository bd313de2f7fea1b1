#include "link/firmware_gates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace FG = FirmwareGates;

TEST(FirmwareGates, VersionsRoundToWholeMillionths) {
  EXPECT_EQ(FG::ToMillionths(3.079), 3079000);
  EXPECT_EQ(FG::ToMillionths(3.080001), 3080001);
  EXPECT_EQ(FG::ToMillionths(3.21), 3210000);
  EXPECT_EQ(FG::ToMillionths(0.0), 0);
  EXPECT_EQ(FG::ToMillionths(std::nan("")), 0);
  EXPECT_EQ(FG::ToMillionths(std::numeric_limits<double>::infinity()), 1'000'000'000'000);
  EXPECT_EQ(FG::ToMillionths(-1e300), -1'000'000'000'000);
}

// Each gate at the edges the rules give as examples, and one step either side.
TEST(FirmwareGates, EdgesHoldAsWrittenInDecimal) {
  struct Case {
    const char* gate;
    bool (*open)(double);
    double version;
    bool expected;
  } cases[] = {
      {"G1", FG::G1, 3.078, false},
      {"G1", FG::G1, 3.078999, false},
      {"G1", FG::G1, 3.079, true},
      {"G1", FG::G1, 3.08, true},
      {"G2", FG::G2, 3.21, false},
      {"G2", FG::G2, 3.210001, true},
      {"G2", FG::G2, 3.22, true},
      {"G3", FG::G3, 3.079, false},
      {"G3", FG::G3, 3.079999, false},
      {"G3", FG::G3, 3.08, true},
      {"step table", FG::TakesStepTable, 3.08, false},
      {"step table", FG::TakesStepTable, 3.080001, false},
      {"step table", FG::TakesStepTable, 3.0800011, false},  // rounds to 3.080001
      {"step table", FG::TakesStepTable, 3.080002, true},
      {"step table", FG::TakesStepTable, 3.0801, true},
      {"six-line count", FG::CountsSixLinesPerPoint, 3.0801, false},
      {"six-line count", FG::CountsSixLinesPerPoint, 3.081, false},
      {"six-line count", FG::CountsSixLinesPerPoint, 3.081001, true},
      {"stored files", FG::ReportsStoredFiles, 3.079, false},
      {"stored files", FG::ReportsStoredFiles, 3.0791, true},
      {"supported", FG::IsSupported, 3.03, false},
      {"supported", FG::IsSupported, 3.039999, false},
      {"supported", FG::IsSupported, 3.04, true},
      {"supported", FG::IsSupported, 3.49, true},
      {"supported", FG::IsSupported, 3.490001, false},
      {"supported", FG::IsSupported, 3.5, false},
      {"too old", FG::IsTooOld, 2.5, true},
      {"too new", FG::IsTooNew, 3.5, true},
      {"too new", FG::IsTooNew, 3.49, false},
      {"restart", FG::NeedsRestart, 2.1, false},
      {"restart", FG::NeedsRestart, 2.2, true},
      {"restart", FG::NeedsRestart, 2.999999, true},
      {"restart", FG::NeedsRestart, 3.0, false},
      {"loader too new", FG::LoaderIsTooNew, 3.9999, false},
      {"loader too new", FG::LoaderIsTooNew, 4.0, true},
      {"loader flash count", FG::LoaderCountsFlashes, 1.99, false},
      {"loader flash count", FG::LoaderCountsFlashes, 2.0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.open(c.version), c.expected) << c.gate << " at " << c.version;
}

TEST(FirmwareGates, LoaderVersionChoosesTheBlockFormat) {
  using F = FG::LoaderBlockFormat;
  struct Case {
    double version;
    F format;
  } cases[] = {{1.5, F::RawBytes},       {2.0, F::HexDigits},      {2.05, F::HexDigits},
               {2.9998, F::HexDigits},   {2.9999, F::RawBytes},    {2.99995, F::RawBytes},
               {3.0, F::CheckedHexLine}, {3.1, F::CheckedHexLine}, {3.9998, F::CheckedHexLine},
               {3.9999, F::RawBytes},    {4.0, F::RawBytes}};
  for (const Case& c : cases)
    EXPECT_EQ(FG::BlockFormat(c.version), c.format) << c.version;
}
