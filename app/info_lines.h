#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the poll reads from a rectifier's answers: the lines of "Info" after its run-status line,
// and the lines of "GetADC". Pure functions; any thread.
namespace InfoLines {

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

// One row of the channel grid from a "GetADC" answer.
struct TAdcReading {
  int channel = 0;
  std::string text;             // the line as it came
  std::optional<double> value;  // none when the line is not a number
  bool operator==(const TAdcReading&) const = default;
};

// The first eight lines of a "GetADC" answer, one per channel in order.
std::vector<TAdcReading> ReadAdcLines(const std::vector<std::string>& lines);

}  // namespace InfoLines
