#include "link/com_setup.h"

#include "serial/com_port.h"

namespace ComSetup {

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

void TComSetupForm::Execute() {
  ComSetup::EditPortSettings = ComSetup::PortSettings;
  PortListClick(ComSetup::NoOfComPorts > 0 ? 0 : -1);
  if (view_.ShowModal())
    ComSetup::PortSettings = ComSetup::EditPortSettings;
}

void TComSetupForm::PortListClick(int index) {
  portIndex_ = index >= 0 && index < ComSetup::NoOfComPorts ? index : -1;
  view_.SelectPort(portIndex_);
  ShowEntry(portIndex_);
}

void TComSetupForm::ShowEntry(int index) {
  if (index < 0)
    return;
  const TPortSetting& entry = ComSetup::EditPortSettings[index + 1];
  view_.SelectSetting(TComSetting::BaudRate, entry.BaudRate);
  view_.SelectSetting(TComSetting::DataBits, entry.DataBits);
  view_.SelectSetting(TComSetting::StopBits, entry.StopBits);
  view_.SelectSetting(TComSetting::Parity, entry.Parity);
  view_.SelectSetting(TComSetting::FlowControl, entry.FlowControl);
}

void TComSetupForm::SettingListClick(TComSetting setting, int index) {
  if (portIndex_ < 0 || index < 0)
    return;
  TPortSetting& entry = ComSetup::EditPortSettings[portIndex_ + 1];
  switch (setting) {
    case TComSetting::BaudRate:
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
