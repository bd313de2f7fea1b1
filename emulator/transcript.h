#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"

// What crossed the line, one record per line: "R" received, "S" sent, "E" a line thrown away or
// ignored, or a fault. Kept in memory (the newest records) and, when a file is open, written to it
// as one tab-separated line per record and flushed at once: kind, milliseconds since the
// transcript began, the unit's net address ("-" for none), the raw line with its prefix, and for a
// received line its decoded form (for an "E" record the note). Bytes outside 0x20..0x7E and "\"
// appear as "\xHH". Owned by the emulated line; one thread.
class Transcript {
 public:
  struct Record {
    char kind;
    std::int64_t ms;
    std::string address;  // "" when the unit has none
    std::string raw;
    std::string extra;  // decoded line (R), note (E), empty (S)
  };

  static constexpr std::size_t MemoryLimit = 100000;

  explicit Transcript(IClock& clock);
  ~Transcript();
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Starts writing to a file (created or emptied). False with a reason when it cannot be opened.
  bool OpenFile(const std::filesystem::path& path, std::string& error);

  void Received(std::string_view address, std::string_view raw, std::string_view decoded);
  void Sent(std::string_view address, std::string_view raw);
  void Note(std::string_view address, std::string_view raw, std::string_view note);

  const std::deque<Record>& records() const { return records_; }
  // Forgets every record, in memory and in the file.
  void Clear();

  // The record as its file line, without the line end.
  static std::string Format(const Record& record);

 private:
  void Add(char kind, std::string_view address, std::string_view raw, std::string_view extra);

  IClock& clock_;
  std::int64_t startMs_;
  std::deque<Record> records_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};
