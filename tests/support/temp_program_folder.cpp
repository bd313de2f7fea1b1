#include "tests/support/temp_program_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/program_folder.h"

TempProgramFolder::TempProgramFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrum-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary program folder");
  path_ = pattern;
  ProgramFolder::SetOverride(path_);
}

TempProgramFolder::~TempProgramFolder() {
  ProgramFolder::SetOverride({});
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
