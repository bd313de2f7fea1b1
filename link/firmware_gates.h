#pragma once

#include <cstdint>

// Firmware-dependent behaviour, in one place. A rectifier reports its firmware version as a
// decimal number ("SysVersion:3.10"); every gate rounds that version to whole millionths and
// compares it with its edge exactly as the edge is written in decimal, so "3.079 and later" opens
// for 3.079 and "above 3.080001" opens for 3.0801 but not for 3.08, on every machine.
// Pure functions; any thread.
namespace FirmwareGates {

// A version in whole millionths: 3.079 is 3079000.
using Millionths = std::int64_t;

// The version rounded to the nearest whole millionth. Not-a-number gives 0; magnitudes beyond a
// million clamp there, so no comparison overflows.
Millionths ToMillionths(double version);

bool AtLeast(double version, Millionths edge);
bool Above(double version, Millionths edge);

// Edges, as the rules below state them.
inline constexpr Millionths OldestSupported = 3'040'000;        // 3.04, accepted
inline constexpr Millionths NewestSupported = 3'490'000;        // 3.49, accepted
inline constexpr Millionths RestartFrom = 2'200'000;            // 2.2, restarted
inline constexpr Millionths RestartBelow = 3'000'000;           // 3.0, not restarted
inline constexpr Millionths G1Edge = 3'079'000;                 // 3.079 and later
inline constexpr Millionths G2Edge = 3'210'000;                 // later than 3.21
inline constexpr Millionths G3Edge = 3'080'000;                 // 3.08 and later
inline constexpr Millionths StepTableEdge = 3'080'001;          // above 3.080001
inline constexpr Millionths SixLineCountEdge = 3'081'000;       // above 3.081
inline constexpr Millionths StoredFilesEdge = 3'079'000;        // above 3.079
inline constexpr Millionths LoaderTooNewEdge = 4'000'000;       // 4.0 and later
inline constexpr Millionths LoaderFlashCountEdge = 2'000'000;   // 2.0 and later
inline constexpr Millionths LoaderHexFrom = 2'000'000;          // 2.0 and later ...
inline constexpr Millionths LoaderHexBelow = 2'999'900;         // ... below 2.9999
inline constexpr Millionths LoaderCheckedHexFrom = 3'000'000;   // 3.0 and later ...
inline constexpr Millionths LoaderCheckedHexBelow = 3'999'900;  // ... below 3.9999

// The connection accepts firmware from 3.04 to 3.49, both included.
bool IsTooOld(double version);
bool IsTooNew(double version);
bool IsSupported(double version);

// A first answer from 2.2 up to (not including) 3.0 makes the handshake send "RunVorn" and ask
// again.
bool NeedsRestart(double version);

// G1, 3.079 and later: "Clear" is answered and waited for, the one-second pauses of the download
// are left out, and a recipe file stored in the rectifier may be fetched.
bool G1(double version);
// G2, later than 3.21: "DisablePanel", "EnablePanel", "SetChainSimpleName", "SetDescription" and
// "SetExpDuration" are sent.
bool G2(double version);
// G3, 3.08 and later: the recipe file can be stored in the rectifier.
bool G3(double version);

// Above 3.080001 a waveform element goes down as the compiled step table (three lines per step);
// up to and including 3.080001 as the designer's points (two lines per point).
bool TakesStepTable(double version);
// Above 3.081 the download's progress count reckons six lines per voltage point.
bool CountsSixLinesPerPoint(double version);
// Above 3.079 the parameters dialog asks for free memory, RAM usage, the file list and whether a
// recipe file is stored.
bool ReportsStoredFiles(double version);

// The flash loader's own version (its "SysVersion:" answer) decides how blocks go down.
bool LoaderIsTooNew(double loaderVersion);       // 4.0 and later: refused
bool LoaderCountsFlashes(double loaderVersion);  // 2.0 and later: asked "GetFlashCount"

enum class LoaderBlockFormat {
  CheckedHexLine,  // 3.0 up to below 3.9999: one line of hexadecimal digits and a checksum
  HexDigits,       // 2.0 up to below 2.9999: hexadecimal digit pairs, one by one, then CR
  RawBytes,        // anything else: the bytes themselves, no reply
};
LoaderBlockFormat BlockFormat(double loaderVersion);

}  // namespace FirmwareGates
