#include "link/firmware_gates.h"

#include <limits>

namespace FirmwareGates {
namespace {

// The extended edges are the x87 80-bit format's values (64-bit mantissa), as g++ and clang hold
// long double on x86-64; another long double would move the edges that are not whole numbers.
static_assert(std::numeric_limits<long double>::digits == 64,
              "firmware edges are held in the 80-bit extended format");

// Edges held as doubles.
constexpr double OldestSupported = 3.04;
constexpr double NewestSupported = 3.49;
constexpr double RestartFrom = 2.2;
constexpr double RestartBelow = 3.0;
constexpr double StepTableEdge = 3.080001;
// 2.9999 and 3.9999 themselves take the raw format: their doubles do not lie below these edges.
constexpr double LoaderHexBelow = 2.9999;
constexpr double LoaderCheckedHexBelow = 3.9999;

// Edges held in extended precision.
constexpr long double G1Edge = 3.079L;            // 3.079's double lies above: included
constexpr long double G2Edge = 3.21L;             // 3.21's double lies below: excluded
constexpr long double G3Edge = 3.08L;             // 3.08's double lies above: included
constexpr long double SixLineCountEdge = 3.081L;  // 3.081's double lies below: excluded
constexpr long double StoredFilesEdge = 3.079L;   // 3.079's double lies above: included
constexpr long double LoaderTooNewEdge = 4.0L;
constexpr long double LoaderFlashCountEdge = 2.0L;
constexpr long double LoaderHexFrom = 2.0L;
constexpr long double LoaderCheckedHexFrom = 3.0L;

// The version as an extended value; every double is one exactly.
long double Extended(double version) {
  return static_cast<long double>(version);
}

}  // namespace

bool IsTooOld(double version) {
  return !(version >= OldestSupported);
}

bool IsTooNew(double version) {
  return version > NewestSupported;
}

bool IsSupported(double version) {
  return !IsTooOld(version) && !IsTooNew(version);
}

bool NeedsRestart(double version) {
  return version >= RestartFrom && version < RestartBelow;
}

bool G1(double version) {
  return Extended(version) >= G1Edge;
}

bool G2(double version) {
  return Extended(version) > G2Edge;
}

bool G3(double version) {
  return Extended(version) >= G3Edge;
}

bool TakesStepTable(double version) {
  return version > StepTableEdge;
}

bool CountsSixLinesPerPoint(double version) {
  return Extended(version) > SixLineCountEdge;
}

bool ReportsStoredFiles(double version) {
  return Extended(version) > StoredFilesEdge;
}

bool LoaderIsTooNew(double loaderVersion) {
  return Extended(loaderVersion) >= LoaderTooNewEdge;
}

bool LoaderCountsFlashes(double loaderVersion) {
  return Extended(loaderVersion) >= LoaderFlashCountEdge;
}

LoaderBlockFormat BlockFormat(double loaderVersion) {
  if (Extended(loaderVersion) >= LoaderCheckedHexFrom && loaderVersion < LoaderCheckedHexBelow)
    return LoaderBlockFormat::CheckedHexLine;
  if (Extended(loaderVersion) >= LoaderHexFrom && loaderVersion < LoaderHexBelow)
    return LoaderBlockFormat::HexDigits;
  return LoaderBlockFormat::RawBytes;
}

}  // namespace FirmwareGates
