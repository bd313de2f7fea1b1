/*
 * Writes the communication monitor's rich text to a new log file. Save checks the folder's free
 * room, takes an unused name from FileName, then hands the text to the atomic save and turns its
 * status into an outcome.
 */
#include "link/net_log.h"

#include <ctime>

#include "link/net_monitor.h"
#include "platform/atomic_save.h"
#include "platform/free_space.h"

namespace NetLog {

std::filesystem::path FileName(const std::filesystem::path& folder,
                               std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%d%m%y-%H%M%S", &local);
  const std::string base = std::string("Log") + stamp;
  std::filesystem::path file = folder / (base + ".rtf");
  std::error_code ignored;
  // Counts up from 2 until a name is free. An error while asking counts as "does not exist", so
  // the loop stops at that name.
  for (int n = 2; std::filesystem::exists(file, ignored); ++n)
    file = folder / (base + "-" + std::to_string(n) + ".rtf");
  return file;
}

SaveResult Save(const TNetMonitor& monitor, const std::filesystem::path& folder,
                std::chrono::system_clock::time_point time, std::uint64_t minFree) {
  std::optional<std::uint64_t> free = FreeSpace::AvailableBytes(folder);
  // A folder whose free room is unknown skips this check; exactly minFree bytes free already
  // counts as no room.
  if (free && *free <= minFree)
    return {SaveOutcome::NoRoom, {}, {}};
  SaveResult result;
  result.file = FileName(folder, time);
  result.status = AtomicSave::Save(result.file, monitor.RichText());
  result.outcome = result.status ? SaveOutcome::Saved : SaveOutcome::Failed;
  return result;
}

}  // namespace NetLog
