/*
 * Checks each firmware gate by reading version texts through ReplyLines::VersionValue and passing
 * the double to the gate. Reported also requires that double to equal what strtod gives, so the
 * gates see the same number as the rest of the reading code. Each gate is tried at its edge and at
 * neighbours about 4e-7 below and above. Those neighbours show the edge is a comparison on the
 * double with no wider tolerance. The loader's block format is checked across all its version
 * bands in the same way.
 */
#include "link/firmware_gates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "link/reply_lines.h"

namespace FG = FirmwareGates;

namespace {

// One version as the rectifier writes it and whether the gate opens for it.
struct Case {
  const char* version;
  bool open;
};

// The version text read as the handshake and the flash window read it: the nearest double, the
// same as strtod gives.
double Reported(const char* text) {
  // If this differed from strtod, a gate could pass here and still disagree with the version the
  // handshake works with.
  const double version = ReplyLines::VersionValue(text);
  EXPECT_EQ(version, std::strtod(text, nullptr)) << text;
  return version;
}

// The gate name is only for failure messages. Each case runs through Reported, so a misread text
// fails both there and at the gate.
void ExpectGate(const char* gate, bool (*open)(double), const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(open(Reported(c.version)), c.open) << gate << " at " << c.version;
}

}  // namespace

// Each gate at its edge as written, the edge with more decimals just below and just above, and
// the versions the rules give as examples.
TEST(FirmwareGates, TooOldBelow304) {
  // 3.04 itself is not too old, so the gate opens only below 3.04. 3.0399996 is still too old.
  ExpectGate("too old", FG::IsTooOld,
             {{"2.1", true},
              {"2.5", true},
              {"3.03", true},
              {"3.0399996", true},
              {"3.04", false},
              {"3.0400004", false},
              {"3.10", false},
              {"3.50", false}});
}

TEST(FirmwareGates, TooNewAbove349) {
  // 3.49 is still allowed, and anything above it, down to 3.4900004, is too new.
  ExpectGate("too new", FG::IsTooNew,
             {{"3.04", false},
              {"3.4899996", false},
              {"3.49", false},
              {"3.4900004", true},
              {"3.50", true}});
}

TEST(FirmwareGates, SupportedFrom304To349) {
  ExpectGate("supported", FG::IsSupported,
             {{"3.03", false},
              {"3.0399996", false},
              {"3.04", true},
              {"3.0400004", true},
              {"3.10", true},
              {"3.4899996", true},
              {"3.49", true},
              {"3.4900004", false},
              {"3.50", false}});
  // A NaN version fails every comparison. It is therefore reported as not supported and as too
  // old, while an infinite version counts as too new.
  EXPECT_FALSE(FG::IsSupported(std::nan("")));
  EXPECT_TRUE(FG::IsTooOld(std::nan("")));
  EXPECT_TRUE(FG::IsTooNew(std::numeric_limits<double>::infinity()));
}

TEST(FirmwareGates, RestartFrom22Below30) {
  // The restart gate is open from 2.2 inclusive up to, but not including, 3.0.
  ExpectGate("restart", FG::NeedsRestart,
             {{"2.1", false},
              {"2.1999996", false},
              {"2.2", true},
              {"2.2000004", true},
              {"2.5", true},
              {"2.9999996", true},
              {"3.0", false},
              {"3.0000004", false},
              {"3.10", false}});
}

TEST(FirmwareGates, G1From3079) {
  ExpectGate("G1", FG::G1,
             {{"3.078", false},
              {"3.0789996", false},
              {"3.079", true},
              {"3.0790004", true},
              {"3.08", true}});
}

TEST(FirmwareGates, G2Above321) {
  // 3.21 itself stays closed, so G2 opens only strictly above 3.21.
  ExpectGate("G2", FG::G2,
             {{"3.2099996", false}, {"3.21", false}, {"3.2100004", true}, {"3.22", true}});
}

TEST(FirmwareGates, G3From308) {
  ExpectGate("G3", FG::G3,
             {{"3.079", false}, {"3.0799996", false}, {"3.08", true}, {"3.0800004", true}});
}

TEST(FirmwareGates, StepTableAbove3080001) {
  // The edge is 3.080001 exclusive, so 3.0800009 and 3.080001 stay closed while 3.0800011 opens.
  ExpectGate("step table", FG::TakesStepTable,
             {{"3.08", false},
              {"3.0800009", false},
              {"3.080001", false},
              {"3.0800011", true},
              {"3.0800012", true},
              {"3.0801", true}});
}

TEST(FirmwareGates, SixLineCountAbove3081) {
  // 3.081 itself stays closed, so the six-line count starts strictly above 3.081.
  ExpectGate("six-line count", FG::CountsSixLinesPerPoint,
             {{"3.0801", false},
              {"3.0809996", false},
              {"3.081", false},
              {"3.0810004", true},
              {"3.082", true}});
}

TEST(FirmwareGates, StoredFilesAbove3079) {
  // This gate opens at 3.079 inclusive, as G1 does, so 3.079 already reports stored files.
  ExpectGate("stored files", FG::ReportsStoredFiles,
             {{"3.078", false},
              {"3.0789996", false},
              {"3.079", true},
              {"3.0790004", true},
              {"3.0791", true}});
}

TEST(FirmwareGates, LoaderTooNewFrom40) {
  // 4.0 itself counts as too new for the loader, while 3.9999996 does not.
  ExpectGate("loader too new", FG::LoaderIsTooNew,
             {{"3.1", false},
              {"3.9999", false},
              {"3.9999996", false},
              {"4.0", true},
              {"4.0000004", true}});
}

TEST(FirmwareGates, LoaderFlashCountFrom20) {
  ExpectGate(
      "loader flash count", FG::LoaderCountsFlashes,
      {{"1.5", false}, {"1.9999996", false}, {"2.0", true}, {"2.0000004", true}, {"2.05", true}});
}

// The block format comes in bands. Below 2.0 it is raw bytes. From 2.0 up to 2.9998996 it is hex
// digits. From 2.9999 to below 3.0 it is raw bytes again. From 3.0 up to 3.9998996 it is a checked
// hex line. From 3.9999 upward, including 4.0, it is raw bytes.
TEST(FirmwareGates, LoaderVersionChoosesTheBlockFormat) {
  using F = FG::LoaderBlockFormat;
  struct FormatCase {
    const char* version;
    F format;
  } cases[] = {
      {"1.5", F::RawBytes},        {"1.9999996", F::RawBytes},
      {"2.0", F::HexDigits},       {"2.0000004", F::HexDigits},
      {"2.05", F::HexDigits},      {"2.9998", F::HexDigits},
      {"2.9998996", F::HexDigits}, {"2.9999", F::RawBytes},
      {"2.9999004", F::RawBytes},  {"2.9999996", F::RawBytes},
      {"3.0", F::CheckedHexLine},  {"3.0000004", F::CheckedHexLine},
      {"3.1", F::CheckedHexLine},  {"3.9998996", F::CheckedHexLine},
      {"3.9999", F::RawBytes},     {"3.9999004", F::RawBytes},
      {"4.0", F::RawBytes},
  };
  for (const FormatCase& c : cases)
    EXPECT_EQ(FG::BlockFormat(Reported(c.version)), c.format) << c.version;
}
