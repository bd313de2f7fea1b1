#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_status.h"

// An INI file held in memory: "[Section]" headers and "Key=Value" lines, CP1252 with CR LF line
// ends (LF files read the same). Sections and keys match without regard to the case of a to z;
// blanks around names and values are ignored; lines starting with ";" are comments. Writing a key
// replaces its line in place, or adds it after the last line of its section, or adds the section
// at the end of the file; every other line keeps its place. UpdateFile saves everything at once,
// atomically. Main thread only.
class IniFile {
 public:
  // Reads the file now. A missing file is an empty one.
  explicit IniFile(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }
  // Failure when the file exists but could not be read whole; UpdateFile then refuses to save.
  const IoStatus& status() const { return status_; }

  // The value of a key, or the default when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // A decimal signed 32-bit value; the default when missing or not such a number.
  std::int32_t ReadInteger(std::string_view section, std::string_view key,
                           std::int32_t defaultValue) const;

  // Sets a key in memory. EINVAL for names or values a line cannot hold.
  IoStatus WriteString(std::string_view section, std::string_view key, std::string_view value);
  IoStatus WriteInteger(std::string_view section, std::string_view key, std::int32_t value);

  // Saves the file (AtomicSave): on failure the previous file stays whole.
  IoStatus UpdateFile() const;

 private:
  struct Span {
    std::size_t header;
    std::size_t end;  // one past the section's last line
  };
  bool FindSection(std::string_view section, Span& span) const;
  std::size_t FindKey(const Span& span, std::string_view key) const;

  std::filesystem::path file_;
  IoStatus status_;
  std::vector<std::string> lines_;
};
