/*
 * Hands the open request to the platform's Shell::Open; the show command is dropped.
 */
#include "link/shell_open.h"

#include "platform/shell.h"

namespace SharedUtils {

int ShellOpen(const std::string& fileName, const std::string& parameters,
              const std::string& directory, std::int32_t /*showCommand*/) {
  return Shell::Open(fileName, parameters, directory);
}

}  // namespace SharedUtils
