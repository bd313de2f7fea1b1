#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/run_state.h"

// What the program reads out of a rectifier's reply lines: the run-status line, the lines of
// "Info" after it, the samples of a scope sweep, the converter readings, whole numbers and the
// system information of the handshake. Pure functions of the lines; any thread.
namespace ReplyLines {

// --- The run-status line: the answer to "RunStatus" and the first line of "Info".
struct TRunStatus {
  enum class TRequest { None, LoadRecipe, ForcePanel };
  bool alarm = false;                 // the line started with "!"
  TRequest request = TRequest::None;  // the front panel asks for a recipe, or has taken over
  std::string loadRecipeFile;         // LoadRecipe: the file it asks for
  TRunState state = Passive;          // the state word (any case); Passive for a request
};
// An alarm is a leading "!"; a line holding "LoadRecipe" asks for the file after that word and
// one separator; a line holding "ForcePanel" tells of the panel's take-over; otherwise the line
// is a state word, and an unknown one reads as Passive.
TRunStatus RunStatus(std::string line);

// --- "Info": after the run-status line.
// The running element's 1-based position from the line after the run-status line: none when the
// line holds no "Link:". The first five characters are the key; the rest must be a whole number,
// else EConvertError is thrown. The low 16 bits of the number count.
std::optional<std::uint16_t> LinkPosition(const std::string& line);

// One value an "Info" line reported.
struct TInfoValue {
  enum class TKind { Qc, Qa, Qtotal, Channel };
  TKind kind = TKind::Qc;
  double value = 0;  // coulombs for the charges (Qc and Qa scaled), the reading for a channel
  int channel = 0;   // Channel: the sampler channel 0..7
  std::string text;  // Channel: the reading as the rectifier wrote it
  bool operator==(const TInfoValue&) const = default;
};

// The values of the lines that follow the element's own, in order. Each line is tested for "Qc:",
// "Qa:", "Q:" and "Vin" in that order, each test on the line as the tests before it left it.
// A "Qc:" or "Qa:" value is scaled by 10 to the power qRes; numbers use "." as the separator; a
// line whose number does not convert, and a "Vin" line too short for its channel digit or for a
// channel beyond 7, report nothing.
std::vector<TInfoValue> ReadValueLines(const std::vector<std::string>& lines, std::int32_t qRes);

// --- "GetADC": the converter readings.
// One row of the channel grid.
struct TAdcReading {
  int channel = 0;
  std::string text;             // the line as it came
  std::optional<double> value;  // none when the line is not a number
  bool operator==(const TAdcReading&) const = default;
};

// The first eight lines of the answer, one per channel in order.
std::vector<TAdcReading> ReadAdcLines(const std::vector<std::string>& lines);

// --- "GetScope": the samples of a sweep, one signed decimal integer a line; none when there
// are no lines or a line is not a whole number.
std::optional<std::vector<std::int32_t>> ReadScopeSamples(const std::vector<std::string>& lines);

// --- Whole numbers: a reply that is a whole decimal number; 0 for any other text.
std::int32_t IntegerOrZero(const std::string& line);

// --- "SysInfo": the handshake's system information.
// One line of the answer: the first of the keys "SysName:", "SysVersion:", "SysDate:" and
// "SysArt:" found anywhere in it decides, and the value is the line without that many leading
// characters. None for a line without a key.
struct TSysInfoLine {
  enum class TKey { Name, Version, Date, Article };
  TKey key = TKey::Name;
  std::string value;
  bool operator==(const TSysInfoLine&) const = default;
};
std::optional<TSysInfoLine> ReadSysInfoLine(const std::string& line);

// The firmware version of a "SysVersion:" value: a plain decimal number with "." (an optional
// sign, digits with at most one ".", an optional exponent; blanks around it allowed); 0 for any
// other text, "inf", "nan" and hexadecimal numbers included.
double VersionValue(std::string_view text);
// The same number, or none when the text is no such number (VersionValue's 0 does not tell).
std::optional<double> VersionNumber(std::string_view text);

// The article number of a "SysArt:" value: a whole 32-bit decimal (blanks around it and a sign
// allowed) kept to its low 16 bits; 0 when the text is no such number.
std::uint16_t ArticleValue(std::string_view text);

}  // namespace ReplyLines
