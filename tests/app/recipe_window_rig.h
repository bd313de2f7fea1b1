#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "recipe/device.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/out_link.h"
#include "recipe/wf_link.h"
#include "tests/app/main_window_rig.h"
#include "tests/support/scoped_zone.h"

// The main window's logic with recipe windows (logic only) of its own, the element types, and
// rectifier 4 on the emulator's line (COM6) reporting what a download needs.
class RecipeWindowRig : public MainWindowRig {
 public:
  using Lines = std::vector<std::string>;

  RecipeWindowRig() {
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    DeviceLinks::Initialization();
    OutLink::Initialization();
  }
  ~RecipeWindowRig() override {
    ClearWindows();
    SharedUtils::LinkTypeList.Clear();
  }

  void ClearWindows() {
    for (auto& window : windows)
      form.RemoveMDIChild(*window);
    windows.clear();
  }

  // Rectifier 4, connected, its firmware and what it reported.
  TRectifier& AddReportingRectifier(double version, const std::string& address = "") {
    TRectifier& rectifier = AddRectifier(4, address);
    Connect(rectifier);
    rectifier.SysVersion = version;
    rectifier.Polarity = polBipolar;
    rectifier.FlashData.DacType = "AD7237";
    rectifier.FlashData.ControlModeOptions = 7;
    rectifier.FlashData.QRes = -3;
    return rectifier;
  }

  // A recipe window of the main window, saved as its name in the program folder (last written
  // 02.01.2026 10:00:05 UTC), bound to the rectifier number, the active one.
  TMDIChild& AddWindow(const std::string& name, std::uint16_t rectifierNumber) {
    windows.push_back(std::make_unique<TMDIChild>(form.RecipeWindowContext()));
    TMDIChild& window = *windows.back();
    window.FormCreate();
    window.Recipe().FileName = Cp1252::FromUtf8((home / name).string());
    window.SetCaption(name);
    window.Recipe().BindRectifier(rectifierNumber);
    form.AddMDIChild(window);
    form.SetActiveChild(&window);
    return window;
  }
  // Writes the window's file and leaves it unmodified.
  void Save(TMDIChild& window) {
    ASSERT_TRUE(window.SaveToFile(window.Recipe().FileName));
    window.SetModified(false);
    std::filesystem::last_write_time(
        Cp1252::ToUtf8(window.Recipe().FileName),
        std::chrono::file_clock::from_sys(std::chrono::sys_days{std::chrono::year{2026} / 1 / 2} +
                                          std::chrono::hours{10} + std::chrono::seconds{5}));
  }

  // The test chain: a current pulse, a serial-device element, the outputs 1 and 3, a second
  // pulse, and a loop from element 4 back to element 2 repeated 3 times.
  void BuildChain(TMDIChild& window) {
    MakePulse(*static_cast<TWaveformLink*>(window.Recipe().AddLink("Waveform", nullptr)));
    auto* device = static_cast<TDeviceLink*>(window.Recipe().AddLink("Serial device", nullptr));
    device->CommandMemo = {"MEAS?"};
    device->SetDeviceNumber(7);
    static_cast<TOutputLink*>(window.Recipe().AddLink("Immediate output", nullptr))
        ->SetStates({true, false, true, false, false, false, false, false});
    MakePulse(*static_cast<TWaveformLink*>(window.Recipe().AddLink("Waveform", nullptr)));
    window.LinkAt(4)->LoopTarget = window.LinkAt(2);
    window.LinkAt(4)->LoopCount = 3;
    window.Recipe().UpdateDesignTotals(true);
  }

  // The instrument the serial-device element talks to: device 7 at address 07 of COM6.
  void AddInstrument() {
    auto device = std::make_unique<TDevice>();
    device->Number = 7;
    device->PCPort = "COM6";
    device->NetAddress = "07";
    device->ReplyTimeout = 300;
    form.Tree().AddChild(form.Tree().DevicesNode(), "7: Meter", std::move(device));
  }

  // A current pulse: 500 per mille for 10 ms, then -500 for 10 ms.
  static void MakePulse(TWaveformLink& link) {
    TWaveform& w = link.Waveform;
    w.SetTrackHigh(apCurrent, 3);
    w.TrackPoints(apCurrent)[0] = {0, 500};
    w.TrackPoints(apCurrent)[1] = {10, 500};
    w.TrackPoints(apCurrent)[2] = {10, -500};
    w.TrackPoints(apCurrent)[3] = {20, -500};
    link.Recalculate();
  }
  // The pulse's own lines: points up to firmware 3.080001, the step table above it.
  static Lines PulseLines(double version) {
    Lines lines = {"Waveform", "I(t)", "0", "1", "Full", "Pulse", "TUms", "1"};
    const Lines body = version > 3.080001
                           ? Lines{"2", "4095", "3072", "10", "0", "1024", "10", "0", "1024", "0"}
                           : Lines{"3", "0", "500", "10", "500", "10", "-500", "20", "-500"};
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
  }
  // The test chain's lines, its loop and the end state.
  static Lines ChainLines(double version) {
    Lines lines = {"LoadLink"};
    const Lines pulse = PulseLines(version);
    lines.insert(lines.end(), pulse.begin(), pulse.end());
    lines.insert(lines.end(), {"LoadLink", "NoLink", "LoadLink", "OutputControl", "5", "LoadLink"});
    lines.insert(lines.end(), pulse.begin(), pulse.end());
    lines.insert(lines.end(), {"LoadLoop", "4", "2", "0", "3", "SetEndState", "Idle"});
    return lines;
  }

  static std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  ScopedZoneAndLocale zone{"UTC0"};
  std::vector<std::unique_ptr<TMDIChild>> windows;
};
