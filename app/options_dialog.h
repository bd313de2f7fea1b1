#pragma once

#include <cstdint>
#include <string>

class TMDIChild;

// What the settings dialog changes in the main window beside the settings record. The main
// window's logic hands itself to each Execute.
class IOptionsDialogHost {
 public:
  virtual ~IOptionsDialogHost() = default;
  // The task timer's interval, in effect at once.
  virtual void SetTaskTimerInterval(int ms) = 0;
  // Every recipe window is painted again.
  virtual void RefreshAllChildren() = 0;
};

// The settings dialog ("Settings..."): most fields of the settings record (Options) on tabbed
// pages; OK writes them back, applies the poll interval at once, stores the logging interval of
// the recipe window it was opened for and repaints the recipe windows. The record reaches
// configs.cfg only at shutdown. The dialog's controls keep what the user left in them between
// openings; each opening fills them from the record again. Its window (OptionsDialogWindow) holds
// it, shows its controls and hands each user change to it; the program makes one. Main thread
// only.
class TOptionsDialog {
 public:
  // The track bar of the poll interval.
  static constexpr int TimerTrackBarMin = 1;
  static constexpr int TimerTrackBarMax = 100;
  // Items of the "Link to Excel" and "Logging interval" groups.
  static constexpr int LinkMethodCount = 3;
  static constexpr int SampleIntervalCount = 5;

  // What the dialog's controls show. The window shows them and writes each change the user
  // makes back here before it calls the change's handler.
  struct TControls {
    // "Rectifiers"
    bool ConnectAtStartup = false;
    bool ShowMaxRating = false;
    bool MustDownload = false;
    bool StartPowerUnit = false;
    bool UseFlashParams = false;
    bool UseQuickCommands = false;
    bool UseQuickCommandsEnabled = false;  // only in the service view
    bool StoreExp = false;
    // "Timing"
    int TimerPosition = TimerTrackBarMin;
    bool TimerTrackBarEnabled = true;
    std::string IntervalLabel;
    bool TimeFixedLabelVisible = false;
    // "Misc"
    bool IgnoreBufferChars = false;
    // "Defaults"
    std::string Area;
    std::string Creator;
    // "Alarms"
    bool AlarmIgnore = false;
    bool AlarmPause = false;
    bool AlarmBeep = false;
    bool AlarmBeepEnabled = true;
    bool AlarmShowWarning = false;
    bool AlarmSendEmail = false;
    std::string AlarmServer;
    std::string AlarmSender;
    std::string AlarmRecipient;
    std::string AlarmPassword;
    // "Vref"
    bool UseVoc = false;
    // "Comm log"
    bool LogAll = false;
    // "Remote Panel"
    std::string RecipeDirectory;
    // "Excel": the selected items, -1 for none.
    int LinkMethod = 0;
    int SampleInterval = 0;
    bool SampleIntervalEnabled = false;

    bool operator==(const TControls&) const = default;
  };

  class IView {
   public:
    virtual ~IView() = default;
    // The controls changed: show them.
    virtual void ShowControls(const TControls& controls) = 0;
    // Shows the dialog modally; true when it closed with OK. The user's changes reach the
    // dialog while it shows.
    virtual bool ShowModal() = 0;
  };

  explicit TOptionsDialog(IView& view);

  // Fills the controls from the settings, shows the dialog for window (nullptr: no recipe
  // window) and on OK writes them back; true on OK.
  bool Execute(TMDIChild* Window, IOptionsDialogHost& host);

  const TControls& Controls() const { return controls_; }
  // Where the window writes the user's changes.
  TControls& EditControls() { return controls_; }

  // The track bar's mapping: position 1 is 10000 ms, position 100 is 100 ms. SetTimerInterval
  // rounds up to the next multiple of 100 within that range and shows the interval in
  // IntervalLabel.
  void SetTimerInterval(std::int32_t ms);
  std::int32_t GetTimerInterval() const;

  // --- The user's changes that do more than set their control.
  void TimerTrackBarChange();
  // Log all: the track bar is locked, and TimeFixedLabel shown, while it is checked. A click of
  // the user also sets the interval: checked, at least 5000 ms (else 10000 ms); cleared, 1500 ms.
  void LogAllCheckBoxClick();
  void AlarmIgnoreCheckBoxClick();
  // Browse: the folder question; OK sets the recipe directory (empty when no folder was chosen).
  void BrowseClick();
  // The dialog's help requests: the context pop-up (8) and its position (13) go to the help
  // system here (CallHelp cleared; the answer is the help system's); others go on to the
  // program.
  bool FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp);

  // "Beep continuously" is offered only while "Ignore" is clear.
  void EnableAlarmControls();
  // The service view enables "Use QuickCommands".
  void SetServiceView(bool on);

  void LoadFromOptions();
  void SaveToOptions(IOptionsDialogHost& host);

  // The recipe window the dialog was last opened for, and whether OK wrote its logging interval.
  TMDIChild* Window() const { return window_; }
  bool WindowChanged() const { return windowChanged_; }

 private:
  // The view shows the controls; while the dialog fills them, once at the end.
  void Show() {
    if (!filling_)
      view_.ShowControls(controls_);
  }

  IView& view_;
  TControls controls_;
  TMDIChild* window_ = nullptr;
  bool windowChanged_ = false;
  // The dialog fills its controls: the Log-all handler leaves the interval alone.
  bool filling_ = false;
};
