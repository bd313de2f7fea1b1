#include "app/leftover_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) {
  std::ofstream(file) << "x";
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace

TEST(LeftoverFiles, RemovesOnlyTheTemporaryFilesOfTheProgramsOwnSaves) {
  TempProgramFolder folder;
  const fs::path logs = folder / "logs";
  fs::create_directory(logs);
  // What a save killed before its rename leaves.
  for (const char* name : {".configs.cfg.a1B2c3", ".rectifiers.cfg.XyZ009", ".devices.cfg.000000",
                           ".electrolytes.cfg.Qq1Ww2", ".registry.cfg.abcdef",
                           ".rectifiers.cfg.bak.Zz9Yy8", ".12.run.k3L4m5"})
    Touch(folder / name);
  Touch(logs / ".LogStart.txt.aaaaaa");
  Touch(logs / ".Log121226-101010.rtf.bbbbbb");
  // Everything else stays: the files themselves, other hidden files, other suffixes, other
  // names, a folder and a link of the pattern.
  const std::set<std::string> kept = {"configs.cfg",
                                      ".configs.cfg",
                                      ".configs.cfg.a1B2c",
                                      ".configs.cfg.a1B2c34",
                                      ".configs.cfg.a1-2c3",
                                      ".notes.txt.a1B2c3",
                                      ".x.run.a1B2c3",
                                      ".devices.cfg.folder",
                                      ".electrolytes.cfg.link00",
                                      "logs",
                                      ".bashrc"};
  for (const std::string& name : kept)
    if (name != "logs" && name != ".devices.cfg.folder" && name != ".electrolytes.cfg.link00")
      Touch(folder / name);
  fs::create_directory(folder / ".devices.cfg.folder");
  fs::create_symlink(folder / "configs.cfg", folder / ".electrolytes.cfg.link00");
  Touch(logs / "LogStart.txt");

  EXPECT_EQ(LeftoverFiles::RemoveAtStart(folder.path(), logs), 9);

  EXPECT_EQ(Names(folder.path()), kept);
  EXPECT_EQ(Names(logs), std::set<std::string>{"LogStart.txt"});
  EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
}

TEST(LeftoverFiles, MissingFoldersRemoveNothing) {
  TempProgramFolder folder;
  EXPECT_EQ(LeftoverFiles::RemoveAtStart(folder / "gone", folder / "logs"), 0);
}
