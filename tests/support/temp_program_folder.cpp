/*
 * Makes a uniquely named folder under the system temp folder, removed with all its contents on
 * destruction. TempProgramFolder points the program folder at one for its lifetime.
 */
#include "tests/support/temp_program_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/program_folder.h"

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrum-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

TempProgramFolder::TempProgramFolder() {
  ProgramFolder::SetOverride(folder_.path());
}

TempProgramFolder::~TempProgramFolder() {
  ProgramFolder::SetOverride({});
}
