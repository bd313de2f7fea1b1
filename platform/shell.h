#pragma once

#include <string>

// Starting other programs and opening documents, in place of the Windows shell.
namespace Shell {

// Hands a file to the system: an executable starts detached with the given parameters and
// working folder (empty: the current one); any other file goes to xdg-open. Returns a value
// above 32 when the file was handed over, 32 or less on failure (2 when there is no such file).
int Open(const std::string& file, const std::string& parameters, const std::string& folder);

}  // namespace Shell
