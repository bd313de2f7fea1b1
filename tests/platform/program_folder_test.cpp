#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Sets or clears KESTRUM_HOME for one test and puts the old value back.
class ScopedHome {
 public:
  explicit ScopedHome(const char* value) {
    if (const char* old = std::getenv("KESTRUM_HOME"))
      old_ = old, hadOld_ = true;
    if (value)
      setenv("KESTRUM_HOME", value, 1);
    else
      unsetenv("KESTRUM_HOME");
  }
  ~ScopedHome() {
    if (hadOld_)
      setenv("KESTRUM_HOME", old_.c_str(), 1);
    else
      unsetenv("KESTRUM_HOME");
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace

TEST(ProgramFolder, WithoutHomeIsTheExecutablesFolder) {
  ScopedHome home(nullptr);
  EXPECT_EQ(ProgramFolder::Get(), fs::read_symlink("/proc/self/exe").parent_path());
  ScopedHome empty("");
  EXPECT_EQ(ProgramFolder::Get(), fs::read_symlink("/proc/self/exe").parent_path());
}

TEST(ProgramFolder, HomeIsMadeAbsoluteAndCreated) {
  fs::path base = fs::temp_directory_path() / ("kestrum-home-" + std::to_string(getpid()));
  fs::remove_all(base);
  fs::current_path(fs::temp_directory_path());
  std::string relative = base.filename().string() + "/inner";
  ScopedHome home(relative.c_str());
  EXPECT_EQ(ProgramFolder::Get(), base / "inner");
  EXPECT_TRUE(fs::is_directory(base / "inner"));
  fs::remove_all(base);
}

TEST(ProgramFolder, UnusableHomeIsAnError) {
  fs::path file = fs::temp_directory_path() / ("kestrum-file-" + std::to_string(getpid()));
  { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
  ScopedHome home(file.c_str());
  EXPECT_THROW(ProgramFolder::Get(), std::runtime_error);
  fs::remove(file);
}

TEST(ProgramFolder, OverrideWins) {
  ScopedHome home("/nonexistent-but-ignored");
  ProgramFolder::SetOverride("/tmp");
  EXPECT_EQ(ProgramFolder::Get(), fs::path("/tmp"));
  ProgramFolder::SetOverride({});
}
