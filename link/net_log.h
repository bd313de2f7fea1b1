#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/io_status.h"

class TNetMonitor;

// The communication logs: the monitor saved as a rich-text file in the logs folder, named by the
// local time of the save. Main thread.
namespace NetLog {

// A log is written only when the log folder's file system has more than this many bytes free.
inline constexpr std::uint64_t MinFreeBytes = 5'000'000;

// "Log" + ddmmyy-hhmmss + ".rtf" in `folder` for the local time `time`. When that file exists
// already (a second save in the same second), "-2", "-3", ... goes before ".rtf", so each save
// keeps its own file and the purge of old logs still recognises it.
std::filesystem::path FileName(const std::filesystem::path& folder,
                               std::chrono::system_clock::time_point time);

enum class SaveOutcome { Saved, NoRoom, Failed };

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Saved;
  std::filesystem::path file;  // the file written or tried; empty for NoRoom
  IoStatus status;             // why the write failed
};

// Writes the monitor to a new log file in `folder` (atomically), unless the folder's file system
// has `minFree` bytes or fewer free. A folder whose free room cannot be asked is tried anyway, so
// the failure is seen.
SaveResult Save(const TNetMonitor& monitor, const std::filesystem::path& folder,
                std::chrono::system_clock::time_point time, std::uint64_t minFree = MinFreeBytes);

}  // namespace NetLog
