/*
 * Turns time points into locale date and time texts using localtime_r and strftime. It also reads
 * file write times through std::filesystem, converted to system_clock. Every text passes through
 * Cp1252::FromUtf8, so the results are CP1252 bytes with "?" for characters the code page lacks.
 */
#include "platform/file_date.h"

#include <ctime>
#include <system_error>

#include "platform/cp1252.h"

namespace FileDate {
namespace {

std::string Format(const char* format, const std::tm& local) {
  char text[128];
  // strftime returns 0 when the text would not fit in 128 bytes, and the result is then empty.
  const std::size_t length = std::strftime(text, sizeof text, format, &local);
  // The locale's texts may hold characters beyond ASCII (its own encoding is UTF-8 here).
  return Cp1252::FromUtf8(std::string_view(text, length));
}

std::tm Local(std::chrono::system_clock::time_point moment) {
  // floor, not truncation, so a moment half a second before the epoch becomes -1 s rather than 0.
  const std::time_t seconds =
      std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(moment));
  std::tm local{};
  // The result of localtime_r is not checked; if it fails, local stays all zero.
  localtime_r(&seconds, &local);
  return local;
}

}  // namespace

std::string ShortDateText(std::chrono::system_clock::time_point moment) {
  return Format("%x", Local(moment));
}

std::string LongTimeText(std::chrono::system_clock::time_point moment) {
  return Format("%X", Local(moment));
}

std::string DateTimeText(std::chrono::system_clock::time_point moment) {
  const std::tm local = Local(moment);
  std::string text = Format("%x", local);
  // Midnight only counts to the second: 00:00:00 gives the date alone, while 00:00:01 adds the
  // time.
  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0)
    text += " " + Format("%X", local);
  return text;
}

std::optional<std::chrono::system_clock::time_point> LastWriteTime(
    const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
  if (error)
    return std::nullopt;
  // file_clock::to_sys turns the file time into system time, and the cast brings it to
  // system_clock's duration.
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
}

std::optional<std::string> FileDateText(const std::filesystem::path& file) {
  const std::optional<std::chrono::system_clock::time_point> written = LastWriteTime(file);
  if (!written)
    return std::nullopt;
  return DateTimeText(*written);
}

}  // namespace FileDate
