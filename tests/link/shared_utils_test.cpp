#include "link/shared_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(SharedUtils, InitializationEmptiesTheListsAndMakesTheLogsFolder) {
  TempProgramFolder folder;
  SharedUtils::LogList.push_back("stale");
  SharedUtils::LinkTypeList.Add("Stale", nullptr);

  SharedUtils::Initialization();

  EXPECT_TRUE(SharedUtils::LogList.empty());
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 0);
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
  std::ofstream(folder / "logs") << "a file in the way";

  EXPECT_NO_THROW(SharedUtils::Initialization());
  EXPECT_EQ(SharedUtils::LogFolder, folder / "logs" / "");
  EXPECT_TRUE(fs::is_regular_file(folder / "logs"));
  SharedUtils::Finalization();
}

int madeBy[3];
TStdLink* MakeWaveform(ILinkOwner*) {
  ++madeBy[0];
  return nullptr;
}
TStdLink* MakeDevice(ILinkOwner*) {
  ++madeBy[1];
  return nullptr;
}
TStdLink* MakeSecondWaveform(ILinkOwner*) {
  ++madeBy[2];
  return nullptr;
}

TEST(SharedUtils, LinkTypesKeepRegistrationOrderAndTheFirstNameWins) {
  LinkTypeRegistry types;
  types.Add("Waveform", MakeWaveform);
  types.Add("Serial device", MakeDevice);
  types.Add("WAVEFORM", MakeSecondWaveform);

  ASSERT_EQ(types.Count(), 3);
  EXPECT_EQ(types.Entries()[0].name, "Waveform");
  EXPECT_EQ(types.Entries()[1].name, "Serial device");
  EXPECT_EQ(types.Entries()[2].name, "WAVEFORM");

  EXPECT_EQ(types.IndexOf("waveform"), 0);
  EXPECT_EQ(types.IndexOf("SERIAL DEVICE"), 1);
  EXPECT_EQ(types.IndexOf("Serial device "), -1);
  EXPECT_EQ(types.IndexOf("Immediate output"), -1);
  EXPECT_EQ(types.Find("Immediate output"), nullptr);

  madeBy[0] = madeBy[1] = madeBy[2] = 0;
  types.Find("waveform")(nullptr);
  types.Find("Serial Device")(nullptr);
  EXPECT_EQ(madeBy[0], 1);
  EXPECT_EQ(madeBy[1], 1);
  EXPECT_EQ(madeBy[2], 0);

  types.Clear();
  EXPECT_EQ(types.Count(), 0);
}

TEST(SharedUtils, ScreenMetricsByIntegerDivision) {
  const TChainLayout before;
  EXPECT_EQ(before.LeftMargin, 10);
  EXPECT_EQ(before.TopMargin, 10);
  EXPECT_EQ(before.LinkGap, 10);
  EXPECT_EQ(before.LevelStep, 10);
  EXPECT_EQ(before.ArrowHalfWidth, 5);
  EXPECT_EQ(before.ArrowHeight, 5);
  EXPECT_EQ(before.CountTextGap, 5);
  EXPECT_EQ(before.FirstLevelDepth, 10);
  EXPECT_EQ(before.ArrowTipGap, 5);
  EXPECT_EQ(before.ChainScaleX, 1.0);
  EXPECT_EQ(before.ChainScaleY, 1.0);

  struct Case {
    int width, height;
    int linkGap, levelStep, arrowHalfWidth, arrowHeight, countTextGap, firstLevelDepth, arrowTipGap,
        widthUnit;
  };
  const Case cases[] = {
      {1920, 1080, 19, 14, 9, 7, 22, 67, 11, 7},
      {1024, 768, 10, 10, 5, 5, 16, 48, 8, 4},
      {800, 600, 8, 8, 3, 3, 12, 37, 6, 3},
  };
  const TChainLayout saved = SharedUtils::ChainLayout;
  const int savedUnit = SharedUtils::ScreenWidthUnit;
  SharedUtils::ChainLayout.ChainScaleX = 2.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SharedUtils::InitScreenMetrics(c.width, c.height);
    const TChainLayout& layout = SharedUtils::ChainLayout;
    EXPECT_EQ(layout.LeftMargin, 10);
    EXPECT_EQ(layout.TopMargin, 10);
    EXPECT_EQ(layout.LinkGap, c.linkGap);
    EXPECT_EQ(layout.LevelStep, c.levelStep);
    EXPECT_EQ(layout.ArrowHalfWidth, c.arrowHalfWidth);
    EXPECT_EQ(layout.ArrowHeight, c.arrowHeight);
    EXPECT_EQ(layout.CountTextGap, c.countTextGap);
    EXPECT_EQ(layout.FirstLevelDepth, c.firstLevelDepth);
    EXPECT_EQ(layout.ArrowTipGap, c.arrowTipGap);
    EXPECT_EQ(layout.ChainScaleX, 2.5);
    EXPECT_EQ(SharedUtils::ScreenWidthUnit, c.widthUnit);
  }
  SharedUtils::ChainLayout = saved;
  SharedUtils::ScreenWidthUnit = savedUnit;
}

TEST(SharedUtils, ProgramWideNames) {
  EXPECT_STREQ(SharedUtils::DefaultRecipeName, "Noname");
  EXPECT_STREQ(SharedUtils::RecipeExt, ".vorn");
  EXPECT_EQ(SharedUtils::ProgramVersion, (std::array<uint8_t, 4>{3, 1, 1, 0}));
}

}  // namespace
