// The port table: reading the port sections of configs.cfg, writing them back, applying an entry
// to the shared port, and the "Communication setup" logic.
#include "link/com_setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "link/log_list.h"
#include "platform/line_writer.h"
#include "serial/com_port.h"
#include "tests/support/temp_program_folder.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// Flow control comes third so the cases can vary it without spelling out the other defaults. The
// braces still follow TPortSetting's own order: name, baud, stop, data, parity, flow.
TPortSetting Entry(std::string name, TBaudRate baud, TFlowControl flow = fcNone,
                   TStopBits stop = sbOneStopBit, TDataBits data = dbEight,
                   TParityBits parity = prNone) {
  return {std::move(name), baud, stop, data, parity, flow};
}

class ComSetupTest : public testing::Test {
 protected:
  // The port table and log list are global, so each test resets them before it uses them.
  ComSetupTest() {
    ComSetup::InitPortTable();
    SharedUtils::LogList.clear();
  }

  // The line end is a parameter so the reader is tested with both CR LF and LF. Binary mode writes
  // them unchanged.
  void WriteConfigs(const Lines& lines, const char* end = "\r\n") {
    std::ofstream file(configs, std::ios::binary);
    for (const std::string& line : lines)
      file << line << end;
  }

  // Installs the ports as ports/ entries leading to a character device.
  void InstallPorts(const Lines& names) {
    fs::create_directories(home / "ports");
    for (const std::string& name : names)
      fs::create_symlink("/dev/null", home / "ports" / name);
  }

  TempProgramFolder home;
  fs::path configs = home / "configs.cfg";
};

struct SectionCase {
  const char* what;
  Lines file;
  TPortSetting expected;
};

TEST_F(ComSetupTest, ReadsEachPortsSectionByItsRules) {
  // As these cases expect, a found section applies its keys only once a FlowControl line ends it.
  // A section never ended that way, or a header that does not match exactly, gives the 9600
  // fallback. A baud not given in a committed section keeps the preset 4800. Unreadable baud text
  // gives 9600, unknown flow text gives Custom, and lower-case parity text is still read.
  const SectionCase cases[] = {
      {"baud rate and flow control only",
       {"[COM1]", "BaudRate=19200", "FlowControl=Hardware"},
       Entry("COM1", br19200, fcHardware)},
      {"every key",
       {"[General]", "TaskTimerInterval=500", "", "[COM1]", "BaudRate=38400", "StopBits=2",
        "DataBits=7", "ParityBits=Even", "FlowControl=Software"},
       Entry("COM1", br38400, fcSoftware, sbTwoStopBits, dbSeven, prEven)},
      {"no flow control line: the fallback", {"[COM1]", "BaudRate=19200"}, Entry("COM1", br9600)},
      {"flow control ends the section",
       {"[COM1]", "FlowControl=None", "BaudRate=19200"},
       Entry("COM1", br4800)},
      {"an empty line ends the section",
       {"[COM1]", "BaudRate=19200", "", "FlowControl=None"},
       Entry("COM1", br9600)},
      {"a header in lower case is another section",
       {"[com1]", "BaudRate=19200", "FlowControl=None"},
       Entry("COM1", br9600)},
      {"texts that name no setting",
       {"[COM1]", "BaudRate=fast", "StopBits=3", "DataBits=", "ParityBits=odd",
        "FlowControl=sometimes"},
       Entry("COM1", br9600, fcCustom, sbOneStopBit, dbEight, prOdd)},
      {"keys match exactly",
       {"[COM1]", "baudrate=19200", "BaudRate =300", "FlowControl=None"},
       Entry("COM1", br4800)},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is reset for each case so one case's values cannot leak into the next.
    ComSetup::InitPortTable();
    WriteConfigs(c.file);
    ComSetup::ReadPortConfigs({"COM1"}, configs);
    // Only COM1 is listed, so its settings land at index 1 of the table.
    EXPECT_EQ(ComSetup::PortSettings[1], c.expected);
  }
}

TEST_F(ComSetupTest, LineEndsAndAMissingFile) {
  const Lines file = {"[COM2]", "BaudRate=57600", "StopBits=2", "FlowControl=None"};
  for (const char* end : {"\r\n", "\n"}) {
    ComSetup::InitPortTable();
    WriteConfigs(file, end);
    ComSetup::ReadPortConfigs({"COM2"}, configs);
    EXPECT_EQ(ComSetup::PortSettings[1], Entry("COM2", br57600, fcNone, sbTwoStopBits));
  }
  // With no file, every listed port gets the 9600 fallback. Index 3 is not listed, so it keeps its
  // preset COM3 at 4800.
  fs::remove(configs);
  ComSetup::ReadPortConfigs({"COM1", "COM2"}, configs);
  EXPECT_EQ(ComSetup::PortSettings[1], Entry("COM1", br9600));
  EXPECT_EQ(ComSetup::PortSettings[2], Entry("COM2", br9600));
  EXPECT_EQ(ComSetup::PortSettings[3], Entry("COM3", br4800));
}

// The ports are taken in list order, where COM10 sorts before COM2. COM2's section in configs
// gives it 300, and index 4 stays a preset.
TEST_F(ComSetupTest, TakesTheInstalledPortsInListOrderUpToTwelve) {
  // No port at all: the presets stay, nothing is written.
  ComSetup::Initialization();
  EXPECT_EQ(ComSetup::NoOfComPorts, 0);
  EXPECT_EQ(ComSetup::PortSettings[1], Entry("COM1", br4800));
  EXPECT_EQ(ComSetup::PortSectionLines(), Lines{});

  InstallPorts({"COM1", "COM10", "COM2"});
  WriteConfigs({"[COM2]", "BaudRate=300", "FlowControl=None"});
  ComSetup::Initialization();
  EXPECT_EQ(ComSetup::NoOfComPorts, 3);
  EXPECT_EQ(ComSetup::PortSettings[1], Entry("COM1", br9600));
  EXPECT_EQ(ComSetup::PortSettings[2], Entry("COM10", br9600));
  EXPECT_EQ(ComSetup::PortSettings[3], Entry("COM2", br300));
  EXPECT_EQ(ComSetup::PortSettings[4], Entry("COM4", br4800));

  // Thirteen ports: the last in list order (COM20) is left out.
  for (int n = 11; n <= 20; ++n)
    InstallPorts({"COM" + std::to_string(n)});
  ComSetup::Initialization();
  EXPECT_EQ(ComSetup::NoOfComPorts, 12);
  EXPECT_EQ(ComSetup::PortSettings[11].Name, "COM19");
  EXPECT_EQ(ComSetup::PortSettings[12].Name, "COM2");
  EXPECT_EQ(ComSetup::PortSettings[12].BaudRate, br300);
  EXPECT_EQ(SharedUtils::LogList,
            (Lines{"NoOfComPorts found: 0", "NoOfComPorts found: 3", "NoOfComPorts found: 13"}));
}

// The expected lines are the listed ports with all five keys, then the section of the unlisted
// port COM5 and [Remarks], kept verbatim. [General] and [Logs] are left out.
TEST_F(ComSetupTest, WritesTheTableAndKeepsOtherSections) {
  const Lines general = {"[General]", "TaskTimerInterval=1000",    "",
                         "[Logs]",    "LogAllCommunication=FALSE", ""};
  Lines file = general;
  for (const char* line : {"[COM5]", "BaudRate=1200", "FlowControl=None", "", "[COM1]",
                           "BaudRate=19200", "StopBits=1.5", "DataBits=5", "ParityBits=Mark",
                           "FlowControl=Custom", "", "[Remarks]", "kept as it is", ""})
    file.push_back(line);
  WriteConfigs(file);
  ComSetup::ReadPortConfigs({"COM1", "COM3"}, configs);

  const Lines sections = {"[COM1]",
                          "BaudRate=19200",
                          "StopBits=1.5",
                          "DataBits=5",
                          "ParityBits=Mark",
                          "FlowControl=Custom",
                          "",
                          "[COM3]",
                          "BaudRate=9600",
                          "StopBits=1",
                          "DataBits=8",
                          "ParityBits=None",
                          "FlowControl=None",
                          "",
                          "[COM5]",
                          "BaudRate=1200",
                          "FlowControl=None",
                          "",
                          "[Remarks]",
                          "kept as it is",
                          ""};
  EXPECT_EQ(ComSetup::PortSectionLines(), sections);

  // As the settings file writes it: general sections, port sections, one more empty line.
  Lines written = general;
  written.insert(written.end(), sections.begin(), sections.end());
  // Writing and reading the file back must give the same table and the same section lines, so the
  // format round-trips.
  written.emplace_back();
  ASSERT_TRUE(LineWriter::WriteAll(configs, written).ok);
  const TPortTable before = ComSetup::PortSettings;
  ComSetup::InitPortTable();
  ComSetup::ReadPortConfigs({"COM1", "COM3"}, configs);
  EXPECT_EQ(ComSetup::PortSettings, before);
  EXPECT_EQ(ComSetup::PortSectionLines(), sections);
}

// Only the first entry up to NoOfComPorts whose name matches exactly is applied. Entry 2, also
// named COM1, is ignored, which is why 19200 is expected rather than 300.
TEST_F(ComSetupTest, ApplyingSetsTheFiveSettingsOfTheNamedPortOnly) {
  ComSetup::NoOfComPorts = 2;
  ComSetup::PortSettings[1] = Entry("COM1", br19200, fcHardware, sbTwoStopBits, dbSeven, prOdd);
  ComSetup::PortSettings[2] = Entry("COM1", br300);
  ComSetup::PortSettings[3] = Entry("COM3", br110);  // above NoOfComPorts: never used

  TComPort port;
  port.SetPort("COM1");
  TComSetupForm::ApplyPortSettings(port);
  EXPECT_EQ(port.BaudRate(), br19200);
  EXPECT_EQ(port.StopBits(), sbTwoStopBits);
  EXPECT_EQ(port.DataBits(), dbSeven);
  EXPECT_EQ(port.Parity().Bits(), prOdd);
  EXPECT_EQ(port.FlowControl().FlowControl(), fcHardware);

  // Each absent name, including lower-case "com1", leaves the port with the settings COM1 gave it.
  for (const char* absent : {"COM3", "COM7", "com1"}) {
    port.SetPort(absent);
    TComSetupForm::ApplyPortSettings(port);
    EXPECT_EQ(port.BaudRate(), br19200);
    EXPECT_EQ(port.FlowControl().FlowControl(), fcHardware);
  }
}

// The dialog as the logic sees it: what it was told to show, and a scripted answer.
class FakeSetupView final : public IComSetupView {
 public:
  void SetPortItems(const std::vector<std::string>& names) override { ports = names; }
  void SetSettingItems(TComSetting setting, const std::vector<std::string>& texts) override {
    items[static_cast<int>(setting)] = texts;
  }
  void SelectPort(int index) override { port = index; }
  void SelectSetting(TComSetting setting, int index) override {
    selected[static_cast<int>(setting)] = index;
  }
  // The whileShown hook plays the user's clicks while the dialog is open, then the scripted answer
  // decides between OK and Cancel.
  bool ShowModal() override {
    if (whileShown)
      whileShown();
    return answer;
  }

  Lines ports;
  std::array<Lines, 5> items;
  // Both start at -2 so a select call that never happens can be told apart from a cleared
  // selection.
  int port = -2;
  std::array<int, 5> selected{-2, -2, -2, -2, -2};
  std::function<void()> whileShown;
  bool answer = true;
};

TEST_F(ComSetupTest, DialogEditsAWorkingCopy) {
  ComSetup::NoOfComPorts = 2;
  ComSetup::PortSettings[1] = Entry("COM1", br19200, fcHardware);
  ComSetup::PortSettings[2] = Entry("COM4", br1200, fcNone, sbOne5StopBits, dbFive, prSpace);
  FakeSetupView view;
  TComSetupForm form(view);
  form.FillLists();
  EXPECT_EQ(view.ports, (Lines{"COM1", "COM4"}));
  // The setting enum values double as list indexes, which is why the selections compare against
  // br19200, prEven and the like. Index 9 of the 16 baud texts is "19200".
  EXPECT_EQ(view.items[0].size(), 16u);
  EXPECT_EQ(view.items[0][9], "19200");
  EXPECT_EQ(view.items[1], (Lines{"5", "6", "7", "8"}));
  EXPECT_EQ(view.items[2], (Lines{"1", "1.5", "2"}));
  EXPECT_EQ(view.items[3], (Lines{"None", "Odd", "Even", "Mark", "Space"}));
  EXPECT_EQ(view.items[4], (Lines{"Hardware", "Software", "None", "Custom"}));

  // Cancel: the first port was shown, the choices go nowhere.
  const TPortTable before = ComSetup::PortSettings;
  view.answer = false;
  view.whileShown = [&] {
    EXPECT_EQ(view.port, 0);
    EXPECT_EQ(view.selected,
              (std::array<int, 5>{br19200, dbEight, sbOneStopBit, prNone, fcHardware}));
    form.SettingListClick(TComSetting::BaudRate, br600);
  };
  // Cancel drops the working copy, so the change to 600 must not reach the live table.
  form.Execute();
  EXPECT_EQ(ComSetup::PortSettings, before);

  // OK: a choice for the second port lands in the live table.
  view.answer = true;
  view.whileShown = [&] {
    form.PortListClick(1);
    EXPECT_EQ(view.selected, (std::array<int, 5>{br1200, dbFive, sbOne5StopBits, prSpace, fcNone}));
    form.SettingListClick(TComSetting::Parity, prEven);
    form.SettingListClick(TComSetting::FlowControl, fcSoftware);
    // PortListClick(-1) clears the port choice, so the following setting click must change
    // nothing. After OK, only entry 2 takes the parity and flow changes.
    form.PortListClick(-1);
    form.SettingListClick(TComSetting::BaudRate, br110);  // no port chosen: nothing
  };
  form.Execute();
  EXPECT_EQ(ComSetup::PortSettings[1], before[1]);
  EXPECT_EQ(ComSetup::PortSettings[2],
            Entry("COM4", br1200, fcSoftware, sbOne5StopBits, dbFive, prEven));
}

}  // namespace
