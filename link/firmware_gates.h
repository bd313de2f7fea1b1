#pragma once

// Firmware-dependent behaviour, in one place. A rectifier reports its firmware version as a
// decimal number ("SysVersion:3.10"), read into the nearest double. Each gate compares that double
// with its edge, unrounded, in one of two ways:
//   - with an edge held as a double: the edge written in decimal falls on the side the gate
//     names ("3.04 and later" accepts 3.04);
//   - with an edge held in extended precision (the x87 80-bit long double): the version widened
//     exactly to long double is compared with the extended value nearest the decimal edge, so
//     whether the edge as written passes depends on which side of that constant its nearest double
//     lies. 3.079's double lies above 3.079 extended, so "above 3.079" takes 3.079; 3.21's double
//     lies below, so "above 3.21" refuses 3.21.
// Beside each gate below stands its answer for the edge as written in decimal. A version written
// with more decimals falls on the side its value lies (3.0399996 is older than 3.04, 3.0800012 is
// above 3.080001). Not-a-number passes no gate that opens for newer firmware and is too old.
// Pure functions; any thread.
namespace FirmwareGates {

// The connection accepts firmware from 3.04 to 3.49, both included (edges held as doubles).
bool IsTooOld(double version);  // below 3.04; 3.04 is not
bool IsTooNew(double version);  // above 3.49; 3.49 is not
bool IsSupported(double version);

// A first answer from 2.2 up to (not including) 3.0 makes the handshake send "RunVorn" and ask
// again (edges held as doubles: 2.2 restarts, 3.0 does not).
bool NeedsRestart(double version);

// G1, 3.079 and later (extended 3.079; 3.079 itself included): "Clear" is answered and waited
// for, the one-second pauses of the download are left out, and a recipe file stored in the
// rectifier may be fetched.
bool G1(double version);
// G2, above 3.21 (extended 3.21; 3.21 itself excluded): "DisablePanel", "EnablePanel",
// "SetChainSimpleName", "SetDescription" and "SetExpDuration" are sent.
bool G2(double version);
// G3, 3.08 and later (extended 3.08; 3.08 itself included): the recipe file can be stored in the
// rectifier.
bool G3(double version);

// Above 3.080001 (edge held as a double; 3.080001 itself excluded) a waveform element goes down
// as the compiled step table (three lines per step); up to and including 3.080001 as the
// designer's points (two lines per point).
bool TakesStepTable(double version);
// Above 3.081 (extended 3.081; 3.081 itself excluded) the download's progress count reckons six
// lines per voltage point.
bool CountsSixLinesPerPoint(double version);
// Above 3.079 (extended 3.079; 3.079 itself included) the parameters dialog asks for free memory,
// RAM usage, the file list and whether a recipe file is stored.
bool ReportsStoredFiles(double version);

// The flash loader's own version (its "SysVersion:" answer) decides how blocks go down. The whole
// edges 2.0, 3.0 and 4.0 are held in extended precision, where they are the same as doubles; the
// upper bounds 2.9999 and 3.9999 are held as doubles, so those versions themselves take the raw
// format.
bool LoaderIsTooNew(double loaderVersion);       // 4.0 and later: refused
bool LoaderCountsFlashes(double loaderVersion);  // 2.0 and later: asked "GetFlashCount"

enum class LoaderBlockFormat {
  CheckedHexLine,  // 3.0 up to below 3.9999: one line of hexadecimal digits and a checksum
  HexDigits,       // 2.0 up to below 2.9999: hexadecimal digit pairs, one by one, then CR
  RawBytes,        // anything else, 2.9999 and 3.9999 themselves included: the bytes, no reply
};
LoaderBlockFormat BlockFormat(double loaderVersion);

}  // namespace FirmwareGates
