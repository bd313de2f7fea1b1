/*
 * Sets up the logs folder path at start, and empties the start log (LogList) both at start and at
 * end.
 */
#include "link/shared_utils.h"

#include <system_error>

#include "link/log_list.h"
#include "platform/program_folder.h"

namespace SharedUtils {

std::filesystem::path LogFolder;

void Initialization() {
  LogList.clear();
  // The empty last element makes the path end in a separator.
  LogFolder = ProgramFolder::Get() / "logs" / "";
  std::error_code ignored;
  std::filesystem::create_directory(LogFolder, ignored);
}

void Finalization() {
  LogList.clear();
  LogFolder.clear();
}

}  // namespace SharedUtils
