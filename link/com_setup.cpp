/*
 * Keeps the program-wide port table. InitPortTable resets all twelve entries to presets.
 * ReadPortConfigs then names one entry per enumerated port, at most twelve, and fills it from that
 * port's section of configs.cfg, or from the fallback. Every other section is set aside.
 * TComSetupForm edits EditPortSettings, a copy of the live table, and copies it back only when the
 * dialog closes with OK. ApplyPortSettings pushes a live entry onto a port by name, and
 * PortSectionLines rebuilds the port sections, then the kept ones, for writing back.
 */
#include "link/com_setup.h"

#include <algorithm>

#include "link/key_value_readers.h"
#include "link/log_list.h"
#include "link/name_tables.h"
#include "platform/line_reader.h"
#include "platform/program_folder.h"
#include "serial/com_port.h"
#include "serial/port_list.h"
#include "serial/setting_texts.h"

namespace ComSetup {
namespace {

// The sections of configs.cfg that the settings record reads and writes.
constexpr std::array<const char*, 8> GeneralSections = {
    "[General]", "[Editor]", "[Rectifiers]",        "[Reference]",
    "[Excel]",   "[Alarms]", "[Immediate outputs]", "[Logs]",
};

std::string Header(const std::string& name) {
  return "[" + name + "]";
}

// Reads the port's section, if the file has one, into `setting`; true when it held a
// "FlowControl=" line, which also ends the section.
bool ReadSection(const std::vector<std::string>& lines, TPortSetting& setting) {
  // Only the first line equal to the header counts, so a section that appears twice is read once.
  const std::string header = Header(setting.Name);
  auto line = std::find(lines.begin(), lines.end(), header);
  if (line == lines.end())
    return false;
  // Reading stops at the first empty line. Keys may come in any order, but FlowControl= returns at
  // once, so any lines after it are not read. A line that matches none of the five keys is passed
  // over.
  for (++line; line != lines.end() && !line->empty(); ++line) {
    std::string value;
    if (SharedUtils::ReadStringValue("BaudRate", *line, value, 255)) {
      setting.BaudRate = SerialPort::StrToBaudRate(value);
    } else if (SharedUtils::ReadStringValue("StopBits", *line, value, 255)) {
      setting.StopBits = SerialPort::StrToStopBits(value);
    } else if (SharedUtils::ReadStringValue("DataBits", *line, value, 255)) {
      setting.DataBits = SerialPort::StrToDataBits(value);
    } else if (SharedUtils::ReadStringValue("ParityBits", *line, value, 255)) {
      setting.Parity = SerialPort::StrToParity(value);
    } else if (SharedUtils::ReadStringValue("FlowControl", *line, value, 255)) {
      setting.FlowControl = SerialPort::StrToFlowControl(value);
      return true;
    }
  }
  // A section that ends without FlowControl= reports false even when other keys were read, and the
  // caller then overwrites all five settings with the fallback.
  return false;
}

// Every section that is neither general nor one of the table's ports, as written, each closed
// by an empty line.
std::vector<std::string> OtherSections(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    // Only a line of at least two characters, enclosed in [ and ], starts a section; other lines
    // reached here lie outside any section and are dropped.
    if (line->size() < 2 || line->front() != '[' || line->back() != ']')
      continue;
    bool known =
        std::find(GeneralSections.begin(), GeneralSections.end(), *line) != GeneralSections.end();
    for (int number = 1; number <= NoOfComPorts && !known; ++number)
      known = *line == Header(PortSettings[number].Name);
    // A section runs from its header to the next empty line, or to the end of the file when none
    // follows; for a known section this only skips its lines.
    auto end = std::find(line, lines.end(), std::string());
    if (!known) {
      kept.insert(kept.end(), line, end);
      // Each kept section gets a fresh empty line as its end, including a section that ran to the
      // end of the file without one.
      kept.emplace_back();
    }
    if (end == lines.end())
      break;
    // Jumps to the empty line; the loop's increment then steps past it, so the search for the next
    // header starts after this section.
    line = end;
  }
  return kept;
}

}  // namespace

TPortTable PortSettings;
TPortTable EditPortSettings;
std::uint8_t NoOfComPorts = 0;
std::vector<std::string> KeptSections;

TPortSetting Preset(int number) {
  TPortSetting setting;
  setting.Name = "COM" + std::to_string(number);
  return setting;
}

void SetFallback(TPortSetting& setting) {
  setting.BaudRate = br9600;
  setting.StopBits = sbOneStopBit;
  setting.DataBits = dbEight;
  setting.Parity = prNone;
  setting.FlowControl = fcNone;
}

void InitPortTable() {
  for (int number = 1; number <= TPortTable::Size; ++number)
    PortSettings[number] = Preset(number);
  EditPortSettings = PortSettings;
  NoOfComPorts = 0;
  KeptSections.clear();
}

void ReadPortConfigs(const std::vector<std::string>& ports, const std::filesystem::path& file) {
  // More than twelve ports are cut to twelve: with 14 found, NoOfComPorts is 12, while the log
  // line still says 14.
  NoOfComPorts = static_cast<std::uint8_t>(std::min<std::size_t>(ports.size(), TPortTable::Size));
  SharedUtils::LogList.push_back("NoOfComPorts found: " + std::to_string(ports.size()));

  // A missing or unreadable file gives what could be read: nothing, or the lines before the
  // failure.
  const std::vector<std::string> lines = LineReader::ReadAll(file).lines;
  for (int number = 1; number <= NoOfComPorts; ++number) {
    TPortSetting& setting = PortSettings[number];
    const std::string& name = ports[static_cast<std::size_t>(number - 1)];
    // Cuts the name at its first NUL character, if any: "COM3" followed by NULs becomes "COM3",
    // and a name without one is kept whole.
    setting.Name = name.substr(0, name.find('\0'));
    if (!ReadSection(lines, setting))
      SetFallback(setting);
  }
  // Must run after the loop above, because OtherSections recognises port sections by the names
  // just stored.
  KeptSections = OtherSections(lines);
}

void ReadPortConfigs() {
  std::vector<std::string> ports;
  SerialPort::EnumComPorts(ports);
  ReadPortConfigs(ports, ProgramFolder::Get() / ConfigFileName);
}

void LoadPortTable() {
  ReadPortConfigs();
}

void Initialization() {
  InitPortTable();
  LoadPortTable();
}

std::vector<std::string> PortSectionLines() {
  std::vector<std::string> lines;
  for (int number = 1; number <= NoOfComPorts; ++number) {
    const TPortSetting& setting = PortSettings[number];
    lines.push_back(Header(setting.Name));
    lines.push_back("BaudRate=" + SerialPort::BaudRateToStr(setting.BaudRate));
    lines.push_back("StopBits=" + SerialPort::StopBitsToStr(setting.StopBits));
    lines.push_back("DataBits=" + SerialPort::DataBitsToStr(setting.DataBits));
    lines.push_back("ParityBits=" + SerialPort::ParityToStr(setting.Parity));
    lines.push_back("FlowControl=" + SerialPort::FlowControlToStr(setting.FlowControl));
    lines.emplace_back();
  }
  lines.insert(lines.end(), KeptSections.begin(), KeptSections.end());
  return lines;
}

}  // namespace ComSetup

void TComSetupForm::ApplyPortSettings(TCustomComPort& port) {
  using ComSetup::PortSettings;
  for (int number = 1; number <= ComSetup::NoOfComPorts; ++number) {
    const TPortSetting& entry = PortSettings[number];
    if (entry.Name != port.Port())
      continue;
    port.SetBaudRate(entry.BaudRate);
    port.SetDataBits(entry.DataBits);
    port.SetStopBits(entry.StopBits);
    port.Parity().SetBits(entry.Parity);
    port.FlowControl().SetFlowControl(entry.FlowControl);
    return;
  }
}

void TComSetupForm::FillLists() {
  std::vector<std::string> names;
  for (int number = 1; number <= ComSetup::NoOfComPorts; ++number)
    names.push_back(ComSetup::PortSettings[number].Name);
  view_.SetPortItems(names);

  auto texts = [](const auto& table) {
    return std::vector<std::string>(table.begin(), table.end());
  };
  std::vector<std::string> baudRates;
  for (int rate = brCustom; rate <= br256000; ++rate)
    baudRates.push_back(SharedUtils::BaudRateName(static_cast<TBaudRate>(rate)));
  view_.SetSettingItems(TComSetting::BaudRate, baudRates);
  view_.SetSettingItems(TComSetting::DataBits, texts(DataBitsTexts));
  view_.SetSettingItems(TComSetting::StopBits, texts(StopBitsTexts));
  view_.SetSettingItems(TComSetting::Parity, texts(ParityTexts));
  view_.SetSettingItems(TComSetting::FlowControl, texts(FlowControlTexts));
}

void TComSetupForm::Execute() {
  ComSetup::EditPortSettings = ComSetup::PortSettings;
  // Selects the first port when there is one; otherwise clears the selection, so no settings are
  // shown.
  PortListClick(ComSetup::NoOfComPorts > 0 ? 0 : -1);
  // Cancel leaves the live table as it was; the edits stay in EditPortSettings until the next
  // Execute overwrites them.
  if (view_.ShowModal())
    ComSetup::PortSettings = ComSetup::EditPortSettings;
}

void TComSetupForm::PortListClick(int index) {
  // Any index outside the installed ports becomes -1, and then ShowEntry and SettingListClick do
  // nothing.
  portIndex_ = index >= 0 && index < ComSetup::NoOfComPorts ? index : -1;
  view_.SelectPort(portIndex_);
  ShowEntry(portIndex_);
}

void TComSetupForm::ShowEntry(int index) {
  if (index < 0)
    return;
  // List indexes count from 0 and table numbers from 1, hence index + 1: list item 0 is table
  // entry 1.
  const TPortSetting& entry = ComSetup::EditPortSettings[index + 1];
  view_.SelectSetting(TComSetting::BaudRate, entry.BaudRate);
  view_.SelectSetting(TComSetting::DataBits, entry.DataBits);
  view_.SelectSetting(TComSetting::StopBits, entry.StopBits);
  view_.SelectSetting(TComSetting::Parity, entry.Parity);
  view_.SelectSetting(TComSetting::FlowControl, entry.FlowControl);
}

void TComSetupForm::SettingListClick(TComSetting setting, int index) {
  // Nothing is stored when no port is chosen, or for the index -1 of a cleared list.
  if (portIndex_ < 0 || index < 0)
    return;
  TPortSetting& entry = ComSetup::EditPortSettings[portIndex_ + 1];
  switch (setting) {
    case TComSetting::BaudRate:
      // The index is taken directly as the enum value; any index above br256000 is ignored and the
      // entry keeps its value.
      if (index <= br256000)
        entry.BaudRate = static_cast<TBaudRate>(index);
      break;
    case TComSetting::DataBits:
      if (index <= dbEight)
        entry.DataBits = static_cast<TDataBits>(index);
      break;
    case TComSetting::StopBits:
      if (index <= sbTwoStopBits)
        entry.StopBits = static_cast<TStopBits>(index);
      break;
    case TComSetting::Parity:
      if (index <= prSpace)
        entry.Parity = static_cast<TParityBits>(index);
      break;
    case TComSetting::FlowControl:
      if (index <= fcCustom)
        entry.FlowControl = static_cast<TFlowControl>(index);
      break;
  }
}
