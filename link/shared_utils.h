#pragma once

#include <filesystem>

// The shared helpers' start and end: the start log and the logs folder.
namespace SharedUtils {

// The folder "logs" in the program folder, ending in a separator; set by Initialization.
extern std::filesystem::path LogFolder;

// Runs once at start-up before any window exists: empties the start log, sets LogFolder and
// creates that folder when it is missing (one level; a failure is ignored: later writes into it
// fail and report on their own). Throws std::runtime_error when the
// program folder itself cannot be determined.
void Initialization();

// Runs at the end: empties the start log and forgets LogFolder.
void Finalization();

}  // namespace SharedUtils
