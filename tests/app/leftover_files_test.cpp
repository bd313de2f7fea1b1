/*
 * Tests that LeftoverFiles::RemoveAtStart deletes only the hidden leftovers of interrupted saves
 * (a dot, a known file name, then a dot and a six-character letters-and-digits suffix, or the
 * workbook's older form) and returns how many it removed. Each test fills a TempProgramFolder with
 * leftovers and look-alikes, calls RemoveAtStart once, and compares each folder's names with the
 * set expected to stay.
 */
#include "app/leftover_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes one byte so the file exists with content; the temporary stream closes it at the end of
// the statement.
void Touch(const fs::path& file) {
  std::ofstream(file) << "x";
}

// Only the folder's direct entries, by file name alone, so the result compares with the kept sets;
// folders and links count as names too.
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
  // The folder and the link of the pattern are made below instead, so Touch skips their names.
  for (const std::string& name : kept)
    if (name != "logs" && name != ".devices.cfg.folder" && name != ".electrolytes.cfg.link00")
      Touch(folder / name);
  fs::create_directory(folder / ".devices.cfg.folder");
  // The link points to a file that must stay, which the last check confirms.
  fs::create_symlink(folder / "configs.cfg", folder / ".electrolytes.cfg.link00");
  Touch(logs / "LogStart.txt");

  // Nine: the seven leftovers in the program folder plus the two in logs.
  EXPECT_EQ(LeftoverFiles::RemoveAtStart(folder.path(), logs), 9);

  // The logs folder and the pattern's folder and link are in kept, so they must survive.
  EXPECT_EQ(Names(folder.path()), kept);
  EXPECT_EQ(Names(logs), std::set<std::string>{"LogStart.txt"});
  EXPECT_TRUE(fs::exists(folder / "configs.cfg"));
}

TEST(LeftoverFiles, RemovesWhatKilledWorkbookSavesLeftInTheSamplesFolderAndNothingElse) {
  TempProgramFolder folder;
  const fs::path samples = folder / "Samples";
  fs::create_directory(samples);
  // A workbook save killed before its file took the workbook's place; also one of the earlier
  // form (the process number in the name).
  for (const char* name :
       {".Kestrum1.xlsx.a1B2c3", ".Kestrum12.xlsx.Zz0099", ".Kestrum2.xlsx.4242.tmp"})
    Touch(samples / name);
  const std::set<std::string> kept = {
      "Kestrum1.xlsx",          ".Kestrum1.xlsx.a1B2c", ".Kestrum.xlsx.a1B2c3",
      ".KestrumX.xlsx.a1B2c3",  ".Kestrum1.xls.a1B2c3", ".Kestrum1.xlsx.42.txt",
      ".Kestrum1.xlsx.4x2.tmp", ".Book1.xlsx.a1B2c3",   ".Kestrum3.xlsx.folder",
      ".Kestrum4.xlsx.link00",  "Kestrum.xls"};
  for (const std::string& name : kept)
    if (name != ".Kestrum3.xlsx.folder" && name != ".Kestrum4.xlsx.link00")
      Touch(samples / name);
  fs::create_directory(samples / ".Kestrum3.xlsx.folder");
  fs::create_symlink(samples / "Kestrum1.xlsx", samples / ".Kestrum4.xlsx.link00");

  // Three: only the workbook leftovers; the logs folder is never created here, so its absence must
  // not stop the cleaning.
  EXPECT_EQ(LeftoverFiles::RemoveAtStart(folder.path(), folder / "logs"), 3);
  EXPECT_EQ(Names(samples), kept);
}

TEST(LeftoverFiles, MissingFoldersRemoveNothing) {
  TempProgramFolder folder;
  // Neither folder exists; the test expects 0, so a throw would fail it.
  EXPECT_EQ(LeftoverFiles::RemoveAtStart(folder / "gone", folder / "logs"), 0);
}
