#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_status.h"

// Builds a CP1252 text file line by line and saves it in one go: each line ends with CR LF, and
// Commit replaces the file atomically, so a failed save leaves the previous file whole.
class LineWriter {
 public:
  // Adds one line (without its line end).
  void Line(std::string_view line);

  // The file's bytes so far.
  const std::string& contents() const { return contents_; }

  // Saves the lines to path (AtomicSave::Save).
  IoStatus Commit(const std::filesystem::path& path) const;

  // Saves the given lines to path in one call.
  static IoStatus WriteAll(const std::filesystem::path& path,
                           const std::vector<std::string>& lines);

 private:
  std::string contents_;
};
