#pragma once

#include <array>
#include <cstdint>
#include <string>

// A check box or radio button as the logic sees it.
struct TCheckState {
  bool Checked = false;
  bool Enabled = true;
  bool operator==(const TCheckState&) const = default;
};

// The spreadsheet box and scope button of one sampler channel.
struct TChannelControl {
  TCheckState XLBox;
  TCheckState ScopeButton;
  bool operator==(const TChannelControl&) const = default;
};

// What a recipe window shows, each named after its control, and the state of its timers: the
// texts, marks, check states and places its logic (TMDIChild) decides and its window
// (MDIChildWindow) sets its controls from. Apart from the page, which the window reports back, only
// the logic writes them. Main thread only.
struct TMDIChildShown {
  // The window's caption: its file name without folder.
  std::string Caption;
  // The window's size in screen pixels, which the window reports back (printing scales it).
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  // The chain area: ChainArea's height and SizeMarker's place, which sets the scroll range.
  std::int32_t PaintBoxHeight = 0;
  std::int32_t SizeMarkerLeft = 0;
  std::int32_t SizeMarkerTop = 0;
  // Design page.
  std::string ChainDurationLabel;
  std::string ChainQcLabel;
  std::string ChainQaLabel;
  std::string ChainChargeLabel;
  std::string ThicknessLabel;
  // On-line page.
  bool OnlineTabSheetEnabled = false;
  std::string ChainRemainsLabel;
  std::string OnLineQcLabel;
  std::string OnLineQaLabel;
  std::string OnLineQtotalLabel;
  std::string OnLineThicknessLabel;
  bool OnlineQPanelVisible = true;  // the rectifier has a coulomb meter
  // The Samples and Scope pages: the rectifier has sampler inputs, a scope.
  bool SamplesTabSheetEnabled = true;
  bool ScopeTabSheetEnabled = true;
  // Samples page: per channel its name, value and unit, and its two controls.
  std::array<std::array<std::string, 3>, 8> VinStringGrid;
  std::array<TChannelControl, 8> ChannelControls;
  // Scope page.
  std::string ScopeChannelLabel = "Channel";
  std::string TimeLabel = "Time";
  int CheckedTimeBase = 1;  // the time-base button checked, by index
  // The page control's page: 0 Design, 1 On-line, 2 Samples, 3 Scope.
  int ActivePage = 0;
  // Relations.
  int BindingImageIndex = 0;  // the main window's picture of the rectifier binding
  std::string RectifierLabel;
  std::string ElectrolyteLabel;
  std::string AreaLabel;
  TCheckState RepeatForeverCheckBox;
  std::array<std::string, 4> StatusTexts;  // the status bar's panels
  // The timers.
  bool SCCloseTimerEnabled = false;
  std::int32_t XLTimerInterval = 0;  // ms
  bool XLTimerEnabled = true;
};
