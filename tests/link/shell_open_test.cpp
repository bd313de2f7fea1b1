/*
 * Checks that ShellOpen starts a program with its parameters in a given working folder. A result
 * above 32 means the program started, 2 a missing or empty program name, and 3 a missing working
 * folder. Each started script writes its answer under a temporary name and then renames it.
 * ReadWhenThere polls for the final name, so a test only ever reads whole output.
 */
#include "link/shell_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// Polls up to 3000 times at 10 ms, about 30 s in all. A file that never appears reads as an empty
// string, so the comparison fails rather than hangs.
std::string ReadWhenThere(const fs::path& file) {
  // The started program runs on its own; give it ample time to write its answer.
  for (int i = 0; i < 3000 && !fs::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(file);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(ShellOpen, StartsAProgramWithItsParametersInItsFolder) {
  TempProgramFolder folder;
  const fs::path work = folder / "work";
  fs::create_directory(work);
  const fs::path script = folder / "tool.sh";
  // Writes its arguments into its working folder, renaming so that the file appears whole.
  std::ofstream(script)
      << "#!/bin/sh\nprintf '%s|' \"$@\" > answer.tmp && mv answer.tmp answer.txt\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);

  // The parameter text is split on blanks, quotes keep "two words" together, and the double blank
  // makes no empty argument. The script therefore writes one|two words|three|.
  const int result =
      SharedUtils::ShellOpen(script.string(), "one \"two words\"  three", work.string(), 4);

  EXPECT_GT(result, 32);
  EXPECT_EQ(ReadWhenThere(work / "answer.txt"), "one|two words|three|");
}

TEST(ShellOpen, ABareProgramNameIsLookedForOnThePath) {
  TempProgramFolder folder;
  const int result =
      SharedUtils::ShellOpen("sh", "-c \"echo found > answer.tmp && mv answer.tmp answer.txt\"",
                             folder.path().string(), 4);
  EXPECT_GT(result, 32);
  EXPECT_EQ(ReadWhenThere(folder / "answer.txt"), "found\n");
}

TEST(ShellOpen, FailuresAreReportedAsTheShellDoes) {
  TempProgramFolder folder;
  const fs::path script = folder / "tool.sh";
  std::ofstream(script) << "#!/bin/sh\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);

  EXPECT_EQ(SharedUtils::ShellOpen((folder / "missing.exe").string(), "", "", 4), 2);
  EXPECT_EQ(SharedUtils::ShellOpen("", "", "", 4), 2);
  EXPECT_EQ(SharedUtils::ShellOpen(script.string(), "", (folder / "nowhere").string(), 4), 3);
}

TEST(ShellOpen, ALongPathIsNotCut) {
  TempProgramFolder folder;
  fs::path work = folder.path();
  for (int i = 0; i < 4; ++i)
    work /= std::string(30, static_cast<char>('a' + i));
  fs::create_directories(work);
  const fs::path script = work / "a-program-with-a-rather-long-name-to-pass-eighty-characters.sh";
  std::ofstream(script) << "#!/bin/sh\necho started > answer.tmp && mv answer.tmp answer.txt\n";
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  // Guards that the path really exceeds 200 characters, so the test covers a long program path at
  // all.
  ASSERT_GT(script.string().size(), 200u);

  EXPECT_GT(SharedUtils::ShellOpen(script.string(), "", work.string(), 4), 32);
  EXPECT_EQ(ReadWhenThere(work / "answer.txt"), "started\n");
}

}  // namespace
