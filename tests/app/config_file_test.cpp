/*
 * Tests the config file reader and writer. The reader is fed lines through a callback, and the
 * tests cover the writer's fixed section layout, the area's number format, the alarm reset and
 * loading from a file on disk. ReadLines drives ReadOptions with a line source that returns false
 * once its list is used up, which stands for the end of the file or a read error. It then returns
 * the options the reader filled in.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_program_folder.h"

namespace {

// options starts from the TOptions defaults unless a record is passed in. Every check therefore
// compares keys the lines leave out against those defaults.
TOptions ReadLines(const std::vector<std::string>& lines, TOptions options = {}) {
  std::size_t next = 0;
  ConfigFile::ReadOptions(
      [&](std::string& line) {
        // Returning false ends the reading, and the line argument is left untouched.
        if (next >= lines.size())
          return false;
        line = lines[next++];
        return true;
      },
      options);
  return options;
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Each case reads into fresh defaults, so a value equal to its default, such as TaskTimerInterval
// 1000 or ViewDevicesWidth 200, shows that the key was not taken.
TEST(ConfigFileRead, SectionsKeysAndValuesFollowTheFileRules) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::function<void(const TOptions&)> check;
  };
  // The line "DefaultCreator=" plus 300 characters is 315 long. Cut to 255, it keeps 255 - 15 =
  // 240 characters of the value.
  const std::string longCreator(300, 'c');
  const Case cases[] = {
      {"a section without its closing empty line swallows the next one's keys",
       {"[General]", "TaskTimerInterval=500", "[Editor]", "ViewDevicesWidth=300", ""},
       [](const TOptions& o) {
         EXPECT_EQ(o.TaskTimerInterval, 500);
         // 300 is not taken: with no empty line to close [General], the [Editor] header is not
         // seen as one and the key falls in the wrong section.
         EXPECT_EQ(o.ViewDevicesWidth, 200);
       }},
      {"headers are exact: [general] is not [General]",
       {"[general]", "TaskTimerInterval=500", "", "[ Editor]", "ViewDevicesWidth=300", ""},
       [](const TOptions& o) {
         // Neither header matches exactly, so both keys keep their defaults.
         EXPECT_EQ(o.TaskTimerInterval, 1000);
         EXPECT_EQ(o.ViewDevicesWidth, 200);
       }},
      {"booleans: true in any case is true, anything else false",
       {"[Editor]", "ViewDevices=true", "", "[Reference]", "UseVoc=yes", ""},
       [](const TOptions& o) {
         EXPECT_TRUE(o.ViewDevices);
         // UseVoc defaults to true, as the writer test shows, so false here proves that "yes" does
         // not count as true.
         EXPECT_FALSE(o.UseVoc);
       }},
      {"keys are exact: a blank before = or another case matches nothing",
       {"[Editor]", "ViewDevices =FALSE", "viewdevices=FALSE", ""},
       [](const TOptions& o) { EXPECT_TRUE(o.ViewDevices); }},
      {"LinkMethod keeps the low 8 bits of a whole number",
       {"[Excel]", "LinkMethod=258", ""},
       [](const TOptions& o) { EXPECT_EQ(o.LinkMethod, 2); }},
      {"LinkMethod that is not a number keeps the previous value",
       {"[Excel]", "LinkMethod=1", "LinkMethod=abc", "LinkMethod=2x", ""},
       [](const TOptions& o) { EXPECT_EQ(o.LinkMethod, 1); }},
      {"LinkMethod -1 gives 255",
       {"[Excel]", "LinkMethod=-1", ""},
       [](const TOptions& o) { EXPECT_EQ(o.LinkMethod, 255); }},
      {"the last of two lines with one key wins",
       {"[General]", "DefaultCreator=first", "DefaultCreator=second", ""},
       [](const TOptions& o) { EXPECT_EQ(o.DefaultCreator, "second"); }},
      {"an empty value is an empty string",
       {"[General]", "DefaultCreator=", "RemotePanelRecipeDirectory=", ""},
       [](const TOptions& o) {
         EXPECT_EQ(o.DefaultCreator, "");
         EXPECT_EQ(o.RemotePanelRecipeDirectory, "");
       }},
      {"lines are cut to 255 characters",
       {"[General]", "DefaultCreator=" + longCreator, ""},
       [](const TOptions& o) { EXPECT_EQ(o.DefaultCreator, std::string(255 - 15, 'c')); }},
      {"the area reads back from its written form",
       {"[General]", "DefaultArea= 2.50000000000000E-0001", ""},
       [](const TOptions& o) { EXPECT_EQ(o.DefaultArea, 0.25f); }},
      {"a malformed area keeps the previous value",
       {"[General]", "DefaultArea=1,5", ""},
       [](const TOptions& o) { EXPECT_EQ(o.DefaultArea, 1.0f); }},
      {"the eight output names by index",
       {"[Immediate outputs]", "OutBit3=Pump", "OutBit7=Valve \xB5", "OutBit8=none", ""},
       [](const TOptions& o) {
         // OutBit[0] is named by no line, so it keeps its default "n/a".
         EXPECT_EQ(o.OutBit[3], "Pump");
         EXPECT_EQ(o.OutBit[7], "Valve \xB5");
         EXPECT_EQ(o.OutBit[0], "n/a");
       }},
      {"port sections and their keys are passed over",
       {"[COM1]", "BaudRate=19200", "TaskTimerInterval=5", "", "[Logs]", "LogAllCommunication=TRUE",
        ""},
       [](const TOptions& o) {
         // TaskTimerInterval=5 under [COM1] is not taken. After the empty line, reading resumes
         // normally with [Logs].
         EXPECT_EQ(o.TaskTimerInterval, 1000);
         EXPECT_TRUE(o.LogAllCommunication);
       }},
      {"a key of another section is not taken",
       {"[Alarms]", "TaskTimerInterval=5", "AlarmBeep=TRUE", ""},
       [](const TOptions& o) {
         EXPECT_EQ(o.TaskTimerInterval, 1000);
         EXPECT_TRUE(o.AlarmBeep);
       }},
      {"an integer with trailing garbage keeps its leading digits",
       {"[Editor]", "ViewDevicesWidth=150px", ""},
       [](const TOptions& o) { EXPECT_EQ(o.ViewDevicesWidth, 150); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(ReadLines(c.lines));
  }
}

// Every field is set away from its default, so a field the writer leaves out or the reader
// misreads makes the two records differ.
TEST(ConfigFileRead, EveryFieldTheWriterWritesReadsBack) {
  TOptions written;
  written.ViewDevices = false;
  written.ViewDevicesWidth = -7;
  written.ConnectAtStartup = false;
  written.ShowMaxRatingInTree = false;
  written.IgnoreBufferChars = false;
  written.TaskTimerInterval = 250;
  written.UseQuickCommands = false;
  written.StoreExperimentWhenDownloading = true;
  written.MustDownloadAfterStop = true;
  written.StartPowerUnitBeforeRun = true;
  written.AlwaysUseFlashParams = false;
  // 0.1f has no exact 15-digit form, so this checks that the written area reads back to the same
  // single.
  written.DefaultArea = 0.1f;
  // The value holds a "=" and a byte above 127. Reading must therefore split the line at the first
  // "=" only and keep bytes exactly as they are.
  written.DefaultCreator = "J\xF6rg = operator";
  written.OutBit = {"a", "b", "c", "d", "e", "f", "g", "h"};
  written.AlarmIgnore = false;
  written.AlarmPause = true;
  written.AlarmBeep = true;
  written.AlarmShowWarning = true;
  written.AlarmSendEmail = true;
  written.AlarmServer = "smtp";
  written.AlarmSender = "me";
  written.AlarmRecipient = "you";
  written.AlarmPassword = "secret";
  written.LogAllCommunication = true;
  written.RemotePanelRecipeDirectory = "/srv/recipes";
  written.UseVoc = false;
  written.LinkMethod = 2;
  written.AutoStartSampler = true;
  written.AutoStartQPT = true;
  written.FrameElements = true;
  written.ShowNumbers = false;

  // The writer's lines go straight to the reader, so the round trip needs no file.
  EXPECT_EQ(ReadLines(ConfigFile::GeneralSectionLines(written)), written);
}

// Only three fields leave their defaults, so every other line shows a default as it is written,
// such as IgnoreBufferChars=TRUE and ViewDevicesWidth=200. TaskTimerInterval shows that a negative
// number keeps its minus sign.
TEST(ConfigFileWrite, SectionsKeysAndFormatsInTheFileOrder) {
  TOptions options;
  options.DefaultCreator = "";
  options.LinkMethod = 2;
  options.TaskTimerInterval = -3;
  // Each section ends with an empty line, which the reader needs in order to close the section
  // before the next header.
  const std::vector<std::string> expected = {
      "[General]",
      "AutoStartSampler=FALSE",
      "AutoStartQPT=FALSE",
      "IgnoreBufferChars=TRUE",
      "TaskTimerInterval=-3",
      "DefaultArea= 1.00000000000000E+0000",
      "DefaultCreator=",
      "RemotePanelRecipeDirectory=",
      "",
      "[Editor]",
      "ShowNumbers=TRUE",
      "ViewDevices=TRUE",
      "ViewDevicesWidth=200",
      "FrameElements=FALSE",
      "",
      "[Rectifiers]",
      "ConnectAtStartup=TRUE",
      "ShowMaxRatingInTree=TRUE",
      "UseQuickCommands=TRUE",
      "MustDownloadAfterStop=FALSE",
      "StartPowerUnitBeforeRun=FALSE",
      "AlwaysUseFlashParams=TRUE",
      "StoreExperimentWhenDownloading=FALSE",
      "",
      "[Reference]",
      "UseVoc=TRUE",
      "",
      "[Excel]",
      "LinkMethod=2",
      "",
      "[Immediate outputs]",
      "OutBit0=n/a",
      "OutBit1=n/a",
      "OutBit2=n/a",
      "OutBit3=n/a",
      "OutBit4=n/a",
      "OutBit5=n/a",
      "OutBit6=n/a",
      "OutBit7=n/a",
      "",
      "[Alarms]",
      "AlarmIgnore=TRUE",
      "AlarmPause=FALSE",
      "AlarmBeep=FALSE",
      "AlarmShowWarning=FALSE",
      "AlarmSendEmail=FALSE",
      "AlarmServer=Server",
      "AlarmSender=Sender",
      "AlarmRecipient=Recipient",
      "AlarmPassword=Tulipfar",
      "",
      "[Logs]",
      "LogAllCommunication=FALSE",
      "",
  };
  EXPECT_EQ(ConfigFile::GeneralSectionLines(options), expected);
}

// The 23 characters are a sign or blank, one digit, a point, 14 more digits, "E", an exponent sign
// and four exponent digits. Each area must also read back to the same single.
TEST(ConfigFileWrite, AreaInTwentyThreeCharactersWithFifteenDigits) {
  const std::pair<float, const char*> cases[] = {
      {1.0f, " 1.00000000000000E+0000"},
      {0.5f, " 5.00000000000000E-0001"},
      {-2.5f, "-2.50000000000000E+0000"},
      {0.0f, " 0.00000000000000E+0000"},
      // The single is widened to double before it is rounded to 15 digits.
      {0.1f, " 1.00000001490116E-0001"},
      {123456.789f, " 1.23456789062500E+0005"},
      {3.4028235e38f, " 3.40282346638529E+0038"},
      {1e-40f, " 9.99994610111476E-0041"},
  };
  for (const auto& [area, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ConfigFile::AreaText(area), text);
    EXPECT_EQ(ConfigFile::AreaText(area).size(), 23u);
    // The read-back must give the exact float, including 1e-40f, which lies below the normal range
    // of a single.
    EXPECT_EQ(ReadLines({"[General]", std::string("DefaultArea=") + text, ""}).DefaultArea, area);
  }
}

// The expected record is the defaults with only AlarmIgnore and AlarmBeep carried over. Every
// other field set here, MustDownloadAfterStop included, must end at its default.
TEST(ConfigFileRead, ResetAlarmSettingsKeepsOnlyIgnoreAndBeep) {
  TOptions options;
  options.AlarmIgnore = false;
  options.AlarmBeep = true;
  options.AlarmPause = true;
  options.AlarmShowWarning = true;
  options.AlarmSendEmail = true;
  options.MustDownloadAfterStop = true;
  options.AlarmServer = "smtp";
  options.AlarmSender = "a";
  options.AlarmRecipient = "b";
  options.AlarmPassword = "c";

  ConfigFile::ResetAlarmSettings(options);

  TOptions expected;
  expected.AlarmIgnore = false;
  expected.AlarmBeep = true;
  EXPECT_EQ(options, expected);
}

// CRLF, LF, and a file with a UTF-8 byte order mark, mixed line ends and no final line end must
// all give the same two values.
TEST(ConfigFileLoad, CrLfLfAndByteOrderMarkReadAlike) {
  TempProgramFolder folder;
  for (const char* bytes :
       {"[General]\r\nTaskTimerInterval=250\r\n\r\n[Editor]\r\nViewDevicesWidth=321\r\n\r\n",
        "[General]\nTaskTimerInterval=250\n\n[Editor]\nViewDevicesWidth=321\n",
        "\xEF\xBB\xBF[General]\r\nTaskTimerInterval=250\n\r\n[Editor]\nViewDevicesWidth=321"}) {
    SCOPED_TRACE(bytes);
    // Each pass overwrites the same file in the same folder.
    WriteBytes(folder / "configs.cfg", bytes);
    TOptions options;
    EXPECT_TRUE(ConfigFile::Load(folder / "configs.cfg", options));
    EXPECT_EQ(options.TaskTimerInterval, 250);
    EXPECT_EQ(options.ViewDevicesWidth, 321);
  }
}

// A missing file and a directory in its place must both fail, and the record keeps the value set
// beforehand.
TEST(ConfigFileLoad, MissingOrUnreadableFileFailsAndKeepsTheRecord) {
  TempProgramFolder folder;
  TOptions options;
  options.TaskTimerInterval = 42;
  EXPECT_FALSE(ConfigFile::Load(folder / "configs.cfg", options));
  std::filesystem::create_directory(folder / "configs.cfg");
  EXPECT_FALSE(ConfigFile::Load(folder / "configs.cfg", options));
  EXPECT_EQ(options.TaskTimerInterval, 42);
}

TEST(ConfigFileRead, ValuesReadBeforeTheInputStopsAreKept) {
  // The reader stops part-way through [Editor], as after a read error.
  const TOptions options =
      ReadLines({"[General]", "TaskTimerInterval=300", "", "[Editor]", "ViewDevicesWidth=150"});
  EXPECT_EQ(options.TaskTimerInterval, 300);
  // A key from the unfinished [Editor] section is still taken, while ViewDevices, which was never
  // read, keeps its default.
  EXPECT_EQ(options.ViewDevicesWidth, 150);
  EXPECT_TRUE(options.ViewDevices);
}

}  // namespace
