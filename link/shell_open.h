#pragma once

#include <cstdint>
#include <string>

namespace SharedUtils {

// Opens a file as the desktop would, on behalf of the main window: a program starts with the
// parameters in the working folder (empty: the current one); any other file opens in its
// default application. Returns above 32 when the file was handed over, 32 or less on failure
// (2: no such file). Shows nothing. The show command is accepted for the callers' sake and has no
// effect.
int ShellOpen(const std::string& fileName, const std::string& parameters,
              const std::string& directory, std::int32_t showCommand);

}  // namespace SharedUtils
