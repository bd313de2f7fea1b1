#include "link/firmware_gates.h"

#include <cmath>

namespace FirmwareGates {
namespace {

constexpr double Limit = 1e12;  // a million, in millionths

}  // namespace

Millionths ToMillionths(double version) {
  if (std::isnan(version))
    return 0;
  double scaled = version * 1e6;
  if (scaled > Limit)
    return static_cast<Millionths>(Limit);
  if (scaled < -Limit)
    return -static_cast<Millionths>(Limit);
  return std::llround(scaled);
}

bool AtLeast(double version, Millionths edge) {
  return ToMillionths(version) >= edge;
}

bool Above(double version, Millionths edge) {
  return ToMillionths(version) > edge;
}

bool IsTooOld(double version) {
  return !AtLeast(version, OldestSupported);
}

bool IsTooNew(double version) {
  return Above(version, NewestSupported);
}

bool IsSupported(double version) {
  return !IsTooOld(version) && !IsTooNew(version);
}

bool NeedsRestart(double version) {
  return AtLeast(version, RestartFrom) && !AtLeast(version, RestartBelow);
}

bool G1(double version) {
  return AtLeast(version, G1Edge);
}

bool G2(double version) {
  return Above(version, G2Edge);
}

bool G3(double version) {
  return AtLeast(version, G3Edge);
}

bool TakesStepTable(double version) {
  return Above(version, StepTableEdge);
}

bool CountsSixLinesPerPoint(double version) {
  return Above(version, SixLineCountEdge);
}

bool ReportsStoredFiles(double version) {
  return Above(version, StoredFilesEdge);
}

bool LoaderIsTooNew(double loaderVersion) {
  return AtLeast(loaderVersion, LoaderTooNewEdge);
}

bool LoaderCountsFlashes(double loaderVersion) {
  return AtLeast(loaderVersion, LoaderFlashCountEdge);
}

LoaderBlockFormat BlockFormat(double loaderVersion) {
  if (AtLeast(loaderVersion, LoaderCheckedHexFrom) &&
      !AtLeast(loaderVersion, LoaderCheckedHexBelow))
    return LoaderBlockFormat::CheckedHexLine;
  if (AtLeast(loaderVersion, LoaderHexFrom) && !AtLeast(loaderVersion, LoaderHexBelow))
    return LoaderBlockFormat::HexDigits;
  return LoaderBlockFormat::RawBytes;
}

}  // namespace FirmwareGates
