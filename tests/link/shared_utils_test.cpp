/*
 * Checks the program-wide start-up state. Initialization empties the start log list and points
 * LogFolder at a logs folder inside the test's program folder, creating that folder when it can.
 * Finalization empties both the list and the folder path again. Also pins the default recipe name,
 * the recipe extension and the four version bytes.
 */
#include "link/shared_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/log_list.h"
#include "link/shared_texts.h"
#include "link/version_numbers.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(SharedUtils, InitializationEmptiesTheListsAndMakesTheLogsFolder) {
  TempProgramFolder folder;
  SharedUtils::LogList.push_back("stale");

  SharedUtils::Initialization();

  EXPECT_TRUE(SharedUtils::LogList.empty());
  // The appended empty part gives the folder path a trailing separator.
  EXPECT_EQ(SharedUtils::LogFolder, folder / "logs" / "");
  EXPECT_TRUE(fs::is_directory(folder / "logs"));
  EXPECT_EQ((SharedUtils::LogFolder / "LogStart.txt"), folder / "logs" / "LogStart.txt");

  // The start log keeps every line in order, duplicates included.
  SharedUtils::LogList.push_back("LoadConfigFile" + SharedUtils::SuccessText(true));
  SharedUtils::LogList.push_back("LoadRectifiers" + SharedUtils::SuccessText(false));
  SharedUtils::LogList.push_back("LoadConfigFile" + SharedUtils::SuccessText(true));
  EXPECT_EQ(SharedUtils::LogList,
            (std::vector<std::string>{"LoadConfigFile......Success", "LoadRectifiers......Failed",
                                      "LoadConfigFile......Success"}));

  SharedUtils::Finalization();
  EXPECT_TRUE(SharedUtils::LogList.empty());
  EXPECT_TRUE(SharedUtils::LogFolder.empty());
}

TEST(SharedUtils, ALogsFolderThatCannotBeMadeIsIgnored) {
  TempProgramFolder folder;
  // A plain file named logs stands where the folder should go, so creating the folder must fail.
  std::ofstream(folder / "logs") << "a file in the way";

  EXPECT_NO_THROW(SharedUtils::Initialization());
  // The folder path is still set even though nothing could be made there, and the file in the way
  // is left alone.
  EXPECT_EQ(SharedUtils::LogFolder, folder / "logs" / "");
  EXPECT_TRUE(fs::is_regular_file(folder / "logs"));
  SharedUtils::Finalization();
}

TEST(SharedUtils, ProgramWideNames) {
  EXPECT_STREQ(SharedUtils::DefaultRecipeName, "Noname");
  EXPECT_STREQ(SharedUtils::RecipeExt, ".vorn");
  EXPECT_EQ(SharedUtils::ProgramVersion, (std::array<uint8_t, 4>{3, 1, 1, 0}));
}

}  // namespace
