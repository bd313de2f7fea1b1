#include "link/shared_utils.h"

#include <system_error>

#include "platform/program_folder.h"

namespace SharedUtils {

std::filesystem::path LogFolder;

void Initialization() {
  LinkTypeList.Clear();
  LogList.clear();
  LogFolder = ProgramFolder::Get() / "logs" / "";
  std::error_code ignored;
  std::filesystem::create_directory(LogFolder, ignored);
}

void Finalization() {
  LogList.clear();
  LinkTypeList.Clear();
  LogFolder.clear();
}

}  // namespace SharedUtils
