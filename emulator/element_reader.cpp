/*
 * Reads one chain element line by line. The constructor picks the kind from the first line and
 * feeds that line through Take, so index 0 is always the first line. Take stores each line, checks
 * it by kind, and calls Settle once expected_ lines have arrived: 2 for OutputControl, 1 for
 * NoLink, a count worked out from the last index for a waveform, and never for a plug-in, which
 * only EndAtGap completes. Only the first problem is kept, and it turns into Malformed only at
 * Settle or EndAtGap, so a bad element's lines are still consumed.
 */
#include "emulator/element_reader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "emulator/wire_text.h"

namespace {

// Each time-unit word and its length in microseconds.
constexpr std::pair<std::string_view, std::int64_t> TimeUnits[] = {
    {"TUus", 1},         {"TUms", 1000},          {"TUsec", 1000000},
    {"TUmin", 60000000}, {"TUhrs", 3600000000LL}, {"TUdays", 86400000000LL},
};
constexpr std::string_view Functions[] = {"I(t)", "U(t)", "Ur(t)", "UI(t)", "UrI(t)"};
constexpr std::size_t HeaderLines = 9;
// Longer than any recipe needs: a hundred thousand years.
constexpr double LongestPassUs = 3.2e18;

// Both bounds are inclusive; a value that is not a number also gives nullopt.
std::optional<std::int64_t> NumberIn(const std::string& text, std::int64_t low, std::int64_t high) {
  std::optional<std::int64_t> number = WireText::ParseInteger(text);
  if (!number || *number < low || *number > high)
    return std::nullopt;
  return number;
}

bool OneOf(const std::string& text, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), text) != words.end();
}

}  // namespace

ElementReader::ElementReader(const std::string& firstLine, bool stepTable) : stepTable_(stepTable) {
  if (firstLine == "Waveform") {
    element_.kind = ChainElement::Kind::Waveform;
  } else if (firstLine == "OutputControl") {
    element_.kind = ChainElement::Kind::ImmediateOutput;
    expected_ = 2;
  } else if (firstLine == "NoLink") {
    element_.kind = ChainElement::Kind::SerialDevice;
    element_.summary = "NoLink";
    expected_ = 1;
  } else {
    element_.kind = ChainElement::Kind::PlugIn;
    element_.summary = "plug-in " + firstLine;
  }
  Take(firstLine);
}

// Once Complete or Malformed, further lines are ignored and the settled status is returned.
ElementReader::Status ElementReader::Add(const std::string& line) {
  if (status_ == Status::NeedsLines)
    Take(line);
  return status_;
}

ElementReader::Status ElementReader::EndAtGap() {
  if (status_ != Status::NeedsLines)
    return status_;
  if (element_.kind == ChainElement::Kind::PlugIn) {
    status_ = Status::Complete;
  } else {
    // A waveform cut off before its last-index line still has expected_ at 0 and no problem, so it
    // reads "line count unreadable"; one cut off among its points reads "lines missing".
    if (problem_.empty())
      problem_ = expected_ == 0 ? "line count unreadable" : "lines missing";
    status_ = Status::Malformed;
  }
  return status_;
}

void ElementReader::Take(const std::string& line) {
  std::size_t index = lines_.size();
  lines_.push_back(line);
  switch (element_.kind) {
    case ChainElement::Kind::Waveform:
      TakeWaveformLine(index, line);
      break;
    case ChainElement::Kind::ImmediateOutput:
      // The second line is the mask: "5" gives outputMask 5 and the summary "OutputControl 5".
      if (index == 1) {
        if (std::optional<std::int64_t> mask = NumberIn(line, 0, 255)) {
          element_.outputMask = static_cast<std::uint8_t>(*mask);
          element_.summary = "OutputControl " + line;
        } else {
          Fail("output mask " + line);
        }
      }
      break;
    case ChainElement::Kind::SerialDevice:
    case ChainElement::Kind::PlugIn:
      break;
  }
  // A NoLink element settles inside the constructor, since its one line is already the expected
  // count.
  if (expected_ != 0 && lines_.size() == expected_)
    Settle();
}

void ElementReader::TakeWaveformLine(std::size_t index, const std::string& line) {
  switch (index) {
    case 0:
      return;
    case 1:
      // The match is exact and case-sensitive.
      if (std::find(std::begin(Functions), std::end(Functions), line) == std::end(Functions))
        Fail("function " + line);
      return;
    case 2:
    case 3:
      if (std::optional<std::int64_t> word = NumberIn(line, 0, 65535))
        cycles_ = index == 2 ? *word << 16 : cycles_ | *word;
      else
        Fail("cycles " + line);
      return;
    case 4:
      if (!OneOf(line, {"Full", "Decimal"}))
        Fail("amplitude scale " + line);
      return;
    case 5:
      if (!OneOf(line, {"Pulse", "Ramp"}))
        Fail("precision " + line);
      return;
    case 6: {
      auto unit = std::find_if(std::begin(TimeUnits), std::end(TimeUnits),
                               [&](const auto& entry) { return entry.first == line; });
      if (unit == std::end(TimeUnits))
        Fail("time unit " + line);
      else
        unitUs_ = unit->second;
      return;
    }
    case 7:
      if (!WireText::ParseInteger(line))
        Fail("XScale " + line);
      return;
    case 8: {
      std::optional<std::int64_t> last = WireText::ParseInteger(line);
      if (!last || *last < 0 || *last > 1000000) {
        // How many lines follow is unknown: the pause settles it.
        Fail("last index " + line);
        return;
      }
      // The count is still worked out for a last index between 201 and 1000000, so all its lines
      // are consumed before Settle marks the element malformed.
      if (*last > MaxLastIndex)
        Fail("last index " + line + " over 200");
      // With last index 4, a step table expects 9 + 5 × 3 = 24 lines and a point table expects 9 +
      // 5 × 2 = 19.
      expected_ = HeaderLines + static_cast<std::size_t>(*last + 1) * (stepTable_ ? 3 : 2);
      element_.summary = "Waveform " + lines_[1] + " " + std::to_string(cycles_) + " cycles " +
                         std::to_string(*last + 1) + (stepTable_ ? " steps" : " points");
      return;
    }
  }
  // Point or step lines.
  std::size_t field = (index - HeaderLines) % (stepTable_ ? 3 : 2);
  std::optional<std::int64_t> value;
  if (stepTable_)
    value = field == 2 ? NumberIn(line, 0, 65535) : NumberIn(line, -32768, 32767);
  else
    value = field == 0 ? NumberIn(line, 0, 2147483647) : NumberIn(line, -2147483648LL, 2147483647);
  if (!value) {
    Fail("number " + line);
    return;
  }
  // A step table's span is the sum of every Ticks value; a point table's span is the last X read.
  if (stepTable_ && field == 2)
    span_ += *value;
  else if (!stepTable_ && field == 0)
    span_ = *value;
}

void ElementReader::Fail(std::string problem) {
  if (problem_.empty())
    problem_ = std::move(problem);
}

void ElementReader::Settle() {
  if (!problem_.empty()) {
    status_ = Status::Malformed;
    return;
  }
  if (element_.kind == ChainElement::Kind::Waveform) {
    // Worked in double and capped: 2 cycles × span 500 × TUms (1000) gives 1,000,000 µs.
    double pass =
        static_cast<double>(cycles_) * static_cast<double>(span_) * static_cast<double>(unitUs_);
    element_.passUs = static_cast<std::int64_t>(std::min(pass, LongestPassUs));
  }
  status_ = Status::Complete;
}
