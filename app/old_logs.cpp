/*
 * Walks the logs folder once and deletes the communication logs whose last-write day is past the
 * keep window. Every filesystem call takes an error code, so a failure skips that entry or ends
 * the walk instead of throwing.
 */
#include "app/old_logs.h"

#include <chrono>
#include <system_error>

#include "link/name_tables.h"
#include "platform/ascii_text.h"
#include "platform/local_days.h"

namespace OldLogs {
namespace fs = std::filesystem;

namespace {

bool IsCommunicationLog(const fs::directory_entry& entry) {
  std::error_code error;
  // A link to a regular file passes is_regular_file, so links are turned away separately; an error
  // in either check also answers false.
  if (!entry.is_regular_file(error) || entry.is_symlink(error))
    return false;
  const std::string name = entry.path().filename().string();
  return name.size() >= 4 && AsciiText::SameText(name.substr(name.size() - 4), ".rtf");
}

}  // namespace

void Purge(const fs::path& folder, std::int64_t today) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error)
    return;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    const fs::directory_entry& entry = *entries;
    if (!IsCommunicationLog(entry))
      continue;
    std::error_code timeError;
    const fs::file_time_type written = entry.last_write_time(timeError);
    if (timeError)
      continue;
    const std::int64_t day =
        LocalDays::DayOf(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
            fs::file_time_type::clock::to_sys(written)));
    // With today at 100, a file of day 86 stays (86 + 14 < 100 fails) and a file of day 85 goes
    // (99 < 100).
    if (day + KeepDays < today) {
      std::error_code ignored;
      fs::remove(entry.path(), ignored);
    }
  }
}

}  // namespace OldLogs
