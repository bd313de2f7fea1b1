#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

// Dates and times as the system writes them by default, and the last-write times of files, both
// in local time. Main thread only (the texts follow the process's LC_TIME locale).
namespace FileDate {

// A moment as the system's default date-time text: the locale's short date, a blank and its
// long time, in whole seconds and without a time zone; at exactly midnight the date alone.
// CP1252 bytes.
std::string DateTimeText(std::chrono::system_clock::time_point moment);
// The locale's short date alone, and its long time alone in whole seconds. CP1252 bytes.
std::string ShortDateText(std::chrono::system_clock::time_point moment);
std::string LongTimeText(std::chrono::system_clock::time_point moment);

// The last-write time of a file; none when it does not exist or cannot be asked.
std::optional<std::chrono::system_clock::time_point> LastWriteTime(
    const std::filesystem::path& file);

// The date-time text of a file's last-write time; none when the file does not exist.
std::optional<std::string> FileDateText(const std::filesystem::path& file);

}  // namespace FileDate
