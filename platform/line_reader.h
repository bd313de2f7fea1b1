#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io_status.h"

// Reads a CP1252 text file line by line, as every loader does. Lines end at LF; one CR before
// it is dropped, so CR LF and LF files read the same. A UTF-8 byte order mark at the very start
// is skipped. A last line without a line end is still a line. Every other byte (NUL, a lone CR,
// bytes 0x80 and above) is kept as it is. A failure to open or read is reported through status()
// while the lines read before it stay delivered, so a loader keeps the values it has.
// One reader per file, on one thread.
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& path);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line into line; false at the end of the file or after a failure (see status()).
  bool Next(std::string& line);

  // Success until opening or reading has failed.
  const IoStatus& status() const { return status_; }

  // All lines of a file, with the status of the reading.
  struct Lines {
    std::vector<std::string> lines;
    IoStatus status;
  };
  static Lines ReadAll(const std::filesystem::path& path);

 private:
  bool Fill();

  int fd_ = -1;
  IoStatus status_;
  std::string buffer_;
  size_t start_ = 0;  // first byte of buffer_ not yet delivered
  bool atStart_ = true;
  bool atEnd_ = false;
};
