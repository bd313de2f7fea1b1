#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One element of the rectifier's chain as "LoadLink" brought it.
struct ChainElement {
  enum class Kind { Waveform, ImmediateOutput, SerialDevice, PlugIn };
  Kind kind = Kind::PlugIn;
  std::int64_t passUs = 0;  // a waveform's playing time: cycles x span x time unit
  std::uint8_t outputMask = 0;
  std::string summary;  // for the control channel's "show"
};

// Reads the lines that follow "LoadLink", one element's worth:
// - "Waveform", function, cycles high and low, amplitude scale, precision, time unit, XScale div
//   100 and the last index N, then two lines (X, Y) per point for firmware up to 3.080001, or
//   three lines (VoltageCode, CurrentCode, Ticks) per step above it;
// - "OutputControl" and the output mask;
// - "NoLink" alone, for a serial-device element;
// - any other first line: a plug-in element, whose lines end when 200 ms pass without one.
// An element whose text is unknown, whose N is over 200 or whose numbers are not numbers is
// malformed once its lines are complete; one whose line count cannot be known, or whose lines
// stop coming, is settled by the 200 ms pause. Owned by its unit for one element; one thread.
class ElementReader {
 public:
  enum class Status { NeedsLines, Complete, Malformed };
  static constexpr std::int64_t GapMs = 200;
  static constexpr int MaxLastIndex = 200;

  ElementReader(const std::string& firstLine, bool stepTable);

  Status Add(const std::string& line);
  // The pause came: a plug-in element is complete, anything still missing lines is malformed.
  Status EndAtGap();

  Status status() const { return status_; }
  const ChainElement& element() const { return element_; }
  // Why the element is malformed.
  const std::string& problem() const { return problem_; }

 private:
  void Take(const std::string& line);
  void TakeWaveformLine(std::size_t index, const std::string& line);
  void Fail(std::string problem);
  void Settle();

  bool stepTable_;
  std::vector<std::string> lines_;
  std::size_t expected_ = 0;  // 0: not known
  ChainElement element_;
  Status status_ = Status::NeedsLines;
  std::string problem_;
  std::int64_t cycles_ = 0;
  std::int64_t unitUs_ = 1;
  std::int64_t span_ = 0;
};
