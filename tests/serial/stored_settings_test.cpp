// Storing and loading a port's settings in the key store and in INI files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "serial/com_exception.h"
#include "serial/com_port.h"
#include "serial/settings_key.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/fake_serial_device.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, std::string>;

namespace {

// Every group a port can store. NewPort uses it unless a test narrows it.
constexpr TStoredProps AllGroups{spBasic, spFlowControl, spBuffer, spTimeouts, spParity, spOthers};

// Every stored setting of a port, as the test reads it through the port's getters.
Snapshot Settings(const TCustomComPort& port) {
  // Enums, bools, characters and sizes all become decimal text, so whole ports compare as one map
  // and a mismatch names its key. Bools become "0" or "1".
  auto n = [](auto value) { return std::to_string(static_cast<long long>(value)); };
  const TComFlowControl& flow = port.FlowControl();
  return {{"Port", port.Port()},
          {"BaudRate", n(port.BaudRate())},
          {"CustomBaudRate", n(port.CustomBaudRate())},
          {"StopBits", n(port.StopBits())},
          {"DataBits", n(port.DataBits())},
          {"EventChar", n(port.EventChar())},
          {"DiscardNull", n(port.DiscardNull())},
          {"Parity.Bits", n(port.Parity().Bits())},
          {"Parity.Check", n(port.Parity().Check())},
          {"Parity.Replace", n(port.Parity().Replace())},
          {"Parity.ReplaceChar", n(port.Parity().ReplaceChar())},
          {"Buffer.OutputSize", n(port.Buffer().OutputSize())},
          {"Buffer.InputSize", n(port.Buffer().InputSize())},
          {"Timeouts.ReadInterval", n(port.Timeouts().ReadInterval())},
          {"Timeouts.ReadTotalConstant", n(port.Timeouts().ReadTotalConstant())},
          {"Timeouts.ReadTotalMultiplier", n(port.Timeouts().ReadTotalMultiplier())},
          {"Timeouts.WriteTotalConstant", n(port.Timeouts().WriteTotalConstant())},
          {"Timeouts.WriteTotalMultiplier", n(port.Timeouts().WriteTotalMultiplier())},
          {"FlowControl.ControlRTS", n(flow.ControlRTS())},
          {"FlowControl.ControlDTR", n(flow.ControlDTR())},
          {"FlowControl.DSRSensitivity", n(flow.DSRSensitivity())},
          {"FlowControl.OutCTSFlow", n(flow.OutCTSFlow())},
          {"FlowControl.OutDSRFlow", n(flow.OutDSRFlow())},
          {"FlowControl.TxContinueOnXoff", n(flow.TxContinueOnXoff())},
          {"FlowControl.XonXoffIn", n(flow.XonXoffIn())},
          {"FlowControl.XonXoffOut", n(flow.XonXoffOut())},
          {"FlowControl.XoffChar", n(flow.XoffChar())},
          {"FlowControl.XonChar", n(flow.XonChar())}};
}

// A port set away from every default.
void SetEverything(TCustomComPort& port) {
  // Together these store BaudRate as "Custom" with CustomBaudRate 31250.
  port.SetPort("COM7");
  port.SetCustomBaudRate(31250);
  port.SetBaudRate(brCustom);
  port.SetStopBits(sbTwoStopBits);
  port.SetDataBits(dbSeven);
  port.SetEventChar(13);
  port.SetDiscardNull(true);
  port.Parity().SetBits(prMark);
  port.Parity().SetCheck(true);
  port.Parity().SetReplace(true);
  port.Parity().SetReplaceChar(u'?');
  port.Buffer().SetOutputSize(2048);
  port.Buffer().SetInputSize(4096);
  port.Timeouts().SetReadInterval(50);
  port.Timeouts().SetReadTotalConstant(7);
  port.Timeouts().SetReadTotalMultiplier(3);
  port.Timeouts().SetWriteTotalConstant(500);
  port.Timeouts().SetWriteTotalMultiplier(20);
  TComFlowControl& flow = port.FlowControl();
  // These single flow settings match no named mode, so the stored FlowControl text is "Custom".
  flow.SetControlRTS(rtsToggle);
  flow.SetControlDTR(dtrEnable);
  flow.SetDSRSensitivity(true);
  flow.SetOutCTSFlow(true);
  flow.SetOutDSRFlow(true);
  flow.SetTxContinueOnXoff(true);
  flow.SetXonXoffIn(true);
  // 0x93 is 147, above 127, so it is stored as "#147".
  flow.SetXoffChar(0x93);
  // XonXoffOut stays false, which is why it is stored as "No".
  flow.SetXonChar(u'Q');
}

// What SetEverything stores, in the order it is written; numbers are marked.
struct StoredValue {
  const char* name;
  const char* text;
  bool number;
};
// The order must match the order in which StoreSettings writes. Only entries marked as numbers get
// the registry's "dword:" tag; stop bits, data bits and characters are texts. Parity and
// FlowControl appear as plain names where the snapshot uses Parity.Bits and the flow fields.
const StoredValue EverythingStored[] = {
    {"Port", "COM7", false},
    {"BaudRate", "Custom", false},
    {"CustomBaudRate", "31250", true},
    {"StopBits", "2", false},
    {"DataBits", "7", false},
    {"Parity", "Mark", false},
    {"FlowControl", "Custom", false},
    {"EventChar", "#13", false},
    {"DiscardNull", "Yes", false},
    {"Parity.Check", "Yes", false},
    {"Parity.Replace", "Yes", false},
    {"Parity.ReplaceChar", "?", false},
    {"Buffer.OutputSize", "2048", true},
    {"Buffer.InputSize", "4096", true},
    {"Timeouts.ReadInterval", "50", true},
    {"Timeouts.ReadTotalConstant", "7", true},
    {"Timeouts.ReadTotalMultiplier", "3", true},
    {"Timeouts.WriteTotalConstant", "500", true},
    {"Timeouts.WriteTotalMultiplier", "20", true},
    {"FlowControl.ControlRTS", "Toggle", false},
    {"FlowControl.ControlDTR", "Enable", false},
    {"FlowControl.DSRSensitivity", "Yes", false},
    {"FlowControl.OutCTSFlow", "Yes", false},
    {"FlowControl.OutDSRFlow", "Yes", false},
    {"FlowControl.TxContinueOnXoff", "Yes", false},
    {"FlowControl.XonXoffIn", "Yes", false},
    {"FlowControl.XonXoffOut", "No", false},
    {"FlowControl.XoffChar", "#147", false},
    {"FlowControl.XonChar", "Q", false},
};

class StoredSettingsTest : public ::testing::Test {
 protected:
  // A named port on a fake device that stores the given groups.
  std::unique_ptr<TComPort> NewPort(TStoredProps groups = AllGroups) {
    auto device = std::make_unique<FakeDevice>();
    // The raw pointer lets a test inspect calls once the port owns the device. Each NewPort
    // overwrites it, so it refers to the most recent port's device and is valid only while that
    // port lives.
    fake = device.get();
    auto port = std::make_unique<TComPort>(std::move(device));
    port->SetName("ComPort");
    port->SetStoredProps(groups);
    return port;
  }
  // The key store is kept as registry.cfg inside the program folder.
  std::string Registry() { return ReadFileBytes(folder / "registry.cfg"); }

  TempProgramFolder folder;
  FakeDevice* fake = nullptr;
};

}  // namespace

TEST(SettingsKey, PathsNameTheKeyOfThePort) {
  using K = SerialPort::SettingsKey;
  // The root is the first segment, matched ignoring case. A root other than HKEY_LOCAL_MACHINE
  // goes to CurrentUser and is dropped, so "Software\\Kestrum" keeps only "Kestrum". A trailing
  // separator is ignored, and the port's name is appended. Without any separator the outcome is
  // NoSeparator with an empty path. A root followed by nothing is EmptyPath and keeps its root.
  const KeyRoot LM = KeyRoot::LocalMachine, CU = KeyRoot::CurrentUser;
  const struct {
    const char* target;
    K::Outcome outcome;
    KeyRoot root;
    const char* path;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software\\Kestrum", K::Named, LM, "Software\\Kestrum\\ComPort"},
      {"HKEY_CURRENT_USER\\Software\\Kestrum\\", K::Named, CU, "Software\\Kestrum\\ComPort"},
      {"hkey_Local_machine\\Software", K::Named, LM, "Software\\ComPort"},
      {"HKEY_CLASSES_ROOT\\Software", K::Named, CU, "Software\\ComPort"},
      {"Software\\Kestrum", K::Named, CU, "Kestrum\\ComPort"},
      {"\\Software", K::Named, CU, "Software\\ComPort"},
      {"HKEY_LOCAL_MACHINE", K::NoSeparator, CU, ""},
      {"", K::NoSeparator, CU, ""},
      {"HKEY_LOCAL_MACHINE\\", K::EmptyPath, LM, ""},
  };
  for (const auto& c : cases) {
    K key = SerialPort::SettingsKeyOf(c.target, "ComPort");
    EXPECT_EQ(key.outcome, c.outcome) << c.target;
    EXPECT_EQ(key.root, c.root) << c.target;
    EXPECT_EQ(key.path, c.path) << c.target;
  }
}

// With only spBasic stored, the untouched Port writes as the default "COM1" and FlowControl as
// "None". Lines end in CRLF and every basic value carries the "sz:" tag.
TEST_F(StoredSettingsTest, ThePortsBasicSettingsUnderItsKey) {
  auto port = NewPort(TStoredProps{spBasic});
  port->SetBaudRate(br19200);
  port->StoreSettings(ssRegistry, "HKEY_LOCAL_MACHINE\\Software\\Kestrum");
  EXPECT_EQ(Registry(),
            "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
            "Port=sz:COM1\r\n"
            "BaudRate=sz:19200\r\n"
            "StopBits=sz:1\r\n"
            "DataBits=sz:8\r\n"
            "Parity=sz:None\r\n"
            "FlowControl=sz:None\r\n");

  // Setting COM4 first shows that loading overwrites it. The target is given in lower case with a
  // trailing separator and still names the same key.
  auto loaded = NewPort(TStoredProps{spBasic});
  loaded->SetPort("COM4");
  loaded->LoadSettings(ssRegistry, "hkey_local_machine\\Software\\Kestrum\\");
  EXPECT_EQ(Settings(*loaded), Settings(*port));
}

// Store value 7 is no named store and behaves as an INI file. Only the key store tags its values.
TEST_F(StoredSettingsTest, EveryGroupRoundTripsInOrderThroughBothStores) {
  const struct {
    TSettingsStore store;
    const char* target;
    fs::path file;
    std::string header;
    bool tagged;
  } stores[] = {
      {ssRegistry, "HKEY_CURRENT_USER\\Software\\Kestrum", "registry.cfg",
       "[HKEY_CURRENT_USER\\Software\\Kestrum\\ComPort]", true},
      {ssIniFile, "port.ini", "port.ini", "[ComPort]", false},
      {static_cast<TSettingsStore>(7), "other.ini", "other.ini", "[ComPort]", false},
  };
  for (const auto& s : stores) {
    SCOPED_TRACE(s.target);
    auto port = NewPort();
    SetEverything(*port);
    port->StoreSettings(s.store, s.target);

    std::string expected = s.header + "\r\n";
    for (const StoredValue& value : EverythingStored)
      expected += std::string(value.name) + "=" +
                  (s.tagged ? (value.number ? "dword:" : "sz:") : "") + value.text + "\r\n";
    EXPECT_EQ(ReadFileBytes(folder / s.file), expected);

    auto loaded = NewPort();
    loaded->LoadSettings(s.store, s.target);
    EXPECT_EQ(Settings(*loaded), Settings(*port));
  }
}

// Both a present but empty key and a target with no separator load without error, reading every
// basic text as empty, so each basic setting takes its reader's default. An empty FlowControl text
// reads as Custom, and the port's flow settings, fcHardware with OutDSRFlow, stay as they were.
TEST_F(StoredSettingsTest, AnEmptyKeyOrNoKeyReadsEveryTextAsEmpty) {
  WriteFileBytes(folder / "registry.cfg", "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n");
  for (const char* source : {"HKEY_LOCAL_MACHINE\\Software\\Kestrum", "Kestrum"}) {
    SCOPED_TRACE(source);
    auto port = NewPort(TStoredProps{spBasic});
    port->SetPort("COM5");
    port->SetBaudRate(br19200);
    port->SetStopBits(sbTwoStopBits);
    port->SetDataBits(dbSeven);
    port->Parity().SetBits(prEven);
    port->FlowControl().SetFlowControl(fcHardware);
    port->FlowControl().SetOutDSRFlow(true);
    Snapshot expected = Settings(*port);
    expected["Port"] = "";
    expected["BaudRate"] = std::to_string(br9600);
    expected["StopBits"] = std::to_string(sbOneStopBit);
    expected["DataBits"] = std::to_string(dbEight);
    expected["Parity.Bits"] = std::to_string(prNone);

    port->LoadSettings(ssRegistry, source);
    EXPECT_EQ(Settings(*port), expected);
    EXPECT_EQ(port->FlowControl().FlowControl(), fcHardware);
  }
}

// A missing file, or a file without the port's section, leaves every setting untouched.
TEST_F(StoredSettingsTest, AnIniFileChangesOnlyWhatItHolds) {
  auto port = NewPort();
  SetEverything(*port);
  port->SetBaudRate(br19200);
  const Snapshot before = Settings(*port);

  // No file, and a file without the port's section.
  port->LoadSettings(ssIniFile, "port.ini");
  EXPECT_EQ(Settings(*port), before);
  WriteFileBytes(folder / "port.ini", "[Other]\r\nPort=COM9\r\nBaudRate=110\r\n");
  port->LoadSettings(ssIniFile, "port.ini");
  EXPECT_EQ(Settings(*port), before);

  // A custom rate without its number takes 9600; a number that is none keeps the setting.
  WriteFileBytes(folder / "port.ini",
      "[Other]\nPort=COM9\n[comport]\nbaudrate=custom\nBuffer.InputSize=lots\nParity=EVEN\n");
  port->LoadSettings(ssIniFile, (folder / "port.ini").string());
  Snapshot expected = before;
  expected["BaudRate"] = std::to_string(brCustom);
  expected["CustomBaudRate"] = "9600";
  expected["Parity.Bits"] = std::to_string(prEven);
  EXPECT_EQ(Settings(*port), expected);
}

// Each case fails at a different value, or not at all, to show which values were already set when
// loading stopped.
TEST_F(StoredSettingsTest, AFailedLoadKeepsWhatWasReadAndEndsTheBatch) {
  const std::string good =
      "[HKEY_LOCAL_MACHINE\\Software\\Kestrum\\ComPort]\r\n"
      "Port=sz:COM2\r\n"
      "BaudRate=sz:Custom\r\n"
      "CustomBaudRate=dword:31250\r\n"
      "StopBits=sz:2\r\n"
      "DataBits=sz:7\r\n"
      "Parity=sz:Odd\r\n"
      "FlowControl=sz:Hardware\r\n"
      "Buffer.OutputSize=dword:2048\r\n"
      "Buffer.InputSize=dword:4096\r\n";
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    // Only the first occurrence is replaced. For example, "StopBits=sz:" becomes "StopBits=dword:"
    // while the other lines stay the same.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // A number stored as text, a text stored as number, or a missing number each fail with code 17.
  // lastRead is the last value set before the failure.
  const struct {
    const char* name;
    std::string file;
    int code;
    const char* lastRead;  // the last value that was set
  } cases[] = {
      {"all there", good, 0, "Buffer.InputSize"},
      {"a text for a number", replace("InputSize=dword:", "InputSize=sz:"), 17,
       "Buffer.OutputSize"},
      {"a number missing", replace("Buffer.InputSize=dword:4096\r\n", ""), 17, "Buffer.OutputSize"},
      {"a number for a text", replace("StopBits=sz:", "StopBits=dword:"), 17, "CustomBaudRate"},
      {"the custom rate missing", replace("CustomBaudRate=dword:31250\r\n", ""), 17, "BaudRate"},
  };
  // The order in which a spBasic plus spBuffer load sets values. The two flow keys stand for the
  // FlowControl text.
  const char* order[] = {"Port",
                         "BaudRate",
                         "CustomBaudRate",
                         "StopBits",
                         "DataBits",
                         "Parity.Bits",
                         "FlowControl.ControlRTS",
                         "FlowControl.OutCTSFlow",
                         "Buffer.OutputSize",
                         "Buffer.InputSize"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(folder / "registry.cfg", c.file);
    auto port = NewPort(TStoredProps{spBasic, spBuffer});
    // The port is opened with no events and its device's calls are cleared. Only what the load
    // itself causes is then counted.
    port->SetEvents({});
    port->Open();
    fake->ClearCalls();
    Snapshot expected = Settings(*port);

    EComPort error =
        Raised([&] { port->LoadSettings(ssRegistry, "HKEY_LOCAL_MACHINE\\Software\\Kestrum"); });
    EXPECT_EQ(error.Code, c.code);
    if (c.code) {
      EXPECT_EQ(error.WinCode, -1);
      EXPECT_STREQ(error.what(), "Failed to load settings");
    }

    // The values up to the failure are set, the rest are as they were.
    TComPort all(std::make_unique<FakeDevice>());
    all.SetName("ComPort");
    all.SetStoredProps(TStoredProps{spBasic, spBuffer});
    WriteFileBytes(folder / "registry.cfg", good);
    all.LoadSettings(ssRegistry, "HKEY_LOCAL_MACHINE\\Software\\Kestrum");
    const Snapshot full = Settings(all);
    for (const char* name : order) {
      expected[name] = full.at(name);
      if (std::string(name) == c.lastRead)
        break;
    }
    EXPECT_EQ(Settings(*port), expected);

    // The new name reopened the port at once; the settings reached it once, at the end.
    std::vector<std::string> calls = fake->Calls();
    auto count = [&](const char* call) { return std::count(calls.begin(), calls.end(), call); };
    EXPECT_TRUE(port->Connected());
    EXPECT_EQ(count("Open COM2"), 1);
    EXPECT_EQ(count("SetState"), 1);
    EXPECT_EQ(count("SetTimeouts"), 1);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3],
              "SetBuffers " + expected["Buffer.InputSize"] + " " + expected["Buffer.OutputSize"]);
    EXPECT_EQ(calls[calls.size() - 2], "SetState");
    // The device gets CustomBaudRate whenever the loaded rate is brCustom. This includes "the
    // custom rate missing", where CustomBaudRate kept its earlier value.
    EXPECT_EQ(fake->State().BaudRate, std::stoul(expected["BaudRate"]) == brCustom
                                          ? std::stoul(expected["CustomBaudRate"])
                                          : 9600u);
  }
}

// Storing fails with 16 and loading with 17, both with WinCode -1. For "Software", which has no
// separator, storing fails, but loading reads empty texts and succeeds. None of these stores
// creates registry.cfg.
TEST_F(StoredSettingsTest, WhereNothingCanBeStoredOrReadTheErrorsAre16And17) {
  auto port = NewPort(TStoredProps{spBasic});
  const struct {
    TSettingsStore store;
    const char* target;
    bool loadFails;
  } cases[] = {
      {ssRegistry, "Software", false},  // no key: loading reads empty texts
      {ssRegistry, "HKEY_LOCAL_MACHINE\\", true},
      {ssIniFile, "", true},
      {ssIniFile, "folder.ini", true},  // a folder is no file
  };
  fs::create_directory(folder / "folder.ini");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EComPort stored = Raised([&] { port->StoreSettings(c.store, c.target); });
    EXPECT_EQ(stored.Code, 16);
    EXPECT_EQ(stored.WinCode, -1);
    EXPECT_STREQ(stored.what(), "Failed to store settings");
    EComPort loaded = Raised([&] { port->LoadSettings(c.store, c.target); });
    EXPECT_EQ(loaded.Code, c.loadFails ? 17 : 0);
  }
  EXPECT_FALSE(fs::exists(folder / "registry.cfg"));
}

// The 100-character port name makes the new content larger than the old file. The file-size limit,
// set to the old size, then makes the write fail, and the old bytes must survive.
TEST_F(StoredSettingsTest, AFailedSaveLeavesThePreviousFileWhole) {
  for (TSettingsStore store : {ssRegistry, ssIniFile}) {
    const char* target = store == ssRegistry ? "HKEY_CURRENT_USER\\Software" : "port.ini";
    const fs::path file = folder / (store == ssRegistry ? "registry.cfg" : "port.ini");
    auto port = NewPort();
    port->StoreSettings(store, target);
    const std::string before = ReadFileBytes(file);

    SetEverything(*port);
    port->SetPort(std::string(100, 'C'));
    EComPort error = [&] {
      FileSizeLimit limit(static_cast<rlim_t>(before.size()));
      return Raised([&] { port->StoreSettings(store, target); });
    }();
    EXPECT_EQ(error.Code, 16);
    EXPECT_EQ(ReadFileBytes(file), before);
  }
}

// Once OnException is assigned, both failures reach it instead of being thrown, in the order the
// calls were made. The handler receives winError 0 even though a thrown EComPort carries WinCode
// -1.
TEST_F(StoredSettingsTest, FailuresGoToOnExceptionWhenItIsAssigned) {
  auto port = NewPort();
  std::vector<TComExceptions> reported;
  port->OnException = [&](TCustomComPort&, TComExceptions exception, const std::string& text,
                          std::int64_t winError, const std::string&) {
    reported.push_back(exception);
    EXPECT_EQ(winError, 0);
    EXPECT_FALSE(text.empty());
  };
  port->StoreSettings(ssRegistry, "Software");
  port->LoadSettings(ssRegistry, "HKEY_LOCAL_MACHINE\\");
  EXPECT_EQ(reported, (std::vector<TComExceptions>{CE_StoreFailed, CE_LoadFailed}));
}
