#pragma once

#include <filesystem>
#include <string>

// The program folder: where configs.cfg, rectifiers.cfg, the logs, the key store and ports/ live.
// It is the folder named by KESTRUM_HOME when that is set and not empty (made absolute and created
// when missing), else the folder of the executable. Tests point it elsewhere with SetOverride.
// Main thread only, apart from reads after start-up.
namespace ProgramFolder {

// The program folder. Throws std::runtime_error when it cannot be determined or created: an
// unusable folder is never silently replaced by another one.
std::filesystem::path Get();

// Replaces the folder for this process (tests); an empty path goes back to the normal rule.
void SetOverride(const std::filesystem::path& folder);

// Why this process cannot make, replace or delete files in the folder: the system's text
// ("Permission denied", "Read-only file system"); empty when it can.
std::string WhyNotWritable(const std::filesystem::path& folder);

// The folder of the executable. Throws std::runtime_error when it cannot be determined.
std::filesystem::path ExecutableFolder();

// A file that ships with the program and is installed beside the executable (the help file, the
// About picture): found there whatever folder KESTRUM_HOME names, since a program folder of one's
// own holds only what the program keeps.
std::filesystem::path ShippedFile(const std::string& name);

}  // namespace ProgramFolder
