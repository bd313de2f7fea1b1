#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulator/emulated_line.h"
#include "tests/support/fake_clock.h"

// An emulated line on a fake clock with manual rectifier time, driven the way the program drives
// it: bytes in, Poll, bytes out. Replies are split at their ends.
class LineFixture {
 public:
  explicit LineFixture(std::vector<UnitOptions> units = {UnitOptions{}}) : line(units, 0, clock) {}

  // Sends each line with a CR and returns the reply lines due at once.
  std::vector<std::string> Send(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& text : lines)
      bytes += text + "\r";
    return SendBytes(bytes);
  }

  std::vector<std::string> SendBytes(const std::string& bytes) {
    line.Receive(bytes);
    return Collect();
  }

  // Moves the line clock on and returns the reply lines that came due meanwhile.
  std::vector<std::string> Wait(std::int64_t ms) {
    clock.Advance(ms);
    return Collect();
  }

  // Moves the rectifier's own time on.
  void Advance(std::int64_t ms) {
    EXPECT_EQ(line.Control("advance " + std::to_string(ms)).substr(0, 2), "ok");
  }

  std::string Control(const std::string& command) { return line.Control(command); }

  // The notes of the transcript's "E" records.
  std::vector<std::string> Notes() {
    std::vector<std::string> notes;
    for (const Transcript::Record& record : line.transcript().records())
      if (record.kind == 'E')
        notes.push_back(record.extra);
    return notes;
  }

  std::string raw;  // every byte that went out, ends included

  FakeClock clock;
  EmulatedLine line;

 private:
  std::vector<std::string> Collect() {
    line.Poll();
    std::string bytes = line.TakeOutput();
    raw += bytes;
    pending_ += bytes;
    std::vector<std::string> lines;
    std::size_t end;
    while ((end = pending_.find('\r')) != std::string::npos) {
      // Line feeds go, as the system's packet cutter drops them.
      std::string text = pending_.substr(0, end);
      std::erase(text, '\n');
      lines.push_back(text);
      pending_.erase(0, end + 1);
    }
    return lines;
  }

  std::string pending_;
};

// Options with one change each, for tables.
inline UnitOptions With(std::initializer_list<std::pair<const char*, const char*>> changes) {
  UnitOptions options;
  for (const auto& [name, value] : changes) {
    std::string error = UnitOptionNames::Apply(
        options, name, value ? std::optional<std::string_view>(value) : std::nullopt);
    EXPECT_EQ(error, "") << name;
  }
  return options;
}
