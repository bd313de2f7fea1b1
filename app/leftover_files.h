#pragma once

#include <filesystem>

// The temporary files that the program's own saves leave beside their targets when the program
// is killed in the middle of one (".configs.cfg.a1B2c3"). The running instance removes them at
// start, when no other instance of the program folder can be saving. Main thread.
namespace LeftoverFiles {

// Removes the leftovers of the program folder's files (the settings, the lists and their
// backups, the key store, ".run" copies), of the logs folder's (the start log, the
// communication logs) and of the samples folder's workbooks. Returns how many were removed.
int RemoveAtStart(const std::filesystem::path& programFolder,
                  const std::filesystem::path& logFolder);

}  // namespace LeftoverFiles
