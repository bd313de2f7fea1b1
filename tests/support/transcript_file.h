#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// The transcript file the rectifier emulator writes, read back by the tests that run the emulator
// as a program. One record per line, its fields separated by tabs: the kind ("R" received, "S"
// sent, "E" a line thrown away or a fault), the milliseconds since the transcript began, the
// unit's net address ("-" for none), the raw line with its prefix and quick number, and for "R"
// and "E" records the decoded line or the note. "\xHH" in a field stands for one byte; a record
// is read with its bytes. Every read opens the file afresh, so a test reads it while the emulator
// still writes; a last line without its line end is still being written and is left for the next
// read. Held by value by whoever reads; no state beyond the path, any thread.
class TranscriptFile {
 public:
  using Lines = std::vector<std::string>;

  struct Record {
    char kind = 0;
    std::int64_t ms = 0;
    std::string address;  // "-" for none, as the file has it
    std::string raw;
    std::string decoded;  // the decoded line (R), the note (E), empty (S)

    bool operator==(const Record&) const = default;
    friend void PrintTo(const Record& record, std::ostream* out);
  };

  explicit TranscriptFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }

  // Every whole record, in order; none while there is no file. A line that is no record throws
  // std::runtime_error.
  std::vector<Record> Records() const;

  // The lines received, decoded (quick numbers named, prefix removed) or raw (as they came).
  Lines Received() const;
  Lines ReceivedRaw() const;
  // Received() once at least count lines are in: a line that needs no reply may reach the
  // transcript a moment after the send returned.
  Lines ReceivedAtLeast(std::size_t count) const;
  // The lines sent, raw.
  Lines Sent() const;
  // Every line received and sent, in order, each as its kind ("R" or "S"), the unit's address
  // ("-" for none) and the raw line, separated by blanks.
  Lines Exchanged() const;

 private:
  // One field of every record of the kind, in order.
  Lines Field(char kind, std::string Record::*field) const;

  std::filesystem::path path_;
};
