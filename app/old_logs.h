#pragma once

#include <cstdint>
#include <filesystem>

// Communication logs pile up in the logs folder, one file per busy stretch of traffic; at start
// the ones older than two weeks go.
namespace OldLogs {

// Logs are kept while they are at most this many days old.
inline constexpr std::int64_t KeepDays = 14;

// Deletes every regular file in folder whose name ends in ".rtf" (any letter case) and whose
// last-write local day lies more than KeepDays before today (a local day number, see LocalDays).
// A file dated exactly KeepDays before today stays, as does a file dated in the future. A missing
// folder, an unreadable entry or a failed deletion is passed over.
void Purge(const std::filesystem::path& folder, std::int64_t today);

}  // namespace OldLogs
