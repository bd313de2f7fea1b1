/*
 * Checks how ProgramFolder::Get picks the program folder. An unset or empty KESTRUM_HOME gives the
 * executable's folder, a relative home resolves against the current directory and is created, and
 * a home that is a file throws. An override wins over the environment until cleared with an empty
 * path.
 */
#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears KESTRUM_HOME for one test and puts the old value back.
struct ScopedHome : ScopedEnv {
  explicit ScopedHome(const char* value) : ScopedEnv("KESTRUM_HOME", value) {}
};

}  // namespace

TEST(ProgramFolder, WithoutHomeIsTheExecutablesFolder) {
  ScopedHome home(nullptr);
  EXPECT_EQ(ProgramFolder::Get(), fs::read_symlink("/proc/self/exe").parent_path());
  ScopedHome empty("");
  EXPECT_EQ(ProgramFolder::Get(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(ProgramFolder, HomeIsMadeAbsoluteAndCreated) {
  TempFolder temp;
  const fs::path before = fs::current_path();
  // Changes the process's current directory so "home/inner" resolves under temp; it is put back at
  // the end.
  fs::current_path(temp.path());
  ScopedHome home("home/inner");
  EXPECT_EQ(ProgramFolder::Get(), temp / "home" / "inner");
  EXPECT_TRUE(fs::is_directory(temp / "home" / "inner"));
  fs::current_path(before);
}

TEST(ProgramFolder, UnusableHomeIsAnError) {
  TempFolder temp;
  const fs::path file = temp / "file";
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
  }
  ScopedHome home(file.c_str());
  EXPECT_THROW(ProgramFolder::Get(), std::runtime_error);
}

TEST(ProgramFolder, OverrideWins) {
  ScopedHome home("/nonexistent-but-ignored");
  ProgramFolder::SetOverride("/tmp");
  EXPECT_EQ(ProgramFolder::Get(), fs::path("/tmp"));
  // Cleared so later tests read the environment again.
  ProgramFolder::SetOverride({});
}
