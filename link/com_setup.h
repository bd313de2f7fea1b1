#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "serial/com_types.h"

class TCustomComPort;

// The line settings of one PC port in the port table.
struct TPortSetting {
  std::string Name;  // as the port list gives it, e.g. "COM3"
  TBaudRate BaudRate = br4800;
  TStopBits StopBits = sbOneStopBit;
  TDataBits DataBits = dbEight;
  TParityBits Parity = prNone;
  TFlowControl FlowControl = fcNone;
  bool operator==(const TPortSetting&) const = default;
};

// Twelve entries numbered 1 to 12, as the port table counts them.
class TPortTable {
 public:
  static constexpr int Size = 12;
  TPortSetting& operator[](int number) { return entries_.at(static_cast<std::size_t>(number - 1)); }
  const TPortSetting& operator[](int number) const {
    return entries_.at(static_cast<std::size_t>(number - 1));
  }
  bool operator==(const TPortTable&) const = default;

 private:
  std::array<TPortSetting, Size> entries_;
};

// The port table: the line settings of each installed PC port, filled at start-up from the port
// list and the port sections of configs.cfg, edited in the "Communication setup" dialog, applied
// to the shared port before every open and written back to configs.cfg at exit. Program-wide;
// main thread only.
namespace ComSetup {

// The configuration file in the program folder whose port sections this table reads.
inline constexpr char ConfigFileName[] = "configs.cfg";

// The live table; entries above NoOfComPorts keep their presets and are never used.
extern TPortTable PortSettings;
// The dialog's working copy.
extern TPortTable EditPortSettings;
// The ports found at start-up, at most 12.
extern std::uint8_t NoOfComPorts;
// Sections of configs.cfg that are neither general nor the table's (ports not installed at
// start-up), kept as read, each closed by its empty line, to be written back unchanged.
extern std::vector<std::string> KeptSections;

// A port that no installed port fills: "COM" + number, 4800 baud, 8N1, no flow control.
TPortSetting Preset(int number);
// A port found without a complete section: 9600 baud, 8N1, no flow control.
void SetFallback(TPortSetting& setting);

// Every entry to its preset, no ports, nothing kept.
void InitPortTable();
// Fills the table from the installed ports and configs.cfg in the program folder.
void LoadPortTable();
// Fills the table from `ports` (sorted names; at most the first 12 are taken) and the file.
// Appends "NoOfComPorts found: " and the number of names to the start log.
void ReadPortConfigs(const std::vector<std::string>& ports, const std::filesystem::path& file);
void ReadPortConfigs();
// Start-up, before any window: InitPortTable, then LoadPortTable.
void Initialization();

// The port sections of configs.cfg: for each port of the table "[name]", its five settings and
// an empty line; then the kept sections as they were read.
std::vector<std::string> PortSectionLines();

}  // namespace ComSetup

// The five setting lists of the "Communication setup" dialog, in the order they set a port.
enum class TComSetting { BaudRate, DataBits, StopBits, Parity, FlowControl };

// What the "Communication setup" logic needs of its dialog. Lists are filled once; an index of
// -1 selects nothing.
class IComSetupView {
 public:
  virtual ~IComSetupView() = default;
  virtual void SetPortItems(const std::vector<std::string>& names) = 0;
  virtual void SetSettingItems(TComSetting setting, const std::vector<std::string>& texts) = 0;
  virtual void SelectPort(int index) = 0;
  virtual void SelectSetting(TComSetting setting, int index) = 0;
  // Shows the dialog modally; true when it closed with OK.
  virtual bool ShowModal() = 0;
};

// The "Communication setup" dialog's logic: edits a working copy of the port table; OK makes it
// the live table, Cancel drops it; nothing goes to disk here. Created once at start-up with its
// dialog, which owns it. Main thread only.
class TComSetupForm {
 public:
  explicit TComSetupForm(IComSetupView& view) : view_(view) {}

  // Fills the port list with the table's ports and each setting list with its texts in
  // ordinal order, so an item's index is the setting's value.
  void FillLists();
  // Runs the dialog on a working copy, first port chosen.
  void Execute();

  // A port chosen in the port list (-1: none): its working-copy settings are shown.
  void PortListClick(int index);
  // An item chosen in a setting list: stored in the working copy of the chosen port.
  void SettingListClick(TComSetting setting, int index);

  // Sets the port's baud rate, data bits, stop bits, parity and flow control, in this order, from
  // the first table entry named as the port is; a port not in the table keeps its settings.
  static void ApplyPortSettings(TCustomComPort& port);

 private:
  void ShowEntry(int index);

  IComSetupView& view_;
  int portIndex_ = -1;
};
